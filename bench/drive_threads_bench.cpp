// The drive phase of large networks on the threads of the process's pool.
//
//   drive_threads_bench [--cache=DIR] [--repeat=N] CONFIG[:CYCLES] ...
//
// CONFIG is a configuration of bench/sim_env.h: 2 wide64/1000, 3
// wide64/5000, 5 wide64/10000 (edition 5.2). Its network is grown from the
// configuration's run for CYCLES cycles (by default 1,500, 4,000 and
// 10,000, where each holds its MAX_MEDIATORS), or loaded from the network
// file an earlier run left in the cache folder (DIR, default the working
// folder; drive-CONFIG-CYCLES.net). A file keeps no effective enablements,
// so the network's enable phase runs once to make them; every need is set
// to 1 (every goal seeds), one
// drive phase runs untimed, and N (default 20) drive phases are timed by the
// wall clock. The line gives the mediators, the pool's threads (set them
// with KAVRA_THREADS), the smallest and the median time of a phase, and a
// digest of every neuron's motive, the same on any number of threads.
// bench/drive_threads.sh runs it for several thread counts side by side.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/sim_env.h"
#include "network/kavra.h"
#include "network/worker_pool.h"

namespace {

long defaultCycles(int config) {
  switch (config) {
    case 2: return 1500;
    case 3: return 4000;
    case 5: return 10000;
    default: return 1000;
  }
}

// FNV-1a over every neuron's motive bits, in the network's order.
uint64_t motivesDigest(Kavra& net) {
  uint64_t h = 0xcbf29ce484222325ULL;
  net.forEachNeuron([&h](Kavra::Neuron* n) {
    uint64_t bits;
    memcpy(&bits, &n->motive, sizeof bits);
    for (int i = 0; i < 8; i++) {
      h = (h ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001B3ULL;
    }
  });
  return h;
}

int bench(int config, long cycles, const std::string& cache, int repeat) {
  if (config < 0 || config >= sim::Scenario::kCount || cycles < 0) {
    fprintf(stderr, "no configuration %d\n", config);
    return 2;
  }
  const std::string file = cache + "/drive-" + std::to_string(config) + "-" +
                           std::to_string(cycles) + ".net";
  sim::Scenario run(config);
  Kavra& net = run.net();
  if (!net.load(file.c_str())) {
    fprintf(stderr, "growing %s/%d for %ld cycles into %s\n",
            sim::Scenario::config(config).name,
            sim::Scenario::config(config).maxMediators, cycles, file.c_str());
    while (run.cycles() < cycles) run.step();
    if (!net.save(file.c_str())) {
      fprintf(stderr, "cannot save %s\n", file.c_str());
    }
    if (!net.load(file.c_str())) return 1;  // the same state either way
  }
  net.enable();  // the effective enablements, which no file keeps
  for (int need = 0; need < net.numNeeds; need++) net.setNeed(need, 1.0);
  net.drive();

  std::vector<double> ms;
  for (int i = 0; i < repeat; i++) {
    auto t0 = std::chrono::steady_clock::now();
    net.drive();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  printf("%s/%d mediators %zu threads %d drive best %.3f ms median %.3f ms "
         "motives %016llx\n",
         sim::Scenario::config(config).name,
         sim::Scenario::config(config).maxMediators, net.mediators.size(),
         WorkerPool::instance().threads(), ms.front(), ms[ms.size() / 2],
         static_cast<unsigned long long>(motivesDigest(net)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cache = ".";
  int repeat = 20;
  std::vector<std::string> runs;
  for (int i = 1; i < argc; i++) {
    if (strncmp(argv[i], "--cache=", 8) == 0) {
      cache = argv[i] + 8;
    } else if (strncmp(argv[i], "--repeat=", 9) == 0) {
      repeat = std::max(1, atoi(argv[i] + 9));
    } else {
      runs.push_back(argv[i]);
    }
  }
  if (runs.empty()) {
    fprintf(stderr,
            "usage: %s [--cache=DIR] [--repeat=N] CONFIG[:CYCLES] ...\n",
            argv[0]);
    return 2;
  }
  for (const std::string& r : runs) {
    int config = atoi(r.c_str());
    size_t colon = r.find(':');
    long cycles = colon == std::string::npos ? defaultCycles(config)
                                             : atol(r.c_str() + colon + 1);
    int status = bench(config, cycles, cache, repeat);
    if (status != 0) return status;
  }
  return 0;
}
