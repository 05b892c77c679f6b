// Baseline JPEG decoding: 2048 x 2048 pictures at quality 90 with 4:2:0 and
// 4:4:4 sampling, decoded from memory by the toolkit's decoder and, in the
// same run, by `djpeg -nosmooth -dct float` on the same files (a process per
// decode, writing to /dev/null; the time of a 1 x 1 file is its start-up).
// Target: within 2x of djpeg. Needs ImageMagick's convert and cjpeg to make
// the files, djpeg for the comparison.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "benchmark/benchmark.h"
#include "gui/image.h"
#include "gui/logger.h"
#include "gui/tests/image_tools.h"

namespace {

// One test picture in two forms: the path is handed to the djpeg process, while the bytes are what
// the in-process decoder reads, so its timing includes no file access.
struct File {
  std::string path;
  std::vector<unsigned char> bytes;
  int mcus;
};
// Keyed by kind ("420", "444", "1x1"). It must be filled before the benchmarks run, since a lookup
// with operator[] on an absent kind would insert an empty entry.
std::map<std::string, File> files;

bool run(const std::string& command) { return system(command.c_str()) == 0; }

bool makeFiles(const std::string& dir) {
  std::string src = dir + "/plasma.ppm", tiny = dir + "/tiny.ppm";
  // The fixed seed keeps the picture repeatable between runs.
  if (!run("convert -size 2048x2048 -seed 7 plasma:fractal " + src + " && convert -size 1x1 "
           "xc:gray " + tiny))
    return false;
  // An MCU covers 16 x 16 pixels with 2x2 sampling, so 2048 / 16 = 128 per side; with 1x1 sampling
  // it covers 8 x 8, giving 256 per side.
  const struct {
    const char* name;
    const char* options;
    const std::string& source;
    int mcus;
  } kinds[] = {{"420", "-quality 90 -sample 2x2", src, 128 * 128},
               {"444", "-quality 90 -sample 1x1", src, 256 * 256},
               {"1x1", "-quality 90", tiny, 1}};
  for (const auto& k : kinds) {
    File f;
    f.path = dir + "/" + k.name + ".jpg";
    if (!run(std::string("cjpeg ") + k.options + " -outfile " + f.path + " " + k.source)) return false;
    f.bytes = imagetest::readBytes(f.path);
    f.mcus = k.mcus;
    files[k.name] = f;
  }
  return true;
}

// A fresh Image in every iteration keeps its construction and destruction inside the measured
// time.
void BM_Decoder(benchmark::State& state, const char* kind) {
  const File& f = files[kind];
  for (auto _ : state) {
    Image image;
    if (!image.loadJPEGFromMemory(f.bytes.data(), f.bytes.size())) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.getData());
  }
  state.counters["MCUs/s"] =
      benchmark::Counter(double(f.mcus) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Each iteration waits for a shell command, so the work happens in child processes; wall-clock
// time is needed because this process's CPU time would leave it out.
void BM_Djpeg(benchmark::State& state, const char* kind) {
  const std::string command = "djpeg -nosmooth -dct float -outfile /dev/null " + files[kind].path;
  for (auto _ : state)
    if (!run(command)) state.SkipWithError("djpeg failed");
  state.counters["MCUs/s"] = benchmark::Counter(double(files[kind].mcus) * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Logger::logPath = "/dev/null";
  // mkdtemp overwrites the X's in place, so this has to be a writable array.
  char tmpl[] = "/tmp/kavra_jpeg_bench_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  if (!makeFiles(dir)) {
    fprintf(stderr, "could not make the files: needs ImageMagick's convert and cjpeg\n");
    return 1;
  }
  for (const char* kind : {"420", "444"}) {
    benchmark::RegisterBenchmark((std::string("BM_Decoder/") + kind).c_str(), BM_Decoder, kind)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((std::string("BM_Djpeg/") + kind).c_str(), BM_Djpeg, kind)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RegisterBenchmark("BM_Djpeg/1x1", BM_Djpeg, "1x1")->Unit(benchmark::kMillisecond)->UseRealTime();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // UseRealTime appends "/real_time" to the registered names, so lookups need that suffix.
  double startup = reporter.time("BM_Djpeg/1x1/real_time");
  for (const char* kind : {"420", "444"}) {
    double ours = reporter.time(std::string("BM_Decoder/") + kind + "/real_time");
    double theirs = reporter.time(std::string("BM_Djpeg/") + kind + "/real_time");
    // With 30 ms for the decoder, 25 ms for djpeg and 5 ms of start-up, this prints 1.20 and 1.50.
    // The second figure is 0.00 when djpeg's time does not exceed its start-up.
    if (ours > 0 && theirs > 0)
      printf("%s: decoder / djpeg %.2f (target at most 2); without djpeg's start-up %.2f\n", kind,
             ours / theirs, theirs > startup ? ours / (theirs - startup) : 0.0);
  }
  run("rm -rf " + dir);
  return 0;
}
