// Drives networks through random sequences of the library's operations, for
// property tests of either edition.
//
// OperationDriver builds a network from random counts and parameters and
// applies operations a caller can reach: cycles with varied sensors (NaN
// and infinities among them), needs, goals of any value, overrides, sensor modes (masks of the wrong length
// included), periodic needs set through the network and through the
// homeostat, memory clearing, and in edition 5.2 added responses, inflated
// needs and the effect-event table edits that the Java binding makes;
// edition 5.0 adds its response inhibitors and goals that name responses
// without motors.
#ifndef KAVRA_NETWORK_TESTS_OPERATION_DRIVER_H_
#define KAVRA_NETWORK_TESTS_OPERATION_DRIVER_H_

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/edition.h"
#include "common/tests/written_by.h"
#include "network/homeostat.h"
#include "network/kavra.h"

// The bytes `net.save` writes, and whether it reported success.
inline bool SavedBytes(Kavra& net, std::string* bytes) {
  bool ok = false;
  *bytes = WrittenBy([&](FILE* fp) { ok = net.save(fp); });
  return ok;
}

inline bool LoadedBytes(Kavra& net, const std::string& bytes) {
  FILE* fp = fmemopen(const_cast<char*>(bytes.data()), bytes.size(),
                      edition::kRecordReadMode);
  if (fp == NULL) return false;
  bool ok = net.load(fp);
  fclose(fp);
  return ok;
}

class OperationDriver {
 public:
  explicit OperationDriver(uint32_t seed) : rng_(seed) {}

  // A network of random counts and parameters, built as a caller builds one:
  // parameters set, their tables derived, then the net, modes and goals.
  std::unique_ptr<Kavra> NewNetwork() {
    std::unique_ptr<Kavra> net(new Kavra());
    Kavra& k = *net;
    k.MAX_MEDIATOR_LEVEL = Pick(0, 4);
    k.DEFAULT_NUM_EFFECT_EVENT_INTERVALS = Pick(1, 4);
    k.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL = Pick(1, 3);
    k.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL = Pick(-1, k.MAX_MEDIATOR_LEVEL);
    k.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL =
        Pick(0, k.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL + 1);
    k.MAX_MEDIATORS = Pick(4, 40);
#if KAVRA_EDITION == 50
    k.RESIDUAL_RESPONSE_RANDOMNESS = Choose({0.0, 0.01, 0.3});
#else
    k.RESPONSE_RANDOMNESS = Choose({0.0, 0.1, 1.0});
    k.LEARN_RECEPTOR_GOAL_VALUE = Pick(0, 1) == 1;
    k.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL = Pick(0, 3);
    k.SENSOR_RESOLUTION = static_cast<float>(Choose({0.0, 0.1, 0.5}));
#endif
    k.initEffectEventIntervals();
    k.initMaxLearningEffectEventIntervals();
    k.initNet(Pick(1, 4), Pick(0, 4), Pick(1, 3),
              static_cast<RANDOM>(rng_()));
    for (int m = Pick(0, 3); m > 0; m--) AddSensorMode(k);
    for (int g = Pick(0, 3); g > 0; g--) AddGoal(k);
    return net;
  }

