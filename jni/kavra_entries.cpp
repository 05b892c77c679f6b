// The native methods of the Java class kavra.Kavra.
//
// Every entry but the two creation methods takes a handle first, looks the
// network up and calls one network operation. An empty slot, an unknown
// handle, a null argument, an array shorter than the network's number of
// sensors, a sensor mode or need the network lacks, or a network emptied by
// clear (for cycle) calls nothing and gives the entry's empty-slot value: -1
// for int results (0 for cycle), 0.0 for double results, false for boolean
// results.
// No entry raises a Java exception; broken preconditions of the network end
// the process through its assertions. Counts whose tables would not fit the
// machine's memory are refused before anything is allocated, and memory
// that runs out inside an entry gives its failure value (jni/guarded.h).
#include <jni.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <new>
#include <vector>

#include "common/kavra_assert.h"
#include "jni/guarded.h"
#include "jni/handle_list.h"
#include "jni/java_args.h"
#include "jni/jni_limits.h"
#include "jni/kavra_Kavra.h"  // generated from the Java class
#include "jni/memory_check.h"
#include "jni/named_parameters.h"
#include "jni/native_file_descriptor.h"
#include "network/kavra.h"

using kavra_jni::copyMask;
using kavra_jni::copySensors;
using kavra_jni::findNetwork;
using kavra_jni::guarded;
using kavra_jni::JavaChars;

namespace {

// The sensor vector handed to cycle; kept between calls so that the cycle
// path does not allocate.
thread_local std::vector<Kavra::SENSOR> cycleSensors;

// Runs `body` on the network behind `handle`; an empty slot or an unknown
// handle gives `empty` without calling it, and so does memory that runs out
// inside it.
template <typename R, typename Body>
R onNetwork(jint handle, R empty, Body&& body) noexcept {
  return guarded<R>(empty, [&]() -> R {
    Kavra* kavra = findNetwork(handle);
    return kavra == nullptr ? empty : body(kavra);
  });
}

// The same for entries without a result.
template <typename Body>
void onNetwork(jint handle, Body&& body) noexcept {
  guarded([&] {
    Kavra* kavra = findNetwork(handle);
    if (kavra != nullptr) body(kavra);
  });
}

// A sensor mode a goal operation may name: an existing mode, or any mode
// while none exists (the network then adds its default mode 0 and asserts
// that mode 0 was asked for).
bool isGoalMode(Kavra* kavra, jint sensorMode) {
  return kavra->sensorModes.empty() || kavra->isSensorMode(sensorMode);
}

// A need the network has. The need getters and setters are given no index
// test by the network, so the binding treats another index as it treats an
// empty slot.
bool isNeed(Kavra* kavra, jint needIndex) {
  return needIndex >= 0 &&
         static_cast<size_t>(needIndex) < kavra->homeostats.size();
}

// A load or save by file name: the network's name form with the string's
// characters, which must be available ("str").
template <typename Op>
jboolean withFileName(JNIEnv* env, jint handle, jstring fileName, Op op) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    if (fileName == nullptr) return JNI_FALSE;
    JavaChars name(env, fileName);
    const char* str = name.chars();
    KAVRA_ASSERT(str);
    return op(kavra, str) ? JNI_TRUE : JNI_FALSE;
  });
}

// A load or save through a descriptor's open stream, which stays open.
template <typename Op>
jboolean withDescriptor(JNIEnv* env, jint handle, jobject fd, Op op) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    FILE* stream = kavra_jni::descriptorStream(env, fd);
    if (stream == nullptr) return JNI_FALSE;
    return op(kavra, stream) ? JNI_TRUE : JNI_FALSE;
  });
}

}  // namespace

