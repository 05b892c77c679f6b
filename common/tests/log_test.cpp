/*
 * Checks how Log sends messages to standard output and to a file, and how it treats file names,
 * long texts, the temporary log and closing. Log keeps its state in static members, so the tests
 * would affect one another without the fixture. A typical test sets LOGGING_FLAG and perhaps a
 * file name, logs under a capture, then compares the captured text and the file. The name must be
 * set before the first line goes to the file, because the file is opened at that point.
 */
#include "common/log.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "common/tests/temp_dir.h"
#include "gtest/gtest.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Runs each test in a fresh temporary working directory with the log's
// process-wide state back at its initial values.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof(buf)), nullptr);
    oldCwd = buf;
    dir = tmp.path();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    reset();
  }
  // Closes the stream before reset() forgets the pointer, and leaves the temporary directory
  // before the member tmp is destroyed.
  void TearDown() override {
    if (Log::logfp != nullptr) fclose(Log::logfp);
    reset();
    EXPECT_EQ(chdir(oldCwd.c_str()), 0);
  }
  // Drops logfp without closing it, so a caller with an open file must close it first. messageBuf
  // is left as it is.
  static void reset() {
    Log::LOGGING_FLAG = 2;
    Log::logFileName = "default.log";
    Log::logOpened = false;
    Log::logfp = nullptr;
  }
  static bool exists(const char* name) { return access(name, F_OK) == 0; }
  // The marker for a missing file differs from the empty string that an empty file gives.
  static std::string contents(const char* name) {
    FILE* f = fopen(name, "rb");
    if (f == nullptr) return "(missing)";
    std::string s;
    int c;
    while ((c = fgetc(f)) != EOF) s += static_cast<char>(c);
    fclose(f);
    return s;
  }
  static void write(const char* name, const std::string& text) {
    FILE* f = fopen(name, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }

  TempDir tmp;
  std::string oldCwd, dir;
};

TEST_F(LogTest, DefaultFlagPrintsToStandardOutputOnly) {
  CaptureStdout();
  Log::logError("x");
  Log::logWarning("w");
  Log::logDebug("d");
  Log::logInformation("i");
  // A null prefix and a null text both print as nothing, which leaves the bare line end that
  // closes the expected output.
  Log::log(nullptr, nullptr);
  EXPECT_EQ(GetCapturedStdout(), "ERROR: x\nWARNING: w\nDEBUG: d\ni\n\n");
  EXPECT_FALSE(exists("default.log"));
  EXPECT_FALSE(Log::logOpened);
}

TEST_F(LogTest, FlagSelectsDestinations) {
  // Flag 1 selects the file, flag 2 standard output, and 3 = 1 + 2 selects both.
  const struct {
    int flag;
    const char* out;
    const char* file;
  } cases[] = {{0, "", "(missing)"},
               {1, "", "WARNING: w\n"},
               {2, "WARNING: w\n", "(missing)"},
               {3, "WARNING: w\n", "WARNING: w\n"}};
  for (const auto& c : cases) {
    reset();
    remove("default.log");
    Log::LOGGING_FLAG = c.flag;
    CaptureStdout();
    Log::logWarning("w");
    EXPECT_EQ(GetCapturedStdout(), c.out) << c.flag;
    // The file is read while the log still has it open, so the line must have been flushed by
    // then.
    EXPECT_EQ(contents("default.log"), c.file) << c.flag;
    if (Log::logfp) fclose(Log::logfp);
    Log::logfp = nullptr;
  }
}

TEST_F(LogTest, FileIsTruncatedAndNamedBeforeFirstLine) {
  write("mine.log", "old contents\n");
  Log::setLogFileName("mine.log");
  Log::LOGGING_FLAG = 1;
  Log::logInformation("a");
  Log::log("P:", "b");
  Log::setLogFileName("other.log");  // too late: the file is open
  Log::logInformation("c");
  EXPECT_EQ(contents("mine.log"), "a\nP:b\nc\n");
  EXPECT_FALSE(exists("other.log"));
}

TEST_F(LogTest, NothingIsWrittenAfterClose) {
  Log::LOGGING_FLAG = 1;
  Log::logInformation("before");
  Log::close();
  EXPECT_EQ(Log::logfp, nullptr);
  CaptureStdout();
  Log::logInformation("y");
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(contents("default.log"), "before\n");
}

TEST_F(LogTest, UnopenableFileIsReportedOnce) {
  Log::setLogFileName("no/such/dir/x.log");
  Log::LOGGING_FLAG = 3;
  CaptureStderr();
  CaptureStdout();
  Log::logError("e1");
  Log::logError("e2");
  EXPECT_EQ(GetCapturedStdout(), "ERROR: e1\nERROR: e2\n");
  EXPECT_EQ(GetCapturedStderr(), "Cannot open log file: no/such/dir/x.log\n");
}

// The limit of 1024 applies to the text without its prefix, so the whole line is 7 + 1024 + 1 =
// 1032 characters.
TEST_F(LogTest, LongTextsAreCut) {
  std::string longText(2000, 'm');
  CaptureStdout();
  Log::logError(longText.c_str());
  EXPECT_EQ(GetCapturedStdout(), "ERROR: " + std::string(1024, 'm') + "\n");

  std::string longName(600, 'n');
  Log::setLogFileName(longName.c_str());
  EXPECT_EQ(std::string(Log::logFileName), std::string(512, 'n'));
}

TEST_F(LogTest, BareFormsLogTheMessageBuffer) {
  snprintf(Log::messageBuf, sizeof(Log::messageBuf), "count %d", 3);
  CaptureStdout();
  Log::logWarning();
  Log::logInformation();
  EXPECT_EQ(GetCapturedStdout(), "WARNING: count 3\ncount 3\n");
}

TEST_F(LogTest, AppendTempLogKeepsLineEndsAndSplitsLongLines) {
  write("temp.log", "one\ntwo\n");
  CaptureStdout();
  Log::appendTempLog();
  EXPECT_EQ(GetCapturedStdout(), "one\n\ntwo\n\n");

  // The line is 501 characters with its line end. It is logged as a piece of 498 and a piece
  // "zz\n", and the log adds a line end to both.
  write("temp.log", std::string(500, 'z') + "\n");
  CaptureStdout();
  Log::appendTempLog();
  EXPECT_EQ(GetCapturedStdout(), std::string(498, 'z') + "\n" + "zz\n\n");
}

TEST_F(LogTest, MissingTempLogIsNoError) {
  CaptureStdout();
  Log::appendTempLog();
  Log::removeTempLog();
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(LogTest, CloseRemovesTempLog) {
  write("temp.log", "t\n");
  // No log file was opened here, yet close() must still remove temp.log.
  Log::close();
  EXPECT_FALSE(exists("temp.log"));
}

TEST_F(LogTest, AppendingTempLogIntoItselfEnds) {
  write("temp.log", "a\nb\n");
  Log::setLogFileName("temp.log");
  Log::LOGGING_FLAG = 1;
  Log::logInformation("first");  // truncates temp.log and opens it
  Log::appendTempLog();  // reads what the file held when it began
  // Opening drops "a\nb\n" and writes "first\n". That one line is read back and logged with a
  // second line end. Without a limit on the reading, the appended lines would be read again
  // without end.
  EXPECT_EQ(contents("temp.log"), "first\nfirst\n\n");
}

}  // namespace
