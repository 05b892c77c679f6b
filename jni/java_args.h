// Conversion of Java arguments to the network's types.
//
// Sensor vectors and masks are read for exactly the network's number of
// sensors. A null array, or one shorter than that, is refused without being
// read, so a Java caller can never make the library read past an array.
#ifndef KAVRA_JNI_JAVA_ARGS_H_
#define KAVRA_JNI_JAVA_ARGS_H_

#include <jni.h>

#include <vector>

namespace kavra_jni {

// Copies the first `count` elements of `array` into `out` (reusing its
// storage). False, with `out` untouched, when the array is null or has fewer
// than `count` elements.
bool copySensors(JNIEnv* env, jfloatArray array, int count,
                 std::vector<float>& out);

// The same for a mask: entry i is true when Java element i is non-zero.
bool copyMask(JNIEnv* env, jbooleanArray array, int count,
              std::vector<bool>& out);

// The modified-UTF-8 characters of a Java string, released when the holder
// goes out of scope. chars() is null for a null string.
class JavaChars {
 public:
  JavaChars(JNIEnv* env, jstring string);
  ~JavaChars();

  bool isNull() const { return string_ == nullptr; }
  const char* chars() const { return chars_; }

  JavaChars(const JavaChars&) = delete;
  JavaChars& operator=(const JavaChars&) = delete;

 private:
  JNIEnv* env_;
  jstring string_;
  const char* chars_;
};

}  // namespace kavra_jni

#endif  // KAVRA_JNI_JAVA_ARGS_H_
