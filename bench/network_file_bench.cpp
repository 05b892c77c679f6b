// Saving and loading network files, beside plain I/O of the same bytes.
//
// Built for both editions from this one source: network_file_bench (5.2,
// binary files of format 10) and network_file_bench50 (5.0, text files of
// format 8). Two networks of the pattern stream (64 sensors, 8 responses,
// 2 needs), made untimed at start-up:
//   wide64_200    5,000 cycles with MAX_MEDIATORS 200
//   wide64_10000  100 cycles with MAX_MEDIATORS 10,000
// The files go through memory streams (fmemopen over a buffer made once),
// as an open stream is what the stream forms take from their callers, so
// that what is timed is the network's reading and writing and the stream's,
// not a file system's. Save writes the network through its stream form;
// Load reads the file into a fresh network, every check included (the
// network is taken down untimed); PlainWrite and PlainRead move the same
// bytes through the same kind of stream with one fwrite or fread. Bytes per
// second are reported, and at the end how many times plain I/O each one
// takes. At start each network's file size, counts and the MD5 of its file
// are printed, so that two builds can be seen to write the same bytes.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/file_bench.h"
#include "bench/sim_env.h"
#include "common/tests/written_by.h"
#include "network/kavra.h"

namespace {

struct Learned {
  const char* name;
  int maxMediators;
  int cycles;
  std::unique_ptr<Kavra> net;
  std::string bytes;  // the network's file
};

std::vector<Learned>& networks() {
  static std::vector<Learned> all;
  return all;
}

// A stream writing into `buf` from its start.
FILE* writingTo(std::string& buf) { return fmemopen(&buf[0], buf.size(), "w"); }
// A stream reading the bytes of `file`.
FILE* readingFrom(std::string& file) { return fmemopen(&file[0], file.size(), "r"); }

void learn(Learned& l) {
  sim::PatternStream stream(64, 7);
  l.net.reset(new Kavra(64, sim::PatternStream::NUM_RESPONSES,
                        sim::PatternStream::NUM_NEEDS, 3));
  l.net->MAX_MEDIATORS = l.maxMediators;
  stream.setUp(*l.net);
  for (int t = 0; t < l.cycles; t++) stream.act(*l.net, l.net->cycle(stream.sense()));
  bool saved = false;
  l.bytes = WrittenBy([&](FILE* fp) { saved = l.net->save(fp); });
  if (!saved) abort();
  printf("%s: %zu bytes, %zu mediators, %zu receptors, md5 %s\n", l.name, l.bytes.size(),
         l.net->mediators.size(), l.net->receptors.size(), sim::md5Hex(l.bytes).c_str());
}

void report(benchmark::State& state, const Learned& l) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * l.bytes.size()));
}

void save(benchmark::State& state, Learned* l) {
  std::string buf(l->bytes.size() + 4096, '\0');
  for (auto _ : state) {
    FILE* fp = writingTo(buf);
    if (fp == nullptr || !l->net->save(fp)) state.SkipWithError("save failed");
    if (fp != nullptr) fclose(fp);
  }
  report(state, *l);
}

void plainWrite(benchmark::State& state, Learned* l) {
  std::string buf(l->bytes.size() + 4096, '\0');
  for (auto _ : state) {
    FILE* fp = writingTo(buf);
    if (fp == nullptr || fwrite(l->bytes.data(), 1, l->bytes.size(), fp) != l->bytes.size())
      state.SkipWithError("write failed");
    if (fp != nullptr) fclose(fp);
  }
  report(state, *l);
}

// Each load goes into a fresh network, which is taken down untimed.
void load(benchmark::State& state, Learned* l) {
  for (auto _ : state) {
    std::unique_ptr<Kavra> target(new Kavra());
    FILE* fp = readingFrom(l->bytes);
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
    FILE* fp = readingFrom(l->bytes);
    if (fp == nullptr || fread(&buf[0], 1, buf.size(), fp) != buf.size())
      state.SkipWithError("read failed");
    if (fp != nullptr) fclose(fp);
    benchmark::DoNotOptimize(buf.data());
  }
  report(state, *l);
}

}  // namespace

int main(int argc, char** argv) {
  const bool otherFormat = filebench::otherFormat(argc, argv);
  benchmark::Initialize(&argc, argv);
  networks().push_back({"wide64_200", 200, 5000, nullptr, ""});
  networks().push_back({"wide64_10000", 10000, 100, nullptr, ""});
  printf("network files of format %d\n", edition::kNetworkFileFormat);
  std::vector<std::pair<std::string, std::string> > pairs;
  for (Learned& l : networks()) {
    learn(l);
    const std::string n = l.name;
    benchmark::RegisterBenchmark(("Save/" + n).c_str(), save, &l)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainWrite/" + n).c_str(), plainWrite, &l)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Load/" + n).c_str(), load, &l)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainRead/" + n).c_str(), plainRead, &l)
        ->Unit(benchmark::kMillisecond);
    pairs.push_back({"Save/" + n, "PlainWrite/" + n});
    pairs.push_back({"Load/" + n, "PlainRead/" + n});
  }
  filebench::runWithRatios(otherFormat, pairs);
  benchmark::Shutdown();
  return 0;
}
