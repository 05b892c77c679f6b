// Time and allocations per network cycle once the mediator count has
// reached MAX_MEDIATORS. The argument is the number of warm-up cycles run
// before measuring: flat results across it show that a full network does
// not slow down or grow.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <new>
#include <vector>

#include "network/homeostat.h"
#include "network/kavra.h"

namespace {

long long allocations = 0;

}  // namespace

void* operator new(size_t size) {
  allocations++;
  void* p = malloc(size == 0 ? 1 : size);
  if (p == NULL) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }

namespace {

// Places 0..7 on a ring shown as one-hot sensors; response 1 moves on,
// response 2 at place 5 feeds the need.
class Ring {
 public:
  std::vector<float> sensors;
  int place = 0;
  Ring() : sensors(8, 0.0f) {}
  std::vector<float>& show() {
    for (size_t i = 0; i < sensors.size(); i++) sensors[i] = 0.0f;
    sensors[place] = 1.0f;
    return sensors;
  }
  void act(int response) {
    if (response == 1) place = (place + 1) % 8;
  }
};

void BM_CycleAtCapacity(benchmark::State& state) {
  Kavra k;
  k.RESPONSE_RANDOMNESS = 0.2;
  k.MAX_MEDIATORS = 200;
  k.initNet(8, 3, 1, 42);
  std::vector<float> goal(8, 0.0f);
  goal[5] = 1.0f;
  k.addGoal(0, goal, 0, 2, 0.9);
  k.setPeriodicNeed(0, 10, 1.0);
  Ring ring;
  for (int64_t i = 0; i < state.range(0); i++) ring.act(k.cycle(ring.show()));

  long long before = allocations;
  uint64_t firstId = k.nextNeuronId;
  for (auto _ : state) ring.act(k.cycle(ring.show()));
  state.counters["allocs/cycle"] = benchmark::Counter(
      static_cast<double>(allocations - before) / state.iterations());
  // Time per cycle follows how many mediators learning makes and prunes.
  state.counters["new/cycle"] = benchmark::Counter(
      static_cast<double>(k.nextNeuronId - firstId) / state.iterations());
  state.counters["mediators"] = static_cast<double>(k.mediators.size());
  state.counters["receptors"] = static_cast<double>(k.receptors.size());
}
BENCHMARK(BM_CycleAtCapacity)->Arg(2000)->Arg(8000)->Arg(32000);

void BM_SenseOnly(benchmark::State& state) {
  Kavra k(8, 3, 1, 42);
  Ring ring;
  for (int i = 0; i < 8; i++) {
    k.sensors = ring.show();
    k.sense();
    ring.act(1);
  }
  long long before = allocations;
  for (auto _ : state) {
    k.sensors = ring.show();
    k.sense();
    ring.act(1);
  }
  state.counters["allocs/cycle"] = benchmark::Counter(
      static_cast<double>(allocations - before) / state.iterations());
}
BENCHMARK(BM_SenseOnly);

}  // namespace

BENCHMARK_MAIN();
