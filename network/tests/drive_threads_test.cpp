// The drive phase on several threads: the pool's thread count and seats,
// jobs from several callers at once, and the motives of a network large
// enough for the threads, which must be the records' motives to the bit.
// CTest also runs this file with KAVRA_THREADS=1 and KAVRA_THREADS=3.
#include "network/worker_pool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "network/tests/scenario_checks.h"

namespace {

TEST(WorkerPoolTest, ThreadsComeFromTheVariableOrTheCores) {
  struct Case {
    const char* text;
    int cores;
    int threads;
  } cases[] = {
      {NULL, 8, 8},     {"", 8, 8},      {"1", 8, 1},     {"3", 8, 3},
      {"64", 8, 64},    {"1024", 8, 1024}, {"0", 8, 8},   {"-2", 8, 8},
      {"1025", 8, 8},   {"4x", 8, 8},    {"x", 8, 8},     {" 4", 8, 4},
      {"99999999999999999999", 8, 8},    {NULL, 0, 1},    {NULL, 4096, 1024},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.threads, WorkerPool::threadsFor(c.text, c.cores))
        << (c.text ? c.text : "(unset)") << " on " << c.cores;
  }
}

TEST(WorkerPoolTest, TheVariableSetsThePoolsThreads) {
  const char* text = getenv("KAVRA_THREADS");
  if (text != NULL && atoi(text) > 0) {
    EXPECT_EQ(atoi(text), WorkerPool::instance().threads());
  }
  EXPECT_GE(WorkerPool::instance().threads(), 1);
}

// Every seat of a job runs once, seat 0 on the caller; several callers at
// once each get their own seats.
TEST(WorkerPoolTest, EverySeatRunsOnceAndCallersShareTheWorkers) {
  WorkerPool& pool = WorkerPool::instance();
  const int seats = pool.threads() < 4 ? pool.threads() : 4;
  auto job = [&pool, seats](int rounds, std::atomic<int>* bad) {
    for (int r = 0; r < rounds; r++) {
      std::mutex mutex;
      std::multiset<int> ran;
      std::thread::id caller = std::this_thread::get_id();
      bool callerHadSeat0 = false;
      pool.run(seats, [&](int seat) {
        std::lock_guard<std::mutex> lock(mutex);
        ran.insert(seat);
        if (seat == 0) callerHadSeat0 = std::this_thread::get_id() == caller;
      });
      // Seat 0 always; the others at most once each.
      if (!callerHadSeat0 || ran.count(0) != 1) (*bad)++;
      for (int s : ran) {
        if (s < 0 || s >= seats || ran.count(s) != 1) (*bad)++;
      }
    }
  };
  std::atomic<int> bad(0);
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; i++) callers.emplace_back(job, 200, &bad);
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(0, bad.load());
}

// wide64/1000 grown to its limit, at a cycle whose drive phase is large
// enough for the threads (how far motive flows changes much from cycle to
// cycle); made once for the tests below.
class LargeNetworkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new sim::Scenario(2);
    while (run_->cycles() < 1000) run_->step();
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = NULL;
  }
  // Drives the network twice (the first phase counts the steps, the second
  // may take the threads): the motives must be the records', and the
  // threads must have run when there are any.
  static void ExpectTheRecordsMotives(const char* what) {
    Kavra& net = run_->net();
    net.drive();
    long jobs = WorkerPool::instance().jobs();
    net.drive();
    std::vector<uint64_t> byLibrary = scenario_checks::MotivesOf(net);
    records_drive::DriveByRecords(net);
    EXPECT_EQ(byLibrary, scenario_checks::MotivesOf(net)) << what;
    if (WorkerPool::instance().threads() > 1) {
      EXPECT_GT(WorkerPool::instance().jobs(), jobs)
          << what << ": no phase ran on threads";
    }
  }
  static sim::Scenario* run_;
};
sim::Scenario* LargeNetworkTest::run_ = NULL;

TEST_F(LargeNetworkTest, DrivesAsTheRecordsDriveIt) {
  ExpectTheRecordsMotives("as grown");
}

// Goal values below 0 leave need reductions below the reduction of no
// change, and a goal that is not a number leaves none at all: on the first
// seed such a value stays the motive, on a later one it counts nowhere.
TEST_F(LargeNetworkTest, NegativeAndNotANumberGoalsFoldAsTheRecordsFoldThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    size_t receptor;  // whose goal is set
    double goal;
  } cases[] = {
      {"negative, first", 0, -0.5},  {"negative, later", 40, -1.0},
      {"not a number, first", 0, nan}, {"not a number, later", 40, nan},
  };
  Kavra& net = run_->net();
  for (const Case& c : cases) {
    ASSERT_GT(net.receptors.size(), c.receptor + 1);
    ValueSet& goals = net.receptors[c.receptor]->goals.values;
    ValueSet& next = net.receptors[c.receptor + 1]->goals.values;
    const double kept[2] = {goals.get(0), next.get(1)};
    goals.set(0, c.goal);
    next.set(1, -0.25);
    ExpectTheRecordsMotives(c.name);
    goals.set(0, kept[0]);
    next.set(1, kept[1]);
  }
}

// Several networks driven at once, each by its own thread, as the Java
// binding may: each gives the motives it gives alone.
TEST(DriveThreadsTest, NetworksOnSeveralThreadsDriveAsAlone) {
  const long cycles = 700;
  sim::Scenario alone(2);
  while (alone.cycles() < cycles) alone.step();
  alone.net().drive();
  const std::vector<uint64_t> expected = scenario_checks::MotivesOf(alone.net());
  std::atomic<int> differ(0);
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; i++) {
    threads.emplace_back([&differ, &expected, cycles] {
      sim::Scenario run(2);
      while (run.cycles() < cycles) run.step();
      run.net().drive();
      if (scenario_checks::MotivesOf(run.net()) != expected) differ++;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, differ.load());
}

}  // namespace
