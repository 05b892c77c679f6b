#include "jni/native_file_descriptor.h"

#include <stdint.h>

#include <unordered_map>

#include "jni/java_args.h"
#include "jni/kavra_NativeFileDescriptor.h"  // generated from the Java class

namespace kavra_jni {

namespace {

// Streams opened by `open` and not yet closed, each with a weak reference to
// the descriptor that opened it. The owner check keeps a stale descriptor
// from reaching a new stream that happens to get the address of its old one.
std::unordered_map<FILE*, jweak>& openStreams() {
  static std::unordered_map<FILE*, jweak>* streams =
      new std::unordered_map<FILE*, jweak>();
  return *streams;
}

// The field of `descriptor` with this name and signature; null (and no
// pending exception) when the class has no such field.
jfieldID fieldOf(JNIEnv* env, jobject descriptor, const char* name,
                 const char* signature) {
  jclass cls = env->GetObjectClass(descriptor);
  jfieldID field = env->GetFieldID(cls, name, signature);
  if (field == nullptr) env->ExceptionClear();
  env->DeleteLocalRef(cls);
  return field;
}

jfieldID fpField(JNIEnv* env, jobject descriptor) {
  return fieldOf(env, descriptor, "fp", "J");
}

jstring stringField(JNIEnv* env, jobject descriptor, const char* name) {
  jfieldID field = fieldOf(env, descriptor, name, "Ljava/lang/String;");
  if (field == nullptr) return nullptr;
  return static_cast<jstring>(env->GetObjectField(descriptor, field));
}

// Forgets a recorded stream and closes it; false when fclose reports an error.
bool closeStream(JNIEnv* env, FILE* stream) {
  auto it = openStreams().find(stream);
  env->DeleteWeakGlobalRef(it->second);
  openStreams().erase(it);
  return fclose(stream) == 0;
}

}  // namespace

FILE* descriptorStream(JNIEnv* env, jobject descriptor) {
  if (descriptor == nullptr) return nullptr;
  jfieldID field = fpField(env, descriptor);
  if (field == nullptr) return nullptr;
  jlong fp = env->GetLongField(descriptor, field);
  if (fp == 0) return nullptr;
  FILE* stream = reinterpret_cast<FILE*>(static_cast<intptr_t>(fp));
  auto it = openStreams().find(stream);
  if (it == openStreams().end()) return nullptr;
  if (!env->IsSameObject(it->second, descriptor)) return nullptr;
  return stream;
}

}  // namespace kavra_jni

using kavra_jni::descriptorStream;
using kavra_jni::JavaChars;

JNIEXPORT jboolean JNICALL Java_kavra_NativeFileDescriptor_open(JNIEnv* env,
                                                                jobject self) {
  jfieldID field = kavra_jni::fpField(env, self);
  if (field == nullptr) return JNI_FALSE;
  JavaChars filename(env, kavra_jni::stringField(env, self, "filename"));
  JavaChars mode(env, kavra_jni::stringField(env, self, "mode"));
  if (filename.chars() == nullptr || mode.chars() == nullptr) return JNI_FALSE;
  FILE* stream = fopen(filename.chars(), mode.chars());
  if (stream == nullptr) return JNI_FALSE;
  jweak owner = env->NewWeakGlobalRef(self);
  if (owner == nullptr) {
    fclose(stream);
    return JNI_FALSE;
  }
  setbuf(stream, nullptr);
  // A stream the descriptor already had could no longer be reached through
  // it: close it rather than leak it.
  FILE* previous = descriptorStream(env, self);
  if (previous != nullptr) kavra_jni::closeStream(env, previous);
  kavra_jni::openStreams()[stream] = owner;
  env->SetLongField(self, field,
                    static_cast<jlong>(reinterpret_cast<intptr_t>(stream)));
  return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_kavra_NativeFileDescriptor_close(JNIEnv* env,
                                                                 jobject self) {
  FILE* stream = descriptorStream(env, self);
  if (stream == nullptr) return JNI_FALSE;
  return kavra_jni::closeStream(env, stream) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_kavra_NativeFileDescriptor_seek(JNIEnv* env,
                                                                jobject self,
                                                                jlong offset) {
  FILE* stream = descriptorStream(env, self);
  if (stream == nullptr) return JNI_FALSE;
  return fseek(stream, static_cast<long>(offset), SEEK_SET) == 0 ? JNI_TRUE
                                                                 : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_kavra_NativeFileDescriptor_tell(JNIEnv* env,
                                                             jobject self) {
  FILE* stream = descriptorStream(env, self);
  if (stream == nullptr) return 0;
  return static_cast<jlong>(ftell(stream));
}
