// Fuzzes Kavra::load with raw bytes, or with the file of a network that has
// learned, changed at chosen bytes and cut short. A load must either be
// refused and leave the network as it was, or give a network that runs,
// saves and prints.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "common/tests/written_by.h"
#include "network/kavra.h"

namespace {

std::string SaveBytes(Kavra& net) {
  return WrittenBy([&](FILE* fp) { net.save(fp); });
}

// Sensors of step t of a small repeating world.
std::vector<float>& Sensors(int numSensors, int t) {
  static std::vector<float> sensors;
  sensors.assign(numSensors, 0.0f);
  sensors[(t * 7 / 3) % numSensors] = 1.0f;
  if (numSensors > 1) sensors[t % 2] += 0.5f;
  return sensors;
}

// A network with two sensor modes, goals, mediators, enablings and
// learning events in its file.
const std::string& LearnedFile() {
  static const std::string bytes = [] {
    Kavra net(3, 3, 2, 7);
    net.MAX_MEDIATORS = 40;
    net.RESPONSE_RANDOMNESS = 0.3;
    std::vector<bool> all(3, true);
    std::vector<bool> first = {true, false, false};
    net.addSensorMode(all);
    net.addSensorMode(first);
    std::vector<float> food = {0.0f, 0.0f, 1.0f};
    net.addGoal(0, food, 0, 1, 0.7);
    net.addGoal(1, food, 1, 0.4);
    for (int t = 0; t < 300; t++) {
      if (t % 30 == 0) net.setNeed(t % 60 == 0 ? 0 : 1, 1.0);
      net.cycle(Sensors(3, t));
    }
    return SaveBytes(net);
  }();
  return bytes;
}

// Even first byte: edits of the learned file, five bytes each (a 32-bit
// offset and a value to exclusive-or there), then a cut of up to 255 bytes
// from the end. Odd first byte: the bytes after it, as they are.
std::string FileOf(const uint8_t* data, size_t size) {
  if (size == 0 || data[0] % 2 == 1) {
    return size == 0 ? std::string() : std::string(data + 1, data + size);
  }
  std::string file = LearnedFile();
  size_t i = 1;
  for (; i + 5 <= size; i += 5) {
    uint32_t offset;
    memcpy(&offset, data + i, sizeof(offset));
    file[offset % file.size()] ^= static_cast<char>(data[i + 4]);
  }
  if (i < size)
    file.resize(file.size() - std::min<size_t>(data[i], file.size()));
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = FileOf(data, size);
  FILE* fp = file.empty() ? tmpfile() : fmemopen(&file[0], file.size(), "rb");
  if (fp == NULL) return 0;

  Kavra net(3, 3, 2, 7);
  const std::string before = SaveBytes(net);
  bool loaded = net.load(fp);
  fclose(fp);
  if (!loaded) {
    // A refused file leaves the network untouched.
    if (SaveBytes(net) != before) abort();
    return 0;
  }
  // Whatever loads can be saved again.
  bool saved = false;
  WrittenBy([&](FILE* out) { saved = net.save(out); });
  if (!saved) abort();
  for (int t = 0; t < 4; t++) {
    if (t == 2) net.setNeed(0, 1.0);
    net.cycle(Sensors(net.numSensors, t));
  }
  SaveBytes(net);
  WrittenBy([&](FILE* out) { net.printBrief(out); });
  return 0;
}
