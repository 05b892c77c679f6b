// Fixed runs of two benchmark configurations in the world program's edition
// must give the responses, the text network file and the dump recorded from
// an earlier build: a change that makes the network faster or tidier must
// not make it behave otherwise.
// (Record a run with bench/scenario_record.h when behaviour is meant to
// change.)
#include <gtest/gtest.h>

#include "bench/scenario_record.h"

namespace {

struct Recorded {
  int config;
  long cycles;
  uint64_t responses;
  const char* saved;
  const char* dumped;
};

const Recorded kRecorded[] = {
    {0, 3000, 0xd3309501a0d71e23ULL, "929b81b97c05a9ddacf3082956287cb2",
     "8fecbfcbc89dcf9efc88c4c27a6b07ee"},
    {1, 1200, 0x93baea8398b6653eULL, "4be5eb72b00852db3cd6d8c2d7336c0d",
     "f95877bfc3170d4a4f0d0a75843d6746"},
    {2, 600, 0x89b011a5747c4ceeULL, "4e948fc1ace61508bf3e8ec2a4c06182",
     "e2cd7d6b9e5f3132f55fee7dfcf31341"},
};

TEST(RecordedRunTest, RunsGiveTheRecordedResponsesFileAndDump) {
  for (const Recorded& r : kRecorded) {
    sim::ScenarioRecord got = sim::recordRun(r.config, r.cycles);
    SCOPED_TRACE(sim::Scenario::config(r.config).name);
    EXPECT_EQ(r.responses, got.responses);
    EXPECT_EQ(r.saved, got.saved);
    EXPECT_EQ(r.dumped, got.dumped);
  }
}

}  // namespace
