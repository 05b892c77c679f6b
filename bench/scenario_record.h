// What a fixed run of a benchmark configuration leaves behind, in a form
// that can be recorded and compared: the responses digest and MD5 digests
// of the saved network file and of the text dump. Two builds that give the
// same record ran the same network.
#ifndef KAVRA_BENCH_SCENARIO_RECORD_H_
#define KAVRA_BENCH_SCENARIO_RECORD_H_

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "bench/sim_env.h"
#include "common/md5.h"
#include "common/tests/written_by.h"

namespace sim {

struct ScenarioRecord {
  uint64_t responses;  // Scenario::digest()
  std::string saved;   // MD5 of the network file, in hex
  std::string dumped;  // MD5 of print()'s text, in hex
};

// The MD5 digest of `bytes` in lower-case hex.
inline std::string md5Hex(const std::string& bytes) {
  MD5Context ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, reinterpret_cast<const unsigned char*>(bytes.data()),
            static_cast<unsigned int>(bytes.size()));
  unsigned char digest[16];
  MD5Final(digest, &ctx);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : digest) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex;
}

inline ScenarioRecord recordOf(Scenario& run) {
  ScenarioRecord r;
  r.responses = run.digest();
  r.saved = md5Hex(WrittenBy([&run](FILE* fp) { run.net().save(fp); }));
  r.dumped = md5Hex(WrittenBy([&run](FILE* fp) { run.net().print(fp); }));
  return r;
}

// Runs configuration `config` for `cycles` cycles and records it.
inline ScenarioRecord recordRun(int config, long cycles) {
  Scenario run(config);
  while (run.cycles() < cycles) run.step();
  return recordOf(run);
}

}  // namespace sim

#endif  // KAVRA_BENCH_SCENARIO_RECORD_H_
