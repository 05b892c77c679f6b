// WrittenBy: everything a writer to a FILE* puts out, as a string.
//
// Tests, fuzz targets and benchmarks read what the network, its trees and
// the world write without touching the disk: `write(fp)` runs on a memory
// stream, and the bytes it wrote come back. A stream that cannot be made
// (no memory) ends the process.
#ifndef KAVRA_COMMON_TESTS_WRITTEN_BY_H_
#define KAVRA_COMMON_TESTS_WRITTEN_BY_H_

#include <stdio.h>
#include <stdlib.h>

#include <string>

template <typename Write>
std::string WrittenBy(Write write) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  if (fp == nullptr) abort();
  write(fp);
  fclose(fp);
  std::string bytes(buf, len);
  free(buf);
  return bytes;
}

#endif  // KAVRA_COMMON_TESTS_WRITTEN_BY_H_
