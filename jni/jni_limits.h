// Bounds on values that Java callers give the library, beyond those of
// memory (jni/memory_check.h).
#ifndef KAVRA_JNI_JNI_LIMITS_H_
#define KAVRA_JNI_JNI_LIMITS_H_

namespace kavra_jni {

// Largest mediator level: an effect event interval is 2 to the power of its
// level, computed as an int.
const int kMaxMediatorLevel = 30;

}  // namespace kavra_jni

#endif  // KAVRA_JNI_JNI_LIMITS_H_