  // One operation, chosen at random; cycles are the most common.
  void Step(Kavra& k) {
    switch (Pick(0, 19)) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 6:
        Cycle(k);
        break;
      case 7:
        k.setNeed(NeedIndex(k), Need());
        break;
      case 8:
        AddGoal(k);
        break;
      case 9: {
        int need = NeedIndex(k);
        int goal = Pick(-1, k.getNumGoals(need));
        switch (Pick(0, 2)) {
          case 0: k.removeGoal(need, goal); break;
          case 1: k.enableGoal(need, goal); break;
          default: k.disableGoal(need, goal); break;
        }
        break;
      }
      case 10:
        if (Pick(0, 1) == 0) {
          k.overrideResponse(Pick(-1, k.numResponses));
        } else {
          k.clearResponseOverride();
        }
        break;
      case 11:
        AddSensorMode(k);
        break;
      case 12:
        // Straight to the homeostat, which checks no range.
        k.homeostats[NeedIndex(k)]->setPeriodicNeed(
            Pick(0, 4), Choose({0.0, 0.5, 1.0, 1.5, -0.5}));
        break;
      case 13:
        if (Pick(0, 3) == 0) k.clearLongTermMemory();
        else k.clearWorkingMemory();
        break;
#if KAVRA_EDITION == 50
      case 14:
        k.inhibitResponse(Pick(-1, k.numResponses));
        break;
      case 15:
        if (Pick(0, 2) == 0) {
          k.clearResponseInhibitors();
        } else if (k.numResponses > 0) {
          // Written directly, as the world program does.
          k.responseOverride = Pick(0, k.numResponses - 1);
        }
        break;
#else
      case 14:
        if (k.numResponses < 8) k.addResponse();
        break;
      case 15:
        if (Pick(0, 1) == 0) {
          k.setPeriodicNeed(NeedIndex(k), Pick(0, 4), Need());
        } else if (Pick(0, 1) == 0) {
          k.clearPeriodicNeed(NeedIndex(k));
        } else {
          k.inflateNeed(NeedIndex(k));
        }
        break;
      case 16:
        k.setEffectEventIntervalCount(Pick(0, k.MAX_MEDIATOR_LEVEL),
                                      Pick(0, 4));
        break;
      case 17:
        SetEffectEventInterval(k);
        break;
#endif
      default:
        Cycle(k);
        break;
    }
  }

  // The effect-event table edits that the Java binding makes: a row of
  // `count` intervals, and one interval and weight set.
  void SetEffectEventInterval(Kavra& k) {
    int level = Pick(0, k.MAX_MEDIATOR_LEVEL);
    int index = Pick(-1, 4);
    // Java's interval is an int, sign-extended.
    int64_t interval = Pick(-1, 9);
    k.setEffectEventInterval(level, index, static_cast<uint64_t>(interval),
                             Choose({0.0, 0.5, 1.0}));
  }

 private:
  int Pick(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }
  double Choose(std::initializer_list<double> values) {
    return *(values.begin() + Pick(0, static_cast<int>(values.size()) - 1));
  }
  int NeedIndex(Kavra& k) { return Pick(0, k.numNeeds - 1); }
  double Need() { return Choose({0.0, 0.25, 0.5, 1.0}); }

  // Sensor values from a few levels, so that patterns recur and the
  // network learns, now and then with odd values among them, NaN and
  // infinities included.
  std::vector<float> Sensors(Kavra& k) {
    std::vector<float> s(k.numSensors);
    for (float& v : s) {
      switch (Pick(0, 31)) {
        case 0: case 1: v = -2.5f; break;
        case 2: case 3: v = 1e30f; break;
        case 4: case 5: v = std::uniform_real_distribution<float>(0, 1)(rng_); break;
        case 6: v = std::numeric_limits<float>::quiet_NaN(); break;
        case 7: v = Pick(0, 1) == 0 ? std::numeric_limits<float>::infinity()
                                    : -std::numeric_limits<float>::infinity();
                break;
        default: v = 0.5f * Pick(0, 2); break;
      }
    }
    return s;
  }

  void Cycle(Kavra& k) {
    std::vector<float> s = Sensors(k);
    int response = k.cycle(s);
    (void)response;
    // Needs come back now and then, so that goals keep driving.
    if (Pick(0, 9) == 0) k.setNeed(NeedIndex(k), 1.0);
  }

  // A goal of any value a caller may give, NaN, infinities and values
  // outside 0..1 included; its response may be none or, in edition 5.0, one
  // without a motor.
  void AddGoal(Kavra& k) {
    std::vector<float> s = Sensors(k);
    int mode = k.sensorModes.empty()
                   ? 0
                   : Pick(0, static_cast<int>(k.sensorModes.size()) - 1);
    double value = Choose({1.0, 0.5, 0.25, -0.5, 2.0, 1.0, 0.5,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()});
    int need = NeedIndex(k);
#if KAVRA_EDITION == 50
    int response =
        Pick(0, 3) == 0 ? NULL_RESPONSE : Pick(0, k.numResponses + 1);
    if (Pick(0, 3) == 0) {
      k.addGoal(need, s, mode, response, value, Pick(0, 4), Need());
    } else {
      k.addGoal(need, s, mode, response, value);
    }
#else
    if (k.numResponses == 0 || Pick(0, 2) == 0) {
      k.addGoal(need, s, mode, value);
    } else {
      k.addGoal(need, s, mode, Pick(0, k.numResponses - 1), value);
    }
#endif
  }

  // A mask of one flag per sensor, or now and then of another length.
  void AddSensorMode(Kavra& k) {
    int length = Pick(0, 5) == 0 ? Pick(0, k.numSensors + 2) : k.numSensors;
    std::vector<bool> mask(length);
    for (size_t i = 0; i < mask.size(); i++) mask[i] = Pick(0, 2) != 0;
    if (Pick(0, 1) == 0) {
      k.addSensorMode(mask);
    } else {
      k.addSensorMode(mask, static_cast<float>(Choose(
                                {0.0, 0.05, 0.3, 0.0, 0.05, 0.3,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()})));
    }
  }

  std::mt19937 rng_;
};

