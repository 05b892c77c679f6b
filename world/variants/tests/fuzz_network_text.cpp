// Arbitrary text as a network file of the world program's edition (format
// 8): loading must stay in bounds, and a network it accepts must save (the
// writer refuses nothing the reader takes), dump its graph and run cycles
// safely.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "network/kavra.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) return 0;
  Kavra k;
  const bool loaded = k.load(in);
  fclose(in);
  if (!loaded || k.numSensors > 64 || k.numResponses > 64) return 0;

  FILE* out = fopen("/dev/null", "w");
  if (out == nullptr) return 0;
  // Whatever loads can be saved again.
  if (!k.save(out)) abort();
  k.dumpNetworkGraph(nullptr, true, out);
  for (Kavra::Mediator* m : k.mediators) k.dumpNeuronGraph(m->id, true, out);
  fclose(out);

  std::vector<Kavra::SENSOR> sensors(k.numSensors, 0.5f);
  for (int t = 0; t < 3; t++) k.cycle(sensors);
  return 0;
}
