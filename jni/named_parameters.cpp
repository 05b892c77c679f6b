#include "jni/named_parameters.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <vector>

#include "common/kavra_assert.h"
#include "jni/handle_list.h"
#include "jni/jni_limits.h"
#include "network/kavra.h"

namespace kavra_jni {

namespace {

// The counts, seed and sensor modes collected while the names are read; the
// net is built from them once every name has been applied.
struct Creation {
  int numSensors = 0;
  int numResponses = 0;
  int numNeeds = 0;
  RANDOM seed = 4517;
  std::vector<std::vector<bool> > masks;
  std::vector<Kavra::SENSOR> resolutions;
};

int parseInt(const char* text) {
  return static_cast<int>(strtol(text, nullptr, 10));
}

double parseDouble(const char* text) { return strtod(text, nullptr); }

struct DoubleKey {
  const char* name;
  double Kavra::*member;
  bool singlePrecision;  // the value is rounded to float on the way in
};

const DoubleKey kDoubleKeys[] = {
    {"MIN_ENABLEMENT", &Kavra::MIN_ENABLEMENT, false},
    {"INITIAL_ENABLEMENT", &Kavra::INITIAL_ENABLEMENT, false},
    {"DRIVE_ATTENUATION", &Kavra::DRIVE_ATTENUATION, false},
    {"LEARNING_DECREASE_VELOCITY", &Kavra::LEARNING_DECREASE_VELOCITY, false},
    {"LEARNING_INCREASE_VELOCITY", &Kavra::LEARNING_INCREASE_VELOCITY, true},
    {"FIRING_STRENGTH_LEARNING_DAMPER",
     &Kavra::FIRING_STRENGTH_LEARNING_DAMPER, false},
    {"UTILITY_ASYMPTOTE", &Kavra::UTILITY_ASYMPTOTE, false},
    {"RESPONSE_RANDOMNESS", &Kavra::RESPONSE_RANDOMNESS, false},
};

// Which derived tables a parameter feeds.
enum Rebuild { kNoTable, kMaxLearning, kIntervals, kIntervalsAndMaxLearning };

struct IntKey {
  const char* name;
  int Kavra::*member;
  Rebuild rebuild;
  int min;
  int max;
};

const IntKey kIntKeys[] = {
    {"DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL",
     &Kavra::DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL, kMaxLearning, INT_MIN,
     INT_MAX},
    {"DEFAULT_NUM_EFFECT_EVENT_INTERVALS",
     &Kavra::DEFAULT_NUM_EFFECT_EVENT_INTERVALS, kIntervals, 0,
     kMaxEffectEventIntervals},
    {"MAX_MEDIATORS", &Kavra::MAX_MEDIATORS, kNoTable, INT_MIN, INT_MAX},
    {"MAX_MEDIATOR_LEVEL", &Kavra::MAX_MEDIATOR_LEVEL,
     kIntervalsAndMaxLearning, 0, kMaxMediatorLevel},
    {"MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL",
     &Kavra::MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL, kMaxLearning, INT_MIN,
     INT_MAX},
    {"MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL",
     &Kavra::MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL, kNoTable, INT_MIN,
     INT_MAX},
};

// Keys that applyKey handles one by one rather than through the tables.
bool isSingleKey(const char* name) {
  return strcmp(name, "NUM_SENSORS") == 0 ||
         strcmp(name, "NUM_RESPONSES") == 0 ||
         strcmp(name, "NUM_NEEDS") == 0 || strcmp(name, "RANDOM_SEED") == 0 ||
         strcmp(name, "SENSOR_RESOLUTION") == 0;
}

const DoubleKey* findDoubleKey(const char* name) {
  for (const DoubleKey& key : kDoubleKeys) {
    if (strcmp(name, key.name) == 0) return &key;
  }
  return nullptr;
}

const IntKey* findIntKey(const char* name) {
  for (const IntKey& key : kIntKeys) {
    if (strcmp(name, key.name) == 0) return &key;
  }
  return nullptr;
}

bool isKnownKey(const char* name) {
  return isSingleKey(name) || findDoubleKey(name) != nullptr ||
         findIntKey(name) != nullptr;
}

// Applies a key other than "SENSOR_MODE". False when the value is outside
// what the derived tables can be built from.
bool applyKey(const char* name, const char* value, Kavra* kavra,
              Creation* creation) {
  if (strcmp(name, "NUM_SENSORS") == 0) {
    creation->numSensors = parseInt(value);
  } else if (strcmp(name, "NUM_RESPONSES") == 0) {
    creation->numResponses = parseInt(value);
  } else if (strcmp(name, "NUM_NEEDS") == 0) {
    creation->numNeeds = parseInt(value);
  } else if (strcmp(name, "RANDOM_SEED") == 0) {
    // Sign-extended: "-1" is the seed with every bit set.
    creation->seed = static_cast<RANDOM>(static_cast<int64_t>(parseInt(value)));
  } else if (strcmp(name, "SENSOR_RESOLUTION") == 0) {
    kavra->SENSOR_RESOLUTION = static_cast<Kavra::SENSOR>(parseDouble(value));
  } else if (const DoubleKey* key = findDoubleKey(name)) {
    double v = parseDouble(value);
    if (key->singlePrecision) v = static_cast<float>(v);
    kavra->*(key->member) = v;
  } else if (const IntKey* key = findIntKey(name)) {
    int v = parseInt(value);
    if (v < key->min || v > key->max) return false;
    kavra->*(key->member) = v;
    if (key->rebuild == kIntervals || key->rebuild == kIntervalsAndMaxLearning) {
      kavra->initEffectEventIntervals();
    }
    if (key->rebuild == kMaxLearning ||
        key->rebuild == kIntervalsAndMaxLearning) {
      kavra->initMaxLearningEffectEventIntervals();
    }
  }
  return true;
}

// Reads a "SENSOR_MODE" value: mask entries, then the resolution. An entry
// is in the mode exactly when it reads as the int 1.
bool readSensorMode(JNIEnv* env, jobject value, jclass stringArrayClass,
                    Creation* creation) {
  if (value == nullptr || !env->IsInstanceOf(value, stringArrayClass)) {
    return false;
  }
  jobjectArray entries = static_cast<jobjectArray>(value);
  jsize m = env->GetArrayLength(entries);
  std::vector<bool> mask;
  Kavra::SENSOR resolution =
      creation->resolutions.empty() ? 0.0f : creation->resolutions.back();
  for (jsize j = 0; j < m; j++) {
    jstring entry =
        static_cast<jstring>(env->GetObjectArrayElement(entries, j));
    if (entry == nullptr) return false;
    const char* aval = env->GetStringUTFChars(entry, nullptr);
    KAVRA_ASSERT(aval);
    if (j < m - 1) {
      mask.push_back(parseInt(aval) == 1);
    } else {
      resolution = static_cast<Kavra::SENSOR>(parseDouble(aval));
    }
    env->ReleaseStringUTFChars(entry, aval);
    env->DeleteLocalRef(entry);
  }
  creation->masks.push_back(mask);
  creation->resolutions.push_back(resolution);
  return true;
}

// Applies entry i of the two arrays.
bool applyEntry(JNIEnv* env, jobjectArray names, jobjectArray values, jsize i,
                jclass stringClass, jclass stringArrayClass, Kavra* kavra,
                Creation* creation) {
  jstring name = static_cast<jstring>(env->GetObjectArrayElement(names, i));
  if (name == nullptr) return false;
  const char* parm = env->GetStringUTFChars(name, nullptr);
  KAVRA_ASSERT(parm);
  bool ok = true;
  if (strcmp(parm, "SENSOR_MODE") == 0) {
    jobject value = env->GetObjectArrayElement(values, i);
    ok = readSensorMode(env, value, stringArrayClass, creation);
    env->DeleteLocalRef(value);
  } else if (isKnownKey(parm)) {
    jobject value = env->GetObjectArrayElement(values, i);
    if (value == nullptr || !env->IsInstanceOf(value, stringClass)) {
      ok = false;
    } else {
      jstring text = static_cast<jstring>(value);
      const char* val = env->GetStringUTFChars(text, nullptr);
      KAVRA_ASSERT(val);
      ok = applyKey(parm, val, kavra, creation);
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
  if (n <= 0) {
    int numSensors = 0;
    KAVRA_ASSERT(numSensors > 0);
  }

  jclass stringClass = env->FindClass("java/lang/String");
  jclass stringArrayClass = env->FindClass("[Ljava/lang/String;");
  Creation creation;
  bool ok = stringClass != nullptr && stringArrayClass != nullptr;
  for (jsize i = 0; ok && i < n; i++) {
    ok = applyEntry(env, names, values, i, stringClass, stringArrayClass,
                    kavra, &creation);
  }
  env->DeleteLocalRef(stringClass);
  env->DeleteLocalRef(stringArrayClass);
  if (!ok) {
    delete kavra;
    return -1;
  }

  int numSensors = creation.numSensors;
  int numResponses = creation.numResponses;
  int numNeeds = creation.numNeeds;
  KAVRA_ASSERT(numSensors > 0);
  KAVRA_ASSERT(numResponses >= 0);
  KAVRA_ASSERT(numNeeds > 0);
  if (numSensors > kMaxNetworkCount || numResponses > kMaxNetworkCount ||
      numNeeds > kMaxNetworkCount) {
    delete kavra;
    return -1;
  }

  // The network masks every sensor vector with each mode's mask, so a mask
  // of another length would be read out of bounds.
  for (const std::vector<bool>& mask : creation.masks) {
    if (mask.size() != static_cast<size_t>(numSensors)) {
      delete kavra;
      return -1;
    }
  }

  kavra->initNet(numSensors, numResponses, numNeeds, creation.seed);
  for (size_t i = 0; i < creation.masks.size(); i++) {
    kavra->addSensorMode(creation.masks[i], creation.resolutions[i]);
  }
  return addNetwork(kavra);
}

}  // namespace kavra_jni
