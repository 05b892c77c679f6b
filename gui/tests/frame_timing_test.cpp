/*
 * The tests drive FPSCounter and Benchmark with a clock that moves only when told to, so intervals
 * and rates come out as known numbers. The fixture installs that clock for the whole process, and
 * its frame helper wraps a chosen delay in a start and an end mark. The expected values follow
 * from adding up those delays. The last tests cover the benchmark's settings and its exported
 * report.
 */
#include <string>

#include "gui/benchmark.h"
#include "gui/fps_counter.h"
#include "gui/tests/gui_test_support.h"
#include "gui/timing.h"
#include "tinyxml.h"

namespace {

// Each test runs on a hand-moved clock of microsecond ticks.
class FrameTimingTest : public guitest::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    setTickSource(&clock);
  }
  void TearDown() override {
    // The installed source points at a member of this fixture, so it must be taken out before the
    // fixture is destroyed.
    setTickSource(nullptr);
    ToolkitTest::TearDown();
  }
  // One frame: start mark, `seconds` later the end mark.
  void frame(FPSCounter& counter, double seconds) {
    counter.markFrameStart();
    clock.advanceSeconds(seconds);
    counter.markFrameEnd();
  }

  // A million ticks a second, starting at 5 and not 0, so code that took the raw tick for elapsed
  // time would show up.
  ManualTickSource clock{1000000, 5};
};

TEST_F(FrameTimingTest, ClockFunctionsReadTheInstalledSource) {
  EXPECT_EQ(getTickFrequency(), 1000000);
  EXPECT_EQ(getCurrentTick(), 5);
  clock.advance(1500000);
  EXPECT_FLOAT_EQ(getElapsedSeconds(5), 1.5f);
  // The default source counts real nanoseconds, so the checks below can only test that it is
  // positive and does not run backwards.
  setTickSource(nullptr);
  EXPECT_EQ(getTickFrequency(), 1000000000);
  int64_t t0 = getCurrentTick();
  EXPECT_GT(t0, 0);
  EXPECT_GE(getCurrentTick(), t0);
}

TEST_F(FrameTimingTest, EndMarkWithoutStartChangesNothing) {
  FPSCounter counter;
  clock.advanceSeconds(3);
  counter.markFrameEnd();
  EXPECT_EQ(counter.getFrameInterval(), 0);
  EXPECT_EQ(counter.getElapsedTime(), 0);
  EXPECT_EQ(counter.getFPS(), 0);
}

TEST_F(FrameTimingTest, RateRenewsOnceTheWindowHoldsASecond) {
  FPSCounter counter;
  for (int i = 0; i < 3; ++i) frame(counter, 0.25);
  // Three frames fill 0.75 s of the window, which is short of a second, so there is no rate yet.
  // The fourth completes it: 4 frames in 1 s.
  EXPECT_EQ(counter.getFPS(), 0);
  frame(counter, 0.25);
  EXPECT_FLOAT_EQ(counter.getFPS(), 4);
  EXPECT_FLOAT_EQ(counter.getFrameInterval(), 0.25f);
  EXPECT_FLOAT_EQ(counter.getElapsedTime(), 1.0f);
  // The window started again: two slower frames make a new rate of 2.
  frame(counter, 0.5);
  // The new window holds only 0.5 s, so the previous rate still stands.
  EXPECT_FLOAT_EQ(counter.getFPS(), 4);
  frame(counter, 0.5);
  EXPECT_FLOAT_EQ(counter.getFPS(), 2);
  EXPECT_FLOAT_EQ(counter.getElapsedTime(), 2.0f);
}

TEST_F(FrameTimingTest, SecondEndMarkMeasuresFromTheSameStart) {
  FPSCounter counter;
  frame(counter, 0.1);
  clock.advanceSeconds(0.2);
  counter.markFrameEnd();
  // The second mark measures 0.1 + 0.2 from the one start. Elapsed time adds both intervals, 0.1 +
  // 0.3 = 0.4, so the first 0.1 s is counted twice.
  EXPECT_FLOAT_EQ(counter.getFrameInterval(), 0.3f);
  EXPECT_FLOAT_EQ(counter.getElapsedTime(), 0.4f);
}

