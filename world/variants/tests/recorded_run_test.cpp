// Fixed runs of the benchmark configurations in the world program's
// edition: the responses, the text network file and the dump recorded from
// an earlier build, and the drive against the records' drive.
#include "network/tests/scenario_checks.h"

namespace {

using scenario_checks::RecordedRun;

const RecordedRun kRecorded[] = {
    {0, 3000, 0xd3309501a0d71e23ULL, "929b81b97c05a9ddacf3082956287cb2",
     "8fecbfcbc89dcf9efc88c4c27a6b07ee"},
    {1, 1200, 0x93baea8398b6653eULL, "4be5eb72b00852db3cd6d8c2d7336c0d",
     "f95877bfc3170d4a4f0d0a75843d6746"},
    {2, 600, 0x89b011a5747c4ceeULL, "4e948fc1ace61508bf3e8ec2a4c06182",
     "e2cd7d6b9e5f3132f55fee7dfcf31341"},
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
