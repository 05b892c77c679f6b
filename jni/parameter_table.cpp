#include "jni/parameter_table.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <new>
#include <stdexcept>

#include "common/kavra_assert.h"
#include "jni/jni_limits.h"
#include "jni/memory_check.h"

namespace kavra_jni {

namespace {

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
    // A negative factor would wrap the unsigned age limits round to huge ones.
    {"DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL",
     &Kavra::DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL, kMaxLearning, 0,
     INT_MAX},
    {"DEFAULT_NUM_EFFECT_EVENT_INTERVALS",
     &Kavra::DEFAULT_NUM_EFFECT_EVENT_INTERVALS, kIntervals, 0, INT_MAX},
    {"MAX_MEDIATORS", &Kavra::MAX_MEDIATORS, kNoTable, INT_MIN, INT_MAX},
    {"MAX_MEDIATOR_LEVEL", &Kavra::MAX_MEDIATOR_LEVEL,
     kIntervalsAndMaxLearning, 0, kMaxMediatorLevel},
    // The net's level check adds 1 to it. Below 0 no mediator has a
    // response, which the network runs, saves and loads.
    {"MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL",
     &Kavra::MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL, kMaxLearning, INT_MIN,
     INT_MAX - 1},
    {"MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL",
     &Kavra::MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL, kNoTable, INT_MIN,
     INT_MAX},
};

// Keys that applyParameter handles one by one rather than through a table.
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

// The interval tables that setting `key` to `v` rebuilds fit in memory: a
// row per level up to MAX_MEDIATOR_LEVEL, each of
// DEFAULT_NUM_EFFECT_EVENT_INTERVALS intervals.
bool intervalTablesFit(const Kavra& kavra, const IntKey& key, int v) {
  int64_t level = kavra.MAX_MEDIATOR_LEVEL;
  int64_t count = kavra.DEFAULT_NUM_EFFECT_EVENT_INTERVALS;
  if (key.member == &Kavra::MAX_MEDIATOR_LEVEL) level = v;
  if (key.member == &Kavra::DEFAULT_NUM_EFFECT_EVENT_INTERVALS) count = v;
  return intervalRowsFit(level < 0 ? 0 : level + 1, count < 0 ? 0 : count);
}

// Rebuilds the tables that `key` feeds. False when memory runs out; the
// tables are then rebuilt again by the next key that feeds them, or the
// creation is refused.
bool rebuildTables(Kavra* kavra, const IntKey& key) {
  try {
    if (key.rebuild == kIntervals || key.rebuild == kIntervalsAndMaxLearning) {
      kavra->initEffectEventIntervals();
    }
    if (key.rebuild == kMaxLearning ||
        key.rebuild == kIntervalsAndMaxLearning) {
      kavra->initMaxLearningEffectEventIntervals();
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

}  // namespace

bool isParameterKey(const char* name) {
  return isSingleKey(name) || findDoubleKey(name) != nullptr ||
         findIntKey(name) != nullptr;
}

bool applyParameter(const char* name, const char* value, Kavra* kavra,
                    NamedCreation* creation) {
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
    const Kavra::SENSOR v = static_cast<Kavra::SENSOR>(parseDouble(value));
    if (!std::isfinite(v)) return false;
    kavra->SENSOR_RESOLUTION = v;
  } else if (const DoubleKey* key = findDoubleKey(name)) {
    double v = parseDouble(value);
    if (key->singlePrecision) v = static_cast<float>(v);
    if (!std::isfinite(v)) return false;
    kavra->*(key->member) = v;
  } else if (const IntKey* key = findIntKey(name)) {
    int v = parseInt(value);
    if (v < key->min || v > key->max) return false;
    if (!intervalTablesFit(*kavra, *key, v)) return false;
    kavra->*(key->member) = v;
    return rebuildTables(kavra, *key);
  }
  return true;
}

SensorModeText::SensorModeText(const NamedCreation& creation)
    : resolution_(creation.resolutions.empty() ? 0.0f
                                               : creation.resolutions.back()) {}

void SensorModeText::entry(const char* text, bool last) {
  if (last) {
    resolution_ = static_cast<Kavra::SENSOR>(parseDouble(text));
  } else {
    mask_.push_back(parseInt(text) == 1);
  }
}

void SensorModeText::addTo(NamedCreation* creation) const {
  creation->masks.push_back(mask_);
  creation->resolutions.push_back(resolution_);
}

void assertCounts(const NamedCreation& creation) {
  KAVRA_ASSERT_AS(creation.numSensors > 0, "numSensors > 0");
  KAVRA_ASSERT_AS(creation.numResponses >= 0, "numResponses >= 0");
  KAVRA_ASSERT_AS(creation.numNeeds > 0, "numNeeds > 0");
}

bool buildNet(Kavra* kavra, const NamedCreation& creation) {
  assertCounts(creation);
  int numSensors = creation.numSensors;
  int numResponses = creation.numResponses;
  int numNeeds = creation.numNeeds;
  if (!netFits(numSensors, numResponses, numNeeds)) return false;
  // The network masks every sensor vector with each mode's mask, so a mask
  // of another length would be read out of bounds.
  for (const std::vector<bool>& mask : creation.masks) {
    if (mask.size() != static_cast<size_t>(numSensors)) return false;
  }
  kavra->initNet(numSensors, numResponses, numNeeds, creation.seed);
  for (size_t i = 0; i < creation.masks.size(); i++) {
    std::vector<bool> mask = creation.masks[i];
    kavra->addSensorMode(mask, creation.resolutions[i]);
  }
  return true;
}

}  // namespace kavra_jni
