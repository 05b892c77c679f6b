/*
 * Copies Java float and boolean arrays into vectors after checking their length, and holds a Java
 * string's characters for the lifetime of a JavaChars object.
 */
#include "jni/java_args.h"

#include "common/kavra_assert.h"

namespace kavra_jni {

namespace {

// The array holds at least `count` elements.
bool holds(JNIEnv* env, jarray array, int count) {
  // The null test must come first, as GetArrayLength needs a real array.
  return array != nullptr && count >= 0 && env->GetArrayLength(array) >= count;
}

}  // namespace

bool copySensors(JNIEnv* env, jfloatArray array, int count,
                 std::vector<float>& out) {
  if (!holds(env, array, count)) return false;
  jfloat* jsensors = env->GetFloatArrayElements(array, nullptr);
  KAVRA_ASSERT(jsensors);
  out.assign(jsensors, jsensors + count);
  // Mode 0 frees the buffer if the virtual machine made a copy; `out` already has its own values.
  env->ReleaseFloatArrayElements(array, jsensors, 0);
  return true;
}

bool copyMask(JNIEnv* env, jbooleanArray array, int count,
              std::vector<bool>& out) {
  if (!holds(env, array, count)) return false;
  jboolean* jmask = env->GetBooleanArrayElements(array, nullptr);
  KAVRA_ASSERT(jmask);
  out.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; i++) out[i] = jmask[i] != 0;
  env->ReleaseBooleanArrayElements(array, jmask, 0);
  return true;
}

JavaChars::JavaChars(JNIEnv* env, jstring string)
    : env_(env), string_(string), chars_(nullptr) {
  if (string_ != nullptr) chars_ = env_->GetStringUTFChars(string_, nullptr);
}

JavaChars::~JavaChars() {
  // chars_ is also null when GetStringUTFChars failed, and then there is nothing to release.
  if (chars_ != nullptr) env_->ReleaseStringUTFChars(string_, chars_);
}

}  // namespace kavra_jni
