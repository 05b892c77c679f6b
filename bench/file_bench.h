// Shared pieces of the file benchmarks (network_file_bench,
// world_file_bench): a scratch folder in memory where there is one, whole
// files read and written with plain stdio, the MD5 of a file, and the ratio
// of a benchmark's time to that of plain I/O of the same bytes.
#ifndef KAVRA_BENCH_FILE_BENCH_H_
#define KAVRA_BENCH_FILE_BENCH_H_

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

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

// Prints "name: X times the time of plain" for each pair that ran.
inline void printRatio(const RatioReporter& r, const std::string& name,
                       const std::string& plain) {
  const double t = r.time(name), p = r.time(plain);
  if (t > 0 && p > 0) printf("%-36s %6.1f x the time of %s\n", name.c_str(), t / p, plain.c_str());
}

}  // namespace filebench

#endif  // KAVRA_BENCH_FILE_BENCH_H_
