// Native streams of the Java class kavra.NativeFileDescriptor.
//
// A descriptor opens a standard stream with its `filename` and `mode` fields
// and keeps the stream's address in its long field `fp` (0: no stream). The
// library records every stream it opened, with the descriptor that opened
// it, until that descriptor closes it: an `fp` that is 0, closed, stale,
// forged or copied into another descriptor names no stream and is never
// dereferenced.
#ifndef KAVRA_JNI_NATIVE_FILE_DESCRIPTOR_H_
#define KAVRA_JNI_NATIVE_FILE_DESCRIPTOR_H_

#include <jni.h>
#include <stdio.h>

namespace kavra_jni {

// The open stream of a descriptor; null when the descriptor is null or its
// `fp` names no stream that it opened and has not closed.
FILE* descriptorStream(JNIEnv* env, jobject descriptor);

}  // namespace kavra_jni

#endif  // KAVRA_JNI_NATIVE_FILE_DESCRIPTOR_H_
