/*
 * Drives the static Logger against real files in the fixture's folder and compares the file's text
 * with the in-memory queue Logger::pendingLines. Ordinary lines wait in the queue and go out in
 * batches, while errors, immediate lines and fatal lines push the queue out at once. Path and
 * queue are shared by the whole process, so the tests count on starting with an empty queue and no
 * log path.
 */
#include "gui/logger.h"

#include <string>

#include "gui/tests/gui_test_support.h"

namespace {

using guitest::readFile;

class LoggerTest : public guitest::ToolkitTest {
 protected:
  std::string logFile() { return readFile(Logger::logPath); }
};

TEST_F(LoggerTest, InitializeCreatesOrTruncates) {
  guitest::writeFile(path("log.txt"), "old\n");
  Logger::initialize(path("log.txt").c_str());
  EXPECT_EQ(Logger::logPath, path("log.txt"));
  EXPECT_EQ(logFile(), "");
}

TEST_F(LoggerTest, InformationLinesAreWrittenTenAtATime) {
  Logger::initialize(path("log.txt").c_str());
  std::string expected;
  for (int i = 0; i < 9; ++i) {
    Logger::writeInfoLog("line " + std::to_string(i));
    expected += "<+>line " + std::to_string(i) + "\n";
  }
  EXPECT_EQ(logFile(), "");
  EXPECT_EQ(Logger::pendingLines.size(), 9u);
  // An empty text still counts as the tenth line, so it triggers the batch write and appears as a
  // bare "<+>".
  Logger::writeInfoLog("");
  expected += "<+>\n";
  EXPECT_EQ(logFile(), expected);
  EXPECT_TRUE(Logger::pendingLines.empty());
}

TEST_F(LoggerTest, AnErrorFlushesTheQueuedLinesBeforeIt) {
  Logger::initialize(path("log.txt").c_str());
  Logger::writeInfoLog("a");
  Logger::writeInfoLog("b");
  Logger::writeInfoLog("c");
  EXPECT_FALSE(Logger::writeErrorLog("broken"));
  EXPECT_EQ(logFile(), "<+>a\n<+>b\n<+>c\n<!>broken\n");
  // An empty error adds no line to the file but still returns false.
  EXPECT_FALSE(Logger::writeErrorLog(""));
  EXPECT_EQ(logFile(), "<+>a\n<+>b\n<+>c\n<!>broken\n");
}

TEST_F(LoggerTest, ImmediateInformationFlushesAndIgnoresEmptyText) {
  Logger::initialize(path("log.txt").c_str());
  Logger::writeImmediateInfoLog("");
  EXPECT_TRUE(Logger::pendingLines.empty());
  Logger::writeImmediateInfoLog("now");
  EXPECT_EQ(logFile(), "<+>now\n");
}

TEST_F(LoggerTest, FatalLineIsWrittenAndEndsTheProcess) {
  Logger::initialize(path("log.txt").c_str());
  Logger::writeInfoLog("before");
  EXPECT_EXIT(Logger::writeFatalErrorLog("fatal"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Logger::writeFatalErrorLog(""), ::testing::ExitedWithCode(1), "");
  // The death tests ran in children; this process's line is still pending.
  EXPECT_EQ(Logger::pendingLines.size(), 1u);
}

TEST_F(LoggerTest, WithoutALogFileLinesStayPendingAndErrorsReachStandardError) {
  Logger::writeInfoLog("kept");
  Logger::flush();
  EXPECT_EQ(Logger::pendingLines, std::vector<std::string>{"<+>kept\n"});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Logger::writeErrorLog("seen"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "<!>seen\n");
  EXPECT_EQ(Logger::pendingLines.size(), 2u);
  // With no file to drain it, the queue is capped: older lines give way, so the last entry is
  // number 3 * kMaxPendingLines - 1.
  for (size_t i = 0; i < 3 * Logger::kMaxPendingLines; ++i) Logger::writeInfoLog(std::to_string(i));
  EXPECT_EQ(Logger::pendingLines.size(), Logger::kMaxPendingLines);
  EXPECT_EQ(Logger::pendingLines.back(), "<+>" + std::to_string(3 * Logger::kMaxPendingLines - 1) + "\n");
}

TEST_F(LoggerTest, UnopenableLogFileDropsTheBatch) {
  // Setting logPath directly skips initialize; the folder does not exist, so the tenth line's
  // write cannot open the file.
  Logger::logPath = path("missing/folder/log.txt");
  for (int i = 0; i < 10; ++i) Logger::writeInfoLog("x");
  EXPECT_TRUE(Logger::pendingLines.empty());
}

}  // namespace
