// Fixed runs of two benchmark configurations must give the responses, the
// network file and the dump recorded from an earlier build: a change that
// makes the network faster or tidier must not make it behave otherwise.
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
    {0, 3000, 0xa5531d7b91774b4fULL, "5d3f2813926f14fe2e58008bc0242fac",
     "ed04884230cfeffe9288629939dc4d00"},
    {1, 1200, 0xac2dede7ee737259ULL, "6efdf0d0dd3434f49bf72f142f2a637f",
     "5d4d3d46547c8d47b9b379cc1a543171"},
    {2, 600, 0xdc30e3fe32dcad87ULL, "caa66207792fed64a9b3893d8d1d153e",
     "a8723348f0a494904c6ebc88121f0d86"},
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
