// Saving and loading network files, beside plain I/O of the same bytes.
//
// Built for both editions from this one source: network_file_bench (5.2,
// binary files of format 10) and network_file_bench50 (5.0, text files of
// format 8). Two networks of the pattern stream (64 sensors, 8 responses,
// 2 needs), made untimed at start-up:
//   wide64_200    5,000 cycles with MAX_MEDIATORS 200
//   wide64_10000  100 cycles with MAX_MEDIATORS 10,000
// For each, Save writes the network through its stream form into a scratch
// file (in /dev/shm where there is one) and Load reads that file into a
// fresh network, every check included (the network is taken down untimed);
// PlainWrite and PlainRead move the same bytes with one fwrite or fread. Bytes per second are
// reported, and at the end how many times plain I/O each one takes. At
// start each network's file size, counts and the MD5 of its file are
// printed, so that two builds can be seen to write the same bytes.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/file_bench.h"
#include "bench/sim_env.h"
#include "network/kavra.h"

namespace {

struct Learned {
  const char* name;
  int maxMediators;
  int cycles;
  std::unique_ptr<Kavra> net;
  std::string path;   // the saved file
  std::string bytes;  // its content
};

std::vector<Learned>& networks() {
  static std::vector<Learned> all;
  return all;
}

bool saveTo(Kavra& net, const std::string& path) {
  FILE* fp = fopen(path.c_str(), edition::kRecordWriteMode);
  if (fp == nullptr) return false;
  bool ok = net.save(fp);
  return fclose(fp) == 0 && ok;
}

void learn(Learned& l) {
  sim::PatternStream stream(64, 7);
  l.net.reset(new Kavra(64, sim::PatternStream::NUM_RESPONSES,
                        sim::PatternStream::NUM_NEEDS, 3));
  l.net->MAX_MEDIATORS = l.maxMediators;
  stream.setUp(*l.net);
  for (int t = 0; t < l.cycles; t++) stream.act(*l.net, l.net->cycle(stream.sense()));
  l.path = filebench::scratchPath(std::string("network_") + l.name);
  if (!saveTo(*l.net, l.path)) abort();
  l.bytes = filebench::readWhole(l.path);
  printf("%s: %zu bytes, %zu mediators, %zu receptors, md5 %s\n", l.name, l.bytes.size(),
         l.net->mediators.size(), l.net->receptors.size(), sim::md5Hex(l.bytes).c_str());
}

void report(benchmark::State& state, const Learned& l) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * l.bytes.size()));
}

void save(benchmark::State& state, Learned* l) {
  for (auto _ : state) {
    if (!saveTo(*l->net, l->path)) state.SkipWithError("save failed");
  }
  report(state, *l);
}

void plainWrite(benchmark::State& state, Learned* l) {
  for (auto _ : state) {
    if (!filebench::plainWrite(l->path, l->bytes)) state.SkipWithError("write failed");
  }
  report(state, *l);
}

// Each load goes into a fresh network, which is taken down untimed.
void load(benchmark::State& state, Learned* l) {
  for (auto _ : state) {
    std::unique_ptr<Kavra> target(new Kavra());
    FILE* fp = fopen(l->path.c_str(), edition::kRecordReadMode);
    if (fp == nullptr || !target->load(fp)) state.SkipWithError("load failed");
    if (fp != nullptr) fclose(fp);
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  report(state, *l);
}

void plainRead(benchmark::State& state, Learned* l) {
  std::string buf(l->bytes.size(), '\0');
  for (auto _ : state) {
    if (!filebench::plainRead(l->path, &buf)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buf.data());
  }
  report(state, *l);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  networks().push_back({"wide64_200", 200, 5000, nullptr, "", ""});
  networks().push_back({"wide64_10000", 10000, 100, nullptr, "", ""});
  printf("network files of format %d\n", edition::kNetworkFileFormat);
  for (Learned& l : networks()) {
    learn(l);
    const std::string n = l.name;
    benchmark::RegisterBenchmark(("Save/" + n).c_str(), save, &l)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainWrite/" + n).c_str(), plainWrite, &l)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Load/" + n).c_str(), load, &l)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainRead/" + n).c_str(), plainRead, &l)
        ->Unit(benchmark::kMillisecond);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (Learned& l : networks()) {
    const std::string n = l.name;
    filebench::printRatio(reporter, "Save/" + n, "PlainWrite/" + n);
    filebench::printRatio(reporter, "Load/" + n, "PlainRead/" + n);
    unlink(l.path.c_str());
  }
  benchmark::Shutdown();
  return 0;
}