JNIEXPORT jint JNICALL Java_kavra_Kavra_createKavra(JNIEnv* env, jobject self,
                                                    jint numSensors,
                                                    jint numResponses,
                                                    jint numNeeds,
                                                    jint randomSeed) {
  return guarded<jint>(-1, [&]() -> jint {
    if (!kavra_jni::netFits(numSensors, numResponses, numNeeds)) return -1;
    Kavra* kavra = new (std::nothrow) Kavra();
    KAVRA_ASSERT(kavra);
    // Owned here until it has a handle: a net that runs out of memory half
    // built is taken down by the network's own destructor.
    std::unique_ptr<Kavra> owned(kavra);
    // The seed is sign-extended: -1 is the seed with every bit set.
    kavra->initNet(numSensors, numResponses, numNeeds,
                   static_cast<RANDOM>(static_cast<int64_t>(randomSeed)));
    return kavra_jni::addNetwork(owned.release());
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_createKavraWithParameters(
    JNIEnv* env, jobject self, jobjectArray names, jobjectArray values) {
  return guarded<jint>(-1, [&]() -> jint {
    return kavra_jni::createFromNamedParameters(env, names, values);
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_dispose(JNIEnv* env, jobject self,
                                                jint handle) {
  guarded([&] {
    kavra_jni::disposeNetwork(handle);
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_cycle(JNIEnv* env, jobject self,
                                              jint handle,
                                              jfloatArray sensors) {
  return onNetwork<jint>(handle, 0, [&](Kavra* kavra) -> jint {
    // A network emptied by clear has no net to cycle until it is loaded.
    if (kavra->numSensors <= 0) return 0;
    if (!copySensors(env, sensors, kavra->numSensors, cycleSensors)) return 0;
    return kavra->cycle(cycleSensors);
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_addResponse(JNIEnv* env, jobject self,
                                                    jint handle) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    return kavra->addResponse();
  });
}

JNIEXPORT jdouble JNICALL Java_kavra_Kavra_getResponsePotential(
    JNIEnv* env, jobject self, jint handle, jint response) {
  return onNetwork<jdouble>(handle, 0.0, [&](Kavra* kavra) -> jdouble {
    return kavra->getResponsePotential(response);
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_overrideResponse(JNIEnv* env,
                                                             jobject self,
                                                             jint handle,
                                                             jint response) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    return kavra->overrideResponse(response) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_clearResponseOverride(JNIEnv* env,
                                                              jobject self,
                                                              jint handle) {
  onNetwork(handle, [&](Kavra* kavra) {
    kavra->clearResponseOverride();
  });
}

JNIEXPORT jdouble JNICALL Java_kavra_Kavra_getNeed(JNIEnv* env, jobject self,
                                                   jint handle,
                                                   jint needIndex) {
  return onNetwork<jdouble>(handle, 0.0, [&](Kavra* kavra) -> jdouble {
    if (!isNeed(kavra, needIndex)) return 0.0;
    return kavra->getNeed(needIndex);
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_setNeed(JNIEnv* env, jobject self,
                                                jint handle, jint needIndex,
                                                jdouble need) {
  onNetwork(handle, [&](Kavra* kavra) {
    if (isNeed(kavra, needIndex)) {
      kavra->setNeed(needIndex, need);
    }
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_addGoal__II_3FIID(
    JNIEnv* env, jobject self, jint handle, jint needIndex,
    jfloatArray sensors, jint sensorMode, jint response, jdouble goalValue) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    if (!isGoalMode(kavra, sensorMode)) return -1;
    std::vector<Kavra::SENSOR> values;
    if (!copySensors(env, sensors, kavra->numSensors, values)) return -1;
    return kavra->addGoal(needIndex, values, sensorMode, response, goalValue);
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_addGoal__II_3FID(
    JNIEnv* env, jobject self, jint handle, jint needIndex,
    jfloatArray sensors, jint sensorMode, jdouble goalValue) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    if (!isGoalMode(kavra, sensorMode)) return -1;
    std::vector<Kavra::SENSOR> values;
    if (!copySensors(env, sensors, kavra->numSensors, values)) return -1;
    return kavra->addGoal(needIndex, values, sensorMode, goalValue);
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_findGoal__II_3FII(
    JNIEnv* env, jobject self, jint handle, jint needIndex,
    jfloatArray sensors, jint sensorMode, jint response) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    if (!isGoalMode(kavra, sensorMode)) return -1;
    std::vector<Kavra::SENSOR> values;
    if (!copySensors(env, sensors, kavra->numSensors, values)) return -1;
    // -1 asks for a goal whatever its response.
    if (response == -1) return kavra->findGoal(needIndex, values, sensorMode);
    return kavra->findGoal(needIndex, values, sensorMode, response);
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_findGoal__II_3FI(
    JNIEnv* env, jobject self, jint handle, jint needIndex,
    jfloatArray sensors, jint sensorMode) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    if (!isGoalMode(kavra, sensorMode)) return -1;
    std::vector<Kavra::SENSOR> values;
    if (!copySensors(env, sensors, kavra->numSensors, values)) return -1;
    return kavra->findGoal(needIndex, values, sensorMode);
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_getNumGoals(JNIEnv* env, jobject self,
                                                    jint handle,
                                                    jint needIndex) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    return kavra->getNumGoals(needIndex);
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_isGoalEnabled(JNIEnv* env,
                                                          jobject self,
                                                          jint handle,
                                                          jint needIndex,
                                                          jint goalIndex) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    return kavra->isGoalEnabled(needIndex, goalIndex) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_enableGoal(JNIEnv* env,
                                                       jobject self,
                                                       jint handle,
                                                       jint needIndex,
                                                       jint goalIndex) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    return kavra->enableGoal(needIndex, goalIndex) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_disableGoal(JNIEnv* env,
                                                        jobject self,
                                                        jint handle,
                                                        jint needIndex,
                                                        jint goalIndex) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    return kavra->disableGoal(needIndex, goalIndex) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_removeGoal(JNIEnv* env,
                                                       jobject self,
                                                       jint handle,
                                                       jint needIndex,
                                                       jint goalIndex) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    return kavra->removeGoal(needIndex, goalIndex) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_load__ILjava_lang_String_2(
    JNIEnv* env, jobject self, jint handle, jstring fileName) {
  return withFileName(env, handle, fileName, [](Kavra* kavra, const char* str) {
    return kavra->load(str);
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_load__ILkavra_NativeFileDescriptor_2(
    JNIEnv* env, jobject self, jint handle, jobject fd) {
  return withDescriptor(env, handle, fd, [](Kavra* kavra, FILE* stream) {
    return kavra->load(stream);
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_save__ILjava_lang_String_2(
    JNIEnv* env, jobject self, jint handle, jstring fileName) {
  return withFileName(env, handle, fileName, [](Kavra* kavra, const char* str) {
    return kavra->save(str);
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_save__ILkavra_NativeFileDescriptor_2(
    JNIEnv* env, jobject self, jint handle, jobject fd) {
  return withDescriptor(env, handle, fd, [](Kavra* kavra, FILE* stream) {
    return kavra->save(stream);
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_clearWorkingMemory(JNIEnv* env,
                                                           jobject self,
                                                           jint handle) {
  onNetwork(handle, [&](Kavra* kavra) {
    kavra->clearWorkingMemory();
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_clearLongTermMemory(JNIEnv* env,
                                                            jobject self,
                                                            jint handle) {
  onNetwork(handle, [&](Kavra* kavra) {
    kavra->clearLongTermMemory();
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_clear(JNIEnv* env, jobject self,
                                              jint handle) {
  onNetwork(handle, [&](Kavra* kavra) {
    kavra->clear();
  });
}

JNIEXPORT jboolean JNICALL Java_kavra_Kavra_print_1jni(JNIEnv* env,
                                                       jobject self,
                                                       jint handle,
                                                       jstring fileName) {
  return onNetwork<jboolean>(handle, JNI_FALSE, [&](Kavra* kavra) -> jboolean {
    if (fileName == nullptr) return JNI_FALSE;
    JavaChars name(env, fileName);
    if (name.chars() == nullptr) return JNI_FALSE;
    if (strcmp(name.chars(), "stdout") == 0) {
      kavra->print(stdout);
      return JNI_TRUE;
    }
    // The named form creates or truncates the file and reports a dump that
    // did not reach it whole.
    return kavra->print(name.chars()) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_addSensorMode__I_3Z(JNIEnv* env,
                                                            jobject self,
                                                            jint handle,
                                                            jbooleanArray mask) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    std::vector<bool> flags;
    if (!copyMask(env, mask, kavra->numSensors, flags)) return -1;
    return kavra->addSensorMode(flags);
  });
}

JNIEXPORT jint JNICALL Java_kavra_Kavra_addSensorMode__I_3ZF(
    JNIEnv* env, jobject self, jint handle, jbooleanArray mask,
    jfloat resolution) {
  return onNetwork<jint>(handle, -1, [&](Kavra* kavra) -> jint {
    std::vector<bool> flags;
    if (!copyMask(env, mask, kavra->numSensors, flags)) return -1;
    return kavra->addSensorMode(flags, resolution);
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_setEffectEventInterval(
    JNIEnv* env, jobject self, jint handle, jint level, jint index,
    jint interval, jfloat weight) {
  onNetwork(handle, [&](Kavra* kavra) {
    // The interval is sign-extended; the row's weights are not renormalised.
    kavra->setEffectEventInterval(
        level, index, static_cast<uint64_t>(static_cast<int64_t>(interval)),
        static_cast<double>(weight));
  });
}

JNIEXPORT void JNICALL Java_kavra_Kavra_setEffectEventIntervals(
    JNIEnv* env, jobject self, jint handle, jint level, jint count) {
  onNetwork(handle, [&](Kavra* kavra) {
    if (level > kavra_jni::kMaxMediatorLevel ||
        !kavra_jni::intervalRowsFit(1, count)) {
      return;
    }
    kavra->setEffectEventIntervalCount(level, count);
  });
}
