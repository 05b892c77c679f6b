// Entry points that survive running out of memory.
//
// A C++ exception must not leave a native method: it would end the Java
// virtual machine. guarded() runs an entry's body and turns an allocation
// that fails inside it (std::bad_alloc, or a container asked to outgrow its
// largest size) into the entry's failure value.
#ifndef KAVRA_JNI_GUARDED_H_
#define KAVRA_JNI_GUARDED_H_

#include <new>
#include <stdexcept>

namespace kavra_jni {

template <typename R, typename Body>
R guarded(R failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return failure;
  } catch (const std::length_error&) {
    return failure;
  }
}

// The same for entries without a result.
template <typename Body>
void guarded(Body&& body) noexcept {
  try {
    body();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
}

}  // namespace kavra_jni

#endif  // KAVRA_JNI_GUARDED_H_
