// Fuzzes Homeostat::load: the record is either refused, leaving the
// homeostat as it was, or loaded with goals that name receptors, modes and
// motors of the network, so that the goal checks that follow are safe.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "common/tests/written_by.h"
#include "network/homeostat.h"
#include "network/kavra.h"

namespace {

std::string SaveBytes(Homeostat& h) {
  return WrittenBy([&](FILE* fp) { h.save(fp); });
}

// A net of 3 sensors, 4 responses and 2 needs with two modes and goals.
Kavra* MakeNet() {
  Kavra* k = new Kavra(3, 4, 2, 17);
  std::vector<bool> all(3, true), first = {true, false, false};
  k->addSensorMode(all);
  k->addSensorMode(first);
  std::vector<float> a = {1, 0, 0}, b = {0, 1, 1};
  k->addGoal(0, a, 0, 2, 0.5);
  k->addGoal(0, b, 1, 0.25);
  k->addGoal(1, b, 0, 3, 0.75);
  k->setPeriodicNeed(0, 3, 0.5);
  return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Kavra* net = MakeNet();
  static std::string seed = SaveBytes(*net->homeostats[0]);

  // Half the inputs edit the record of a real homeostat, so that the
  // loader's later checks are reached; the rest are raw bytes.
  std::string bytes;
  if (size > 0 && (data[0] & 1)) {
    bytes = seed;
    for (size_t i = 1; i + 1 < size; i += 2) {
      bytes[data[i] % bytes.size()] = static_cast<char>(data[i + 1]);
    }
    if (size > 2 && (data[1] & 0x80)) bytes.resize(data[size - 1] % (bytes.size() + 1));
  } else {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }

  Homeostat& h = *net->homeostats[0];
  std::string before = SaveBytes(h);
  FILE* fp = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (fp == NULL) {
    fp = tmpfile();  // fmemopen refuses an empty buffer
    if (fp == NULL) return 0;
  }
  bool loaded = h.load(fp);
  fclose(fp);

  if (!loaded) {
    if (SaveBytes(h) != before) abort();
    return 0;
  }
  // The need values are taken as they stand (nothing indexes by them); a
  // goal's motor, where it has one, is the motor of its response.
  for (const Homeostat::Goal& g : h.goals) {
    if (g.receptor == NULL || net->findByID(g.receptor->id) != g.receptor) abort();
    if (!net->isSensorMode(g.sensorMode)) abort();
    if ((int)g.sensors.size() != net->numSensors) abort();
    if (g.motor != NULL && g.motor != net->findMotorByResponse(g.response)) abort();
  }
  // The checks of a cycle run on what was loaded.
  h.sensorsUpdate();
  net->response = 2;
  h.responseUpdate();
  // Put the homeostat back for the next input.
  FILE* back = fmemopen(const_cast<char*>(seed.data()), seed.size(), "rb");
  if (back == NULL || !h.load(back)) abort();
  fclose(back);
  return 0;
}
