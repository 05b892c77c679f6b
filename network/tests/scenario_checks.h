// Checks on fixed runs of the benchmark configurations (bench/sim_env.h),
// shared by the tests of both editions.
//
// ExpectRecordedRuns: each run gives the responses, the network file and
// the dump recorded from an earlier build, so that a change that makes the
// network faster or tidier cannot make it behave otherwise unnoticed.
// (Record a run with bench/scenario_record.h when behaviour is meant to
// change.)
//
// ExpectDrivesAgree: at points along a run, the library's drive phase and
// the records' drive (network/tests/records_drive.h) give every neuron the
// same motive to the bit, whichever way the library's walk takes (as it
// chooses, on the records, on its graph, on the threads).
// ExpectDrivesAgreeOnOperations: the same after every operation of random
// sequences (network/tests/operation_driver.h), the network now and then
// saved and loaded.
#ifndef KAVRA_NETWORK_TESTS_SCENARIO_CHECKS_H_
#define KAVRA_NETWORK_TESTS_SCENARIO_CHECKS_H_

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/scenario_record.h"
#include "network/tests/kavra_test_peer.h"
#include "network/tests/operation_driver.h"
#include "network/tests/records_drive.h"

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

// Drives `net` each way the library's walk can take and by the records:
// the motives must agree. `where` names the point of the run.
inline void ExpectDriveWaysAgree(Kavra& net, const std::string& where) {
  struct Way {
    const char* name;
    bool chosen;
    KavraTestPeer::DriveWay way;
  } ways[] = {
      {"as chosen", true, KavraTestPeer::kOnRecords},
      {"on the records", false, KavraTestPeer::kOnRecords},
      {"on the graph", false, KavraTestPeer::kOnGraph},
      {"on the threads", false, KavraTestPeer::kOnThreads},
  };
  records_drive::DriveByRecords(net);
  const std::vector<uint64_t> byRecords = MotivesOf(net);
  for (const Way& w : ways) {
    if (w.chosen) {
      net.drive();
    } else {
      KavraTestPeer::driveBy(net, w.way);
    }
    ASSERT_EQ(byRecords, MotivesOf(net)) << w.name << " " << where;
  }
}

// Runs configuration `config` for `cycles` cycles and compares the two
// drives after every `every` of them, and after every cycle from cycle
// `dense` on. Halfway the network is saved and loaded into itself, and runs
// on from the file.
inline void ExpectDrivesAgree(int config, long cycles, long every,
                              long dense = -1) {
  sim::Scenario run(config);
  SCOPED_TRACE(sim::Scenario::config(config).name);
  while (run.cycles() < cycles) {
    run.step();
    if (run.cycles() == cycles / 2) {
      std::string bytes;
      ASSERT_TRUE(SavedBytes(run.net(), &bytes));
      ASSERT_TRUE(LoadedBytes(run.net(), bytes));
    }
    if (run.cycles() % every != 0 && (dense < 0 || run.cycles() < dense)) {
      continue;
    }
    ExpectDriveWaysAgree(run.net(),
                         "after cycle " + std::to_string(run.cycles()));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Runs `sequences` random operation sequences of `steps` operations; after
// each operation the two drives must agree. Every tenth operation the
// network loads its own saved file, whose notify lists hold the file's
// order.
inline void ExpectDrivesAgreeOnOperations(uint32_t firstSeed, int sequences,
                                          int steps) {
  for (int sequence = 0; sequence < sequences; sequence++) {
    uint32_t seed = firstSeed + static_cast<uint32_t>(sequence);
    OperationDriver driver(seed);
    std::unique_ptr<Kavra> net = driver.NewNetwork();
    for (int step = 0; step < steps; step++) {
      driver.Step(*net);
      if (step % 10 == 9) {
        std::string bytes;
        ASSERT_TRUE(SavedBytes(*net, &bytes));
        ASSERT_TRUE(LoadedBytes(*net, bytes));
      }
      ExpectDriveWaysAgree(*net, "sequence " + std::to_string(seed) +
                                     " step " + std::to_string(step));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace scenario_checks

#endif  // KAVRA_NETWORK_TESTS_SCENARIO_CHECKS_H_
