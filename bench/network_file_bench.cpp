// Time to save and to load the network file of networks that have learned.
//
// The network is a wide one (64 sensors, 8 responses, 2 needs) fed by the
// varied pattern stream for 5,000 cycles, untimed, with the default
// MAX_MEDIATORS of 200. The benchmarks then save it to memory and load that
// file into one network again and again; they report the file size, the
// neuron counts and the bytes per second.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "bench/sim_env.h"
#include "common/tests/written_by.h"
#include "network/kavra.h"

namespace {

struct Learned {
  std::unique_ptr<Kavra> net;
  std::string file;
};

std::string SaveToMemory(Kavra& net) {
  bool ok = false;
  std::string bytes = WrittenBy([&](FILE* fp) { ok = net.save(fp); });
  if (!ok) abort();
  return bytes;
}

// The learned network, built on first use.
Learned& LearnedNetwork() {
  static Learned l;
  if (l.net == nullptr) {
    sim::PatternStream stream(64, 7);
    l.net.reset(new Kavra(64, sim::PatternStream::NUM_RESPONSES,
                          sim::PatternStream::NUM_NEEDS, 3));
    stream.setUp(*l.net);
    for (int t = 0; t < 5000; t++)
      stream.act(*l.net, l.net->cycle(stream.sense()));
    l.file = SaveToMemory(*l.net);
  }
  return l;
}

void Report(benchmark::State& state, const Learned& l) {
  state.counters["file_bytes"] = static_cast<double>(l.file.size());
  state.counters["receptors"] = static_cast<double>(l.net->receptors.size());
  state.counters["mediators"] = static_cast<double>(l.net->mediators.size());
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * l.file.size()));
}

void BM_Save(benchmark::State& state) {
  Learned& l = LearnedNetwork();
  for (auto _ : state) benchmark::DoNotOptimize(SaveToMemory(*l.net));
  Report(state, l);
}

void BM_Load(benchmark::State& state) {
  Learned& l = LearnedNetwork();
  Kavra target;
  for (auto _ : state) {
    FILE* fp = fmemopen(&l.file[0], l.file.size(), "rb");
    if (!target.load(fp)) abort();
    fclose(fp);
  }
  Report(state, l);
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
