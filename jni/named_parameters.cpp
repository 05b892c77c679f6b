#include "jni/named_parameters.h"

#include <string.h>

#include <memory>
#include <new>
#include <vector>

#include "common/kavra_assert.h"
#include "jni/handle_list.h"
#include "jni/parameter_table.h"
#include "network/kavra.h"

namespace kavra_jni {

namespace {

// Reads a "SENSOR_MODE" value, a String array. False for any other value or
// a null element.
bool readSensorMode(JNIEnv* env, jobject value, jclass stringArrayClass,
                    NamedCreation* creation) {
  if (value == nullptr || !env->IsInstanceOf(value, stringArrayClass)) {
    return false;
  }
  jobjectArray array = static_cast<jobjectArray>(value);
  jsize m = env->GetArrayLength(array);
  SensorModeText mode(*creation);
  for (jsize j = 0; j < m; j++) {
    jstring entry = static_cast<jstring>(env->GetObjectArrayElement(array, j));
    if (entry == nullptr) return false;
    const char* aval = env->GetStringUTFChars(entry, nullptr);
    KAVRA_ASSERT(aval);
    mode.entry(aval, j == m - 1);
    env->ReleaseStringUTFChars(entry, aval);
    env->DeleteLocalRef(entry);
  }
  mode.addTo(creation);
  return true;
}

// Applies entry i of the two arrays. False for an entry of the wrong Java
// type (a null name, value or mode element, a value of another class). A
// well-formed value the network cannot be built from changes nothing and
// sets *outOfRange.
bool applyEntry(JNIEnv* env, jobjectArray names, jobjectArray values, jsize i,
                jclass stringClass, jclass stringArrayClass, Kavra* kavra,
                NamedCreation* creation, bool* outOfRange) {
  jstring name = static_cast<jstring>(env->GetObjectArrayElement(names, i));
  if (name == nullptr) return false;
  const char* parm = env->GetStringUTFChars(name, nullptr);
  KAVRA_ASSERT(parm);
  bool ok = true;
  if (strcmp(parm, "SENSOR_MODE") == 0) {
    jobject value = env->GetObjectArrayElement(values, i);
    ok = readSensorMode(env, value, stringArrayClass, creation);
    env->DeleteLocalRef(value);
  } else if (isParameterKey(parm)) {
    jobject value = env->GetObjectArrayElement(values, i);
    if (value == nullptr || !env->IsInstanceOf(value, stringClass)) {
      ok = false;
    } else {
      jstring text = static_cast<jstring>(value);
      const char* val = env->GetStringUTFChars(text, nullptr);
      KAVRA_ASSERT(val);
      if (!applyParameter(parm, val, kavra, creation)) *outOfRange = true;
      env->ReleaseStringUTFChars(text, val);
    }
    env->DeleteLocalRef(value);
  }
  env->ReleaseStringUTFChars(name, parm);
  env->DeleteLocalRef(name);
  return ok;
}

}  // namespace

int32_t createFromNamedParameters(JNIEnv* env, jobjectArray names,
                                  jobjectArray values) {
  if (names == nullptr || values == nullptr) return -1;
  jsize n = env->GetArrayLength(names);
  if (env->GetArrayLength(values) < n) return -1;

  Kavra* kavra = new (std::nothrow) Kavra();
  KAVRA_ASSERT(kavra);
  // Owned here until it has a handle, so that memory running out while the
  // net is built takes it down.
  std::unique_ptr<Kavra> owned(kavra);
  // Without names no count is given: the sensors stay 0.
  KAVRA_ASSERT_AS(n > 0, "numSensors > 0");

  jclass stringClass = env->FindClass("java/lang/String");
  jclass stringArrayClass = env->FindClass("[Ljava/lang/String;");
  NamedCreation creation;
  bool ok = stringClass != nullptr && stringArrayClass != nullptr;
  // A value out of range changes nothing and the later entries are still
  // read, so that the counts' assertions hold whatever else was refused.
  bool outOfRange = false;
  for (jsize i = 0; ok && i < n; i++) {
    ok = applyEntry(env, names, values, i, stringClass, stringArrayClass,
                    kavra, &creation, &outOfRange);
  }
  env->DeleteLocalRef(stringClass);
  env->DeleteLocalRef(stringArrayClass);
  if (ok) assertCounts(creation);
  if (!ok || outOfRange || !buildNet(kavra, creation)) return -1;
  return addNetwork(owned.release());
}

}  // namespace kavra_jni
