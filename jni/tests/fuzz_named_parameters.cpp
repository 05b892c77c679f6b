// Fuzzes creation from named parameters: names and value texts from the
// input, every key among them, are applied to a network; when the counts and
// levels are ones the network accepts (others end the process by design),
// the net is built, given goals, cycled, saved and loaded back. Refused
// creations must leave nothing half-built behind.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "common/tests/written_by.h"
#include "jni/parameter_table.h"
#include "network/kavra.h"

namespace {

const char* const kNames[] = {
    "SENSOR_MODE",
    "NUM_SENSORS",
    "NUM_RESPONSES",
    "NUM_NEEDS",
    "RANDOM_SEED",
    "MIN_ENABLEMENT",
    "INITIAL_ENABLEMENT",
    "DRIVE_ATTENUATION",
    "LEARNING_DECREASE_VELOCITY",
    "LEARNING_INCREASE_VELOCITY",
    "FIRING_STRENGTH_LEARNING_DAMPER",
    "UTILITY_ASYMPTOTE",
    "RESPONSE_RANDOMNESS",
    "DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL",
    "DEFAULT_NUM_EFFECT_EVENT_INTERVALS",
    "MAX_MEDIATORS",
    "MAX_MEDIATOR_LEVEL",
    "MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL",
    "MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL",
    "SENSOR_RESOLUTION",
    "NOT_A_KEY",
};
const int kNumNames = sizeof(kNames) / sizeof(kNames[0]);

// Texts worth trying as values, besides raw input bytes.
const char* const kTexts[] = {
    "0",   "1",    "2",    "3",    "-1",   "0.5",        "0.1",       "1e308",
    "nan", "inf",  "-inf", "-0",   "1e-300", "2147483647", "-2147483648",
    "4294967296", "30", "31", "1024", "1025", " 1", "yes", "",
};
const int kNumTexts = sizeof(kTexts) / sizeof(kTexts[0]);

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size), pos_(0) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  // A value text: one of kTexts, or up to 15 raw bytes.
  std::string text() {
    uint8_t b = byte();
    if (b < 200) return kTexts[b % kNumTexts];
    std::string s;
    for (int n = b % 16; n > 0 && !empty(); n--) {
      char c = static_cast<char>(byte());
      if (c != 0) s += c;
    }
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  Kavra* kavra = new Kavra();
  kavra_jni::NamedCreation creation;
  creation.numSensors = 1 + in.byte() % 4;
  creation.numNeeds = 1 + in.byte() % 2;
  creation.numResponses = in.byte() % 4;
  for (int i = 0; i < 12 && !in.empty(); i++) {
    const char* name = kNames[in.byte() % kNumNames];
    if (name == kNames[0]) {
      kavra_jni::SensorModeText mode(creation);
      int entries = in.byte() % 7;
      for (int j = 0; j < entries; j++) {
        std::string t = in.text();
        mode.entry(t.c_str(), j == entries - 1);
      }
      mode.addTo(&creation);
    } else {
      std::string value = in.text();
      // Interval counts are bounded by memory alone; the large ones that
      // fit would only spend the fuzzer's time and memory.
      if (strcmp(name, "DEFAULT_NUM_EFFECT_EVENT_INTERVALS") == 0 &&
          strtol(value.c_str(), nullptr, 10) > 64) {
        continue;
      }
      if (!kavra_jni::applyParameter(name, value.c_str(), kavra, &creation)) {
        delete kavra;
        return 0;
      }
    }
  }

  // Counts and levels the network refuses by assertion, and nets too large
  // to cycle quickly, are not built.
  if (creation.numSensors <= 0 || creation.numSensors > 6 ||
      creation.numResponses < 0 || creation.numResponses > 6 ||
      creation.numNeeds <= 0 || creation.numNeeds > 3 ||
      kavra->MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL + 1 <
          kavra->MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL ||
      kavra->MAX_MEDIATOR_LEVEL > 6 || kavra->MAX_MEDIATORS > 60 ||
      kavra->DEFAULT_NUM_EFFECT_EVENT_INTERVALS > 8) {
    delete kavra;
    return 0;
  }
  if (!kavra_jni::buildNet(kavra, creation)) {
    if (kavra->numSensors != 0) abort();  // refused, yet built
    delete kavra;
    return 0;
  }

  int n = kavra->numSensors;
  std::vector<float> s(n);
  for (int i = 0; i < n; i++) s[i] = (in.byte() % 3) * 0.5f;
  int mode = kavra->sensorModes.empty() ? 0 : in.byte() % kavra->sensorModes.size();
  kavra->addGoal(0, s, mode, 0.5);
  if (kavra->numResponses > 0) {
    kavra->addGoal(kavra->numNeeds - 1, s, mode,
                   in.byte() % kavra->numResponses, 0.75);
  }
  for (int t = 0; t < 30; t++) {
    for (int i = 0; i < n; i++) s[i] = ((t + i + in.byte()) % 3) * 0.5f;
    kavra->setNeed(0, 1.0);
    int response = kavra->cycle(s);
    if (kavra->numResponses > 0 &&
        (response < 0 || response >= kavra->numResponses)) {
      abort();
    }
  }

  std::string bytes = WrittenBy([&](FILE* out) { kavra->save(out); });
  FILE* back = fmemopen(&bytes[0], bytes.size(), "rb");
  Kavra loaded;
  if (!loaded.load(back)) abort();
  fclose(back);
  delete kavra;
  return 0;
}
