// Fuzzes the cycle: a network with parameters, sensor modes and goals
// taken from the input runs on sensor values from the input, with needs,
// overrides, memory clearing and resized interval rows between cycles, as
// the Java binding may do. Every cycle must answer a response the network
// has and keep its mediators within MAX_MEDIATORS.
#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "network/kavra.h"

namespace {

// Turns the input bytes into a network and a script of cycles for it. Input hands out one byte at
// a time and gives zeros once the bytes run out, so a short input still builds a full network.
// Parameters come first, then the interval tables and the layout, then modes and goals; what is
// left drives the loop of sensor values, an operation, a cycle and its checks. The network is
// local to the call, so one input leaves no net behind for the next.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size), pos_(0) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int upTo(int n) { return byte() % (n + 1); }              // 0..n
  double unit() { return byte() / 255.0; }                  // 0..1
  float sensor() { return static_cast<float>(byte() % 4) * 0.5f; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_;
};

// Aborts instead of using assert, so the checks also work in builds with NDEBUG.
void check(bool ok) {
  if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  Kavra net;
  net.MIN_ENABLEMENT = in.unit() * 0.2;
  net.INITIAL_ENABLEMENT = in.unit();
  net.DRIVE_ATTENUATION = in.unit();
  net.FIRING_STRENGTH_LEARNING_DAMPER = in.unit();
  net.RESPONSE_RANDOMNESS = in.upTo(3) == 0 ? in.unit() : 0.0;
  net.MAX_MEDIATORS = in.upTo(40);
  net.MAX_MEDIATOR_LEVEL = in.upTo(4);
  net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL = in.upTo(4);
  // At most one above the maximum just drawn: 2 there gives 0 to 3 here.
  net.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL =
      in.upTo(net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL + 1);
  net.DEFAULT_NUM_EFFECT_EVENT_INTERVALS = 1 + in.upTo(3);
  net.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL = 1 + in.upTo(3);
  net.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL = in.upTo(3);
  net.LEARN_RECEPTOR_GOAL_VALUE = in.byte() & 1;
  net.initEffectEventIntervals();
  net.initMaxLearningEffectEventIntervals();

  int numSensors = 1 + in.upTo(3);
  int numResponses = in.upTo(4);
  int numNeeds = 1 + in.upTo(2);
  net.initNet(numSensors, numResponses, numNeeds, in.byte());

  int modes = in.upTo(2);
  for (int m = 0; m < modes; m++) {
    std::vector<bool> mask(numSensors);
    for (int i = 0; i < numSensors; i++) mask[i] = (in.byte() & 1) != 0;
    net.addSensorMode(mask, static_cast<float>(in.upTo(2)) * 0.25f);
  }
  int goals = in.upTo(3);
  for (int g = 0; g < goals; g++) {
    std::vector<float> s(numSensors);
    for (int i = 0; i < numSensors; i++) s[i] = in.sensor();
    int need = in.upTo(numNeeds - 1);
    // With no modes, size() - 1 would wrap around, so index 0 is passed instead.
    int mode = in.upTo(net.sensorModes.empty() ? 0 : net.sensorModes.size() - 1);
    double value = in.unit() * 2.0 - 0.5;
    // Without responses, upTo(-1) would take a remainder by zero.
    if (numResponses > 0 && (in.byte() & 1)) {
      net.addGoal(need, s, mode, in.upTo(numResponses - 1), value);
    } else {
      net.addGoal(need, s, mode, value);
    }
  }

  std::vector<float> sensors(numSensors);
  // The bytes may run out inside a cycle: the sensors still to be read are then 0, and so is op,
  // which makes the operation setNeed(0, 0.0).
  for (int cycles = 0; !in.empty() && cycles < 400; cycles++) {
    for (int i = 0; i < numSensors; i++) sensors[i] = in.sensor();
    uint8_t op = in.byte();
    switch (op % 16) {
      case 0:
        net.setNeed(in.upTo(numNeeds - 1), in.unit());
        break;
      case 1:
        net.inflateNeed(in.upTo(numNeeds - 1));
        break;
      case 2:
        // The range includes numResponses itself, one past the last response.
        net.overrideResponseConditional(in.upTo(numResponses), in.unit() - 0.2);
        break;
      case 3:
        net.responseOverride = static_cast<int>(in.byte()) - 128;
        break;
      case 4:
        net.clearWorkingMemory();
        break;
      case 5:
        net.clearLongTermMemory();
        break;
      case 6: {
        // The binding may resize an interval row between cycles.
        int level = in.upTo(net.MAX_MEDIATOR_LEVEL);
        int count = in.upTo(4);
        // Both rows get the same count, 0 to 4, so that each interval keeps a weight. resize uses
        // the fill value just for added entries; those that stay keep theirs.
        net.effectEventIntervals[level].resize(count, 1 + in.upTo(5));
        net.effectEventIntervalWeights[level].resize(count, 1.0 / 4);
        break;
      }
      case 7:
        if (!net.mediators.empty()) {
          net.expireMediatorEnablings(net.mediators.back());
        }
        break;
      case 8:
        net.expireResponseEnablings(in.upTo(numResponses));
        break;
      default:
        break;
    }
    int r = net.cycle(sensors);
    check(numResponses == 0 ? r == 0 : (r >= 0 && r < numResponses));
    check((int)net.mediators.size() <= net.MAX_MEDIATORS);
    for (int i = 0; i < numResponses; i++) {
      check(!isnan(net.responsePotentials[i]));
    }
    for (size_t i = 0; i < net.motors.size(); i++) {
      // A NaN fails both comparisons, so it is caught here too.
      check(net.motors[i]->motive >= -1.0 && net.motors[i]->motive <= 1.0);
    }
  }
  return 0;
}