TEST_F(FrameTimingTest, BenchmarkStatisticsWithinTheDuration) {
  Benchmark bench;
  bench.setDuration(2.5f);
  for (int i = 0; i < 3; ++i) frame(bench, 0.25);
  EXPECT_EQ(bench.getFramesCount(), 3);
  EXPECT_EQ(bench.getAverageFPS(), 0);  // no full window yet
  frame(bench, 0.25);
  EXPECT_FLOAT_EQ(bench.getAverageFPS(), 4);
  EXPECT_FLOAT_EQ(bench.getMinFPS(), 4);
  EXPECT_FLOAT_EQ(bench.getMaxFPS(), 4);
  for (int i = 0; i < 2; ++i) frame(bench, 0.5);  // window rate 2
  EXPECT_FLOAT_EQ(bench.getMinFPS(), 2);
  EXPECT_FLOAT_EQ(bench.getMaxFPS(), 4);
  EXPECT_FLOAT_EQ(bench.getAverageFPS(), 3);  // 6 frames in 2 s
  EXPECT_TRUE(bench.isRunning());
  // The duration is reached: frames still count, statistics stay.
  frame(bench, 0.5);
  // Elapsed time is now 2 + 0.5 = 2.5 s, exactly the duration, and reaching it is enough to stop.
  EXPECT_FALSE(bench.isRunning());
  for (int i = 0; i < 3; ++i) frame(bench, 0.1);
  // The count is 4 + 2 + 1 + 3 = 10 and the elapsed time 2.5 + 0.3 = 2.8 s, yet the average stays
  // 3 and does not become 10 / 2.8.
  EXPECT_EQ(bench.getFramesCount(), 10);
  EXPECT_FLOAT_EQ(bench.getElapsedTime(), 2.8f);
  EXPECT_FLOAT_EQ(bench.getAverageFPS(), 3);
  EXPECT_FLOAT_EQ(bench.getMinFPS(), 2);
  bench.markFrameEnd();
  EXPECT_EQ(bench.getFramesCount(), 11);
}

TEST_F(FrameTimingTest, DisabledBenchmarkMeasuresNothing) {
  Benchmark bench;
  bench.setEnabled(false);
  bench.markFrameEnd();  // counted even without a start mark
  for (int i = 0; i < 8; ++i) frame(bench, 0.25);
  // One bare end mark and 8 frames. The rate below still works while disabled, but elapsed time
  // and the statistics do not move.
  EXPECT_EQ(bench.getFramesCount(), 9);
  EXPECT_EQ(bench.getElapsedTime(), 0);
  EXPECT_FLOAT_EQ(bench.getFPS(), 4);
  EXPECT_EQ(bench.getAverageFPS(), 0);
  // The minimum starts very high and the maximum at 0, so the first measured rate replaces both.
  EXPECT_EQ(bench.getMinFPS(), 1000000);
  EXPECT_EQ(bench.getMaxFPS(), 0);
  EXPECT_TRUE(bench.isRunning());
}

TEST_F(FrameTimingTest, DurationIsKeptWithinLimits) {
  Benchmark bench;
  EXPECT_EQ(bench.getDuration(), 10);
  struct Case {
    float set, want;
  } cases[] = {{0, 1}, {-4, 1}, {5000, 3600}, {42.5f, 42.5f}, {1, 1}, {3600, 3600}};
  for (const Case& c : cases) {
    bench.setDuration(c.set);
    // Exact comparison works here because the limits 1 and 3600 and the value 42.5 are all exact
    // in a float.
    EXPECT_EQ(bench.getDuration(), c.want) << c.set;
  }
}

TEST_F(FrameTimingTest, BenchmarkSettingsFromXml) {
  TiXmlDocument doc;
  doc.Parse("<Benchmark enabled='false'/><Benchmark logFilePath='r.xml' duration='5000' enabled='true'/><Other/>");
  const TiXmlElement* first = doc.FirstChildElement();
  Benchmark bench("start.xml");
  EXPECT_TRUE(bench.loadFromElement(first));
  // The first element has only the enabled attribute, so the duration and the path keep their
  // earlier values. The second one's 5000 is held to the same limit as in setDuration.
  EXPECT_EQ(bench.getDuration(), 10);
  EXPECT_FALSE(bench.isEnabled());
  EXPECT_EQ(bench.getLogFilePath(), "start.xml");
  EXPECT_TRUE(bench.loadFromElement(first->NextSiblingElement()));
  EXPECT_EQ(bench.getDuration(), 3600);
  EXPECT_TRUE(bench.isEnabled());
  EXPECT_EQ(bench.getLogFilePath(), "r.xml");
  EXPECT_FALSE(bench.loadFromElement(first->NextSiblingElement()->NextSiblingElement()));
  EXPECT_FALSE(bench.loadFromElement(nullptr));
  // An element with another name and a null pointer give the same message, hence two equal lines.
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"NULL Benchmark node", "NULL Benchmark node"}));
}

TEST_F(FrameTimingTest, ResultsExportTruncatesAndWritesSixLines) {
  Benchmark empty;
  EXPECT_FALSE(empty.exportToFile(""));
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Cannot export Benchmark results -> NULL log file path"});

  Benchmark bench;
  bench.setDuration(12.3456789f);
  for (int i = 0; i < 4; ++i) frame(bench, 0.25);
  // The old content is longer than the report, so any of it left behind would show in the
  // comparison.
  guitest::writeFile(path("results.xml"), std::string(500, 'x'));
  EXPECT_TRUE(bench.exportToFile(path("results.xml")));
  EXPECT_EQ(bench.getLogFilePath(), path("results.xml"));
  EXPECT_EQ(guitest::readFile(path("results.xml")),
            "<BMResults  framesCount = \"4\"\n"
            "            elapsedTime = \"1\"\n"
            "            duration    = \"12.3457\"\n"
            "            averageFPS  = \"4\"\n"
            "            minFPS      = \"4\"\n"
            "            maxFPS      = \"4\"/>\n");
  // The folder does not exist, so the file cannot be opened and the export reports failure.
  EXPECT_FALSE(bench.exportToFile(path("no/folder/r.xml")));
}

}  // namespace
