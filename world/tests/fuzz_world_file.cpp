// World files, whole or as damaged copies of a real one.
//
// The first input byte picks the mode: even, the rest of the input is the
// file; odd, the file is a fresh world's own (one creature, one mushroom,
// one pool), cut at the length the next two bytes give, with each further
// group of three bytes writing one byte (at a position the first two give).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "world/objects/jozz.h"
#include "world/simulation/world_setup.h"
#include "world/tests/batch_options.h"

namespace {

const std::string& freshWorldFile() {
  static const std::string text = [] {
    World w(batchOptions(1, 1, 1, 3));
    std::string error;
    std::string saved;
    if (!initWorld(w, &error)) return saved;
    const char* path = "/tmp/fuzz_world_file_seed.world";
    if (saveWorld(w, path)) {
      FILE* fp = fopen(path, "rb");
      char buf[4096];
      size_t n;
      while (fp != nullptr && (n = fread(buf, 1, sizeof buf, fp)) > 0) saved.append(buf, n);
      if (fp != nullptr) fclose(fp);
    }
    remove(path);
    return saved;
  }();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string file;
  if (data[0] % 2 == 0) {
    file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    file = freshWorldFile();
    if (file.empty()) return 0;
    size_t at = 1;
    if (size >= 3) {
      file.resize((data[1] | (data[2] << 8)) * file.size() / 65535);
      at = 3;
    }
    for (; at + 3 <= size && !file.empty(); at += 3) {
      const size_t pos = (data[at] | (data[at + 1] << 8)) * (file.size() - 1) / 65535;
      file[pos] = static_cast<char>(data[at + 2]);
    }
  }
  FILE* fp = fmemopen(const_cast<char*>(file.data()), file.size(), "r");
  if (file.empty()) fp = fopen("/dev/null", "r");
  if (fp == nullptr) return 0;
  World w(batchOptions(0, 0, 0, 0));
  w.loadFile = "fuzzed.world";
  std::string error;
  if (initWorldFrom(w, fp, &error)) {
    // A loaded world must save again, and run.
    if (!saveWorld(w, "/dev/null")) abort();
    w.cycles = 3;
    runWorld(w);
  }
  fclose(fp);
  if (Jozz::nextId > 1000000) Jozz::nextId = 0;
  return 0;
}