// Runs `sequences` random operation sequences of `steps` operations each.
// After every operation the network is saved, the file loaded into a fresh
// network and that one saved again: the load must succeed and the bytes
// agree. Every few operations both run on with the same operations and must
// agree again. In edition 5.0, whose text files round values to six
// decimals, the network that runs on beside the loaded one is a second
// network loaded from the same file.
inline void CheckSaveLoadAgreement(uint32_t firstSeed, int sequences,
                                   int steps) {
  for (int sequence = 0; sequence < sequences; sequence++) {
    uint32_t seed = firstSeed + static_cast<uint32_t>(sequence);
    OperationDriver driver(seed);
    std::unique_ptr<Kavra> net = driver.NewNetwork();
    for (int step = 0; step < steps; step++) {
      driver.Step(*net);
      std::string bytes;
      ASSERT_TRUE(SavedBytes(*net, &bytes))
          << "sequence " << seed << " step " << step;
      Kavra loaded;
      ASSERT_TRUE(LoadedBytes(loaded, bytes))
          << "sequence " << seed << " step " << step;
      std::string again;
      ASSERT_TRUE(SavedBytes(loaded, &again));
      ASSERT_EQ(bytes, again) << "sequence " << seed << " step " << step;
      if (step % 8 != 7) continue;

      Kavra second;
      Kavra* reference = net.get();
      if (edition::kWorldProgram) {
        ASSERT_TRUE(LoadedBytes(second, bytes));
        reference = &second;
      }
      // The file holds no identifier counter: load takes one past the
      // largest identifier, where the network may have gone further before
      // deleting neurons. Identifiers name neurons and steer nothing, so the
      // network goes on from the counter load derives.
      reference->nextNeuronId = loaded.nextNeuronId;
      // Nor does it hold a response override: that is the caller's word for
      // the next cycle, not the network's state.
      reference->clearResponseOverride();
      OperationDriver a(seed * 31 + step), b(seed * 31 + step);
      for (int t = 0; t < 4; t++) {
        a.Step(*reference);
        b.Step(loaded);
      }
      std::string referenceBytes, loadedBytes;
      ASSERT_TRUE(SavedBytes(*reference, &referenceBytes));
      ASSERT_TRUE(SavedBytes(loaded, &loadedBytes));
      ASSERT_EQ(referenceBytes, loadedBytes)
          << "sequence " << seed << " step " << step << ": the loaded network "
          << "went on differently";
    }
  }
}

#endif  // KAVRA_NETWORK_TESTS_OPERATION_DRIVER_H_
