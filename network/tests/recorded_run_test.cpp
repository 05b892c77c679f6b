// Fixed runs of the benchmark configurations: the responses, the network
// file and the dump recorded from an earlier build, and the drive graph
// against the records' drive.
#include "network/tests/scenario_checks.h"

namespace {

using scenario_checks::RecordedRun;

const RecordedRun kRecorded[] = {
    {0, 3000, 0xa5531d7b91774b4fULL, "5d3f2813926f14fe2e58008bc0242fac",
     "ed04884230cfeffe9288629939dc4d00"},
    {1, 1200, 0xac2dede7ee737259ULL, "6efdf0d0dd3434f49bf72f142f2a637f",
     "5d4d3d46547c8d47b9b379cc1a543171"},
    {2, 600, 0xdc30e3fe32dcad87ULL, "caa66207792fed64a9b3893d8d1d153e",
     "a8723348f0a494904c6ebc88121f0d86"},
};

TEST(RecordedRunTest, RunsGiveTheRecordedResponsesFileAndDump) {
  scenario_checks::ExpectRecordedRuns(kRecorded);
}

TEST(RecordedRunTest, TheDriveGivesTheRecordsMotives) {
  scenario_checks::ExpectDrivesAgree(0, 2000, 250);
  scenario_checks::ExpectDrivesAgree(1, 800, 100);
  scenario_checks::ExpectDrivesAgree(2, 600, 100);
}

// Every cycle of a stretch in which the network prunes and learns.
TEST(RecordedRunTest, TheDriveGivesTheRecordsMotivesEveryCycle) {
  scenario_checks::ExpectDrivesAgree(0, 400, 400, 340);
  scenario_checks::ExpectDrivesAgree(2, 560, 560, 520);
}

TEST(RecordedRunTest, TheDriveGivesTheRecordsMotivesAfterEveryOperation) {
  scenario_checks::ExpectDrivesAgreeOnOperations(1, 60, 120);
}

}  // namespace
