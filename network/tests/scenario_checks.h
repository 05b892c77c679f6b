// Checks on fixed runs of the benchmark configurations (bench/sim_env.h),
// shared by the tests of both editions.
//
// ExpectRecordedRuns: each run gives the responses, the network file and
// the dump recorded from an earlier build, so that a change that makes the
// network faster or tidier cannot make it behave otherwise unnoticed.
// (Record a run with bench/scenario_record.h when behaviour is meant to
// change.)
//
// ExpectDrivesAgree: at points along a run, the drive phase over the drive
// graph and on the records give every neuron the same motive to the bit.
#ifndef KAVRA_NETWORK_TESTS_SCENARIO_CHECKS_H_
#define KAVRA_NETWORK_TESTS_SCENARIO_CHECKS_H_

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "bench/scenario_record.h"

namespace scenario_checks {

struct RecordedRun {
  int config;
  long cycles;
  uint64_t responses;
  const char* saved;
  const char* dumped;
};

template <size_t N>
void ExpectRecordedRuns(const RecordedRun (&runs)[N]) {
  for (const RecordedRun& r : runs) {
    sim::ScenarioRecord got = sim::recordRun(r.config, r.cycles);
    SCOPED_TRACE(sim::Scenario::config(r.config).name);
    EXPECT_EQ(r.responses, got.responses);
    EXPECT_EQ(r.saved, got.saved);
    EXPECT_EQ(r.dumped, got.dumped);
  }
}

// Every neuron's motive as bits, with motiveValid, in list order.
inline std::vector<uint64_t> MotivesOf(Kavra& net) {
  std::vector<uint64_t> motives;
  net.forEachNeuron([&motives](Kavra::Neuron* n) {
    uint64_t bits;
    memcpy(&bits, &n->motive, sizeof bits);
    motives.push_back(bits);
    motives.push_back(n->motiveValid ? 1 : 0);
  });
  return motives;
}

// Runs configuration `config` for `cycles` cycles and compares the two
// drives after every `every` of them.
inline void ExpectDrivesAgree(int config, long cycles, long every) {
  sim::Scenario run(config);
  SCOPED_TRACE(sim::Scenario::config(config).name);
  while (run.cycles() < cycles) {
    run.step();
    if (run.cycles() % every != 0) continue;
    Kavra& net = run.net();
    net.drive();
    std::vector<uint64_t> byGraph = MotivesOf(net);
    net.driveByRecords();
    ASSERT_EQ(byGraph, MotivesOf(net)) << "after cycle " << run.cycles();
  }
}

}  // namespace scenario_checks

#endif  // KAVRA_NETWORK_TESTS_SCENARIO_CHECKS_H_
