#include "jni/native_file_descriptor.h"

#include <stdint.h>

#include <mutex>
#include <new>
#include <unordered_map>

#include "jni/java_args.h"
#include "jni/kavra_NativeFileDescriptor.h"  // generated from the Java class

namespace kavra_jni {

namespace {

// Streams opened by `open` and not yet closed, each with a weak reference to
// the descriptor that opened it. The owner check keeps a stale descriptor
// from reaching a new stream that happens to get the address of its old one.
// Descriptors are opened and closed from any thread; every use of the record
// holds streamsLock.
std::mutex streamsLock;

std::unordered_map<FILE*, jweak>& openStreams() {
  static std::unordered_map<FILE*, jweak>* streams =
      new std::unordered_map<FILE*, jweak>();
  return *streams;
}

// The recorded stream `fp` names, opened by `descriptor`; null for any
// other. The caller holds streamsLock.
FILE* ownedStream(JNIEnv* env, jobject descriptor, jlong fp) {
  if (fp == 0) return nullptr;
  FILE* stream = reinterpret_cast<FILE*>(static_cast<intptr_t>(fp));
  auto it = openStreams().find(stream);
  if (it == openStreams().end()) return nullptr;
  if (!env->IsSameObject(it->second, descriptor)) return nullptr;
  return stream;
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

// Forgets a recorded stream; the caller holds streamsLock and closes it.
void forgetStream(JNIEnv* env, FILE* stream) {
  auto it = openStreams().find(stream);
  env->DeleteWeakGlobalRef(it->second);
  openStreams().erase(it);
}

}  // namespace

FILE* descriptorStream(JNIEnv* env, jobject descriptor) {
  if (descriptor == nullptr) return nullptr;
  jfieldID field = fpField(env, descriptor);
  if (field == nullptr) return nullptr;
  jlong fp = env->GetLongField(descriptor, field);
  std::lock_guard<std::mutex> hold(streamsLock);
  return ownedStream(env, descriptor, fp);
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
  FILE* previous = nullptr;
  {
    std::lock_guard<std::mutex> hold(kavra_jni::streamsLock);
    try {
      kavra_jni::openStreams().emplace(stream, owner);
    } catch (const std::bad_alloc&) {
      // No room to record the stream: the descriptor stays as it was.
      env->DeleteWeakGlobalRef(owner);
      fclose(stream);
      return JNI_FALSE;
    }
    // A stream the descriptor already had could no longer be reached
    // through it: close it rather than leak it.
    jlong fp = env->GetLongField(self, field);
    previous = kavra_jni::ownedStream(env, self, fp);
    if (previous != nullptr) kavra_jni::forgetStream(env, previous);
  }
  if (previous != nullptr) fclose(previous);
  env->SetLongField(self, field,
                    static_cast<jlong>(reinterpret_cast<intptr_t>(stream)));
  return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_kavra_NativeFileDescriptor_close(JNIEnv* env,
                                                                 jobject self) {
  jfieldID field = kavra_jni::fpField(env, self);
  if (field == nullptr) return JNI_FALSE;
  jlong fp = env->GetLongField(self, field);
  FILE* stream = nullptr;
  {
    std::lock_guard<std::mutex> hold(kavra_jni::streamsLock);
    stream = kavra_jni::ownedStream(env, self, fp);
    if (stream == nullptr) return JNI_FALSE;
    kavra_jni::forgetStream(env, stream);
  }
  return fclose(stream) == 0 ? JNI_TRUE : JNI_FALSE;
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
