// Shared pieces of the file benchmarks (network_file_bench,
// world_file_bench): a scratch folder in memory where there is one, whole
// files read and written with plain stdio, and the ratio of each
// benchmark's time to that of plain I/O of the same bytes.
#ifndef KAVRA_BENCH_FILE_BENCH_H_
#define KAVRA_BENCH_FILE_BENCH_H_

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/scenario_record.h"

namespace filebench {

// A path for a scratch file: in /dev/shm when it exists (no disk, so the
// figures are those of the encoding and of stdio), else in $TMPDIR or /tmp.
inline std::string scratchPath(const std::string& name) {
  struct stat st;
  std::string dir = "/dev/shm";
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    const char* tmp = getenv("TMPDIR");
    dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  }
  return dir + "/kavra_" + name + "_" + std::to_string(getpid());
}

// The whole content of a file; empty when it cannot be read.
inline std::string readWhole(const std::string& path) {
  std::string bytes;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return bytes;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), fp)) > 0) bytes.append(buf, n);
  fclose(fp);
  return bytes;
}

// The plain reference for writing: the bytes in one fwrite to a new file.
inline bool plainWrite(const std::string& path, const std::string& bytes) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (fp == nullptr) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
  return fclose(fp) == 0 && ok;
}

// The plain reference for reading: the file in one fread into `buf`
// (sized to the file).
inline bool plainRead(const std::string& path, std::string* buf) {
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == nullptr) return false;
  bool ok = fread(&(*buf)[0], 1, buf->size(), fp) == buf->size();
  return fclose(fp) == 0 && ok;
}

// Whether the command line asks for another output than the console table
// (--benchmark_format=csv or json); to be asked before
// benchmark::Initialize takes the flags out.
inline bool otherFormat(int argc, char** argv) {
  const std::string flag = "--benchmark_format=";
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    if (arg.compare(0, flag.size(), flag) == 0 && arg != flag + "console") return true;
  }
  return false;
}

// Runs the registered benchmarks. On the console table each (benchmark,
// plain reference) pair then gets a line "name: X times the time of
// plain"; any other format is printed alone.
inline void runWithRatios(bool otherFormat,
                          const std::vector<std::pair<std::string, std::string> >& pairs) {
  if (otherFormat) {
    benchmark::RunSpecifiedBenchmarks();
    return;
  }
  RatioReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  for (const auto& pair : pairs) {
    const double t = r.time(pair.first), p = r.time(pair.second);
    if (t > 0 && p > 0) {
      printf("%-26s %6.1f x the time of %s\n", pair.first.c_str(), t / p, pair.second.c_str());
    }
  }
}

}  // namespace filebench

#endif  // KAVRA_BENCH_FILE_BENCH_H_
