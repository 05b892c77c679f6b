// Network files of the world program's edition: format 8, one value per
// line, with the response inhibitors after the response.
#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tests/written_by.h"
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/tests/test_util.h"

namespace {

std::string SaveText(Kavra& net) {
  bool ok = false;
  std::string text = WrittenBy([&](FILE* fp) { ok = net.save(fp); });
  EXPECT_TRUE(ok);
  return text;
}

bool LoadText(Kavra& net, const std::string& text) {
  FILE* fp = text.empty()
                 ? tmpfile()
                 : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  bool ok = net.load(fp);
  fclose(fp);
  return ok;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A network that has learned from a small repeating world, with two
// responses inhibited.
std::unique_ptr<Kavra> Learned() {
  std::unique_ptr<Kavra> net(new Kavra(3, 4, 1, 9));
  std::vector<bool> all(3, true);
  net->addSensorMode(all);
  std::vector<float> food = {0.0f, 0.0f, 1.0f};
  net->addGoal(0, food, 0, 1, 0.7);
  net->inhibitResponse(3);
  net->inhibitResponse(0);
  std::vector<float> sensors(3);
  int place = 0;
  for (int t = 0; t < 400; t++) {
    if (t % 25 == 0) net->setNeed(0, 1.0);
    sensors.assign(3, 0.0f);
    sensors[place] = 1.0f;
    place = (place + net->cycle(sensors)) % 3;
  }
  return net;
}

TEST(NetworkFile50Test, HeadIsTextLines) {
  Kavra net(2, 3, 1, 5);
  std::vector<std::string> lines = Lines(SaveText(net));
  ASSERT_GT(lines.size(), 16u);
  EXPECT_EQ("8", lines[0]);
  EXPECT_EQ("\"@(#) Kavra format 8\"", lines[1]);
  EXPECT_EQ("0.001000", lines[2]);  // MIN_ENABLEMENT
  EXPECT_EQ("0.100000", lines[3]);  // INITIAL_ENABLEMENT
  EXPECT_EQ("0.010000", lines[9]);  // RESIDUAL_RESPONSE_RANDOMNESS
  EXPECT_EQ("2", lines[10]);  // DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL
  EXPECT_EQ("1", lines[15]);  // MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL
  EXPECT_EQ("3", lines[16]);  // the first interval row's length
}

TEST(NetworkFile50Test, LearnedNetworkRoundTripsWithItsInhibitors) {
  std::unique_ptr<Kavra> net = Learned();
  ASSERT_FALSE(net->mediators.empty());
  std::string text = SaveText(*net);
  Kavra loaded(1, 1, 1, 1);
  ASSERT_TRUE(LoadText(loaded, text));
  EXPECT_EQ(text, SaveText(loaded));
  EXPECT_EQ(std::vector<int>({3, 0}), loaded.responseInhibitors);
  EXPECT_EQ(net->receptors.size(), loaded.receptors.size());
  EXPECT_EQ(net->mediators.size(), loaded.mediators.size());
}

// Two networks and more after them on a pipe, which cannot seek back: each
// load takes its network's values and no more (the line end after the last
// one is left, white space for the next read).
TEST(NetworkFile50Test, NetworksOnAPipeAreReadOneAfterAnother) {
  std::unique_ptr<Kavra> first = Learned();
  Kavra second(2, 3, 1, 5);
  const std::string a = SaveText(*first), b = SaveText(second);
  Kavra loadedA, loadedB;
  std::string rest = ReadThroughPipe(a + b + "\"more\"\n", [&](FILE* fp) {
    ASSERT_TRUE(loadedA.load(fp));
    ASSERT_TRUE(loadedB.load(fp));
  });
  EXPECT_EQ("\n\"more\"\n", rest);
  EXPECT_EQ(a, SaveText(loadedA));
  EXPECT_EQ(b, SaveText(loadedB));
}

TEST(NetworkFile50Test, WrongFormatIsRefused) {
  Kavra source(2, 3, 1, 5);
  std::string text = SaveText(source);
  text.replace(0, 1, "10");
  Kavra target(2, 1, 1, 7);
  std::string before = SaveText(target);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadText(target, text));
  EXPECT_EQ("File format 10 is incompatible with expected format 8\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(before, SaveText(target));
}

// Cut anywhere (densely near the head, sparser further on): refused, and
// nothing changed. (A cut inside the last number of the file can still read
// as a number.)
TEST(NetworkFile50Test, TruncatedFilesAreRefused) {
  std::unique_ptr<Kavra> net = Learned();
  std::string text = SaveText(*net);
  Kavra target(3, 2, 1, 4);
  std::string before = SaveText(target);
  size_t lastLine = text.rfind('\n', text.size() - 2);
  for (size_t len = 0; len < lastLine; len += 1 + len / 64) {
    ASSERT_FALSE(LoadText(target, text.substr(0, len))) << "length " << len;
  }
  EXPECT_EQ(before, SaveText(target));
}

// A file with any one of its lines deleted is refused: every value is read
// whole, so the values after the gap cannot shift into place.
TEST(NetworkFile50Test, EveryLineDeletionIsRefused) {
  std::unique_ptr<Kavra> net = Learned();
  const std::vector<std::string> lines = Lines(SaveText(*net));
  ASSERT_GT(lines.size(), 1000u);
  int loaded = 0;
  for (size_t n = 0; n < lines.size(); n++) {
    std::string text;
    for (size_t k = 0; k < lines.size(); k++) {
      if (k != n) text += lines[k] + "\n";
    }
    Kavra target;
    if (LoadText(target, text)) {
      loaded++;
      ADD_FAILURE() << "loaded without line " << n << " (" << lines[n] << ")";
    }
  }
  EXPECT_EQ(0, loaded) << "of " << lines.size() << " deletions";
}

TEST(NetworkFile50Test, DamagedInhibitorsAreRefused) {
  Kavra net(2, 3, 1, 5);
  Kavra target(2, 3, 1, 5);
  std::string before = SaveText(target);
  for (std::vector<int> inhibitors :
       {std::vector<int>{3}, std::vector<int>{-1}, std::vector<int>{1, 1}}) {
    net.responseInhibitors = inhibitors;
    std::string text = SaveText(net);
    EXPECT_FALSE(LoadText(target, text));
    EXPECT_EQ(before, SaveText(target));
  }
}

// Counts that the lines after them cannot back, read from a pipe: refused
// within a small memory bound, since records are made only as they arrive.
TEST(NetworkFile50Test, DamagedCountsThroughAPipeAllocateNothingAhead) {
  if (!KAVRA_TEST_ADDRESS_SPACE_LIMIT) GTEST_SKIP() << "no address-space limit";
  std::unique_ptr<Kavra> net = Learned();
  const std::vector<std::string> lines = Lines(SaveText(*net));
  // Format, banner, 14 parameters, 4 interval rows of a count and 3 values,
  // 12 weights and 4 maximum intervals come before the counts.
  const size_t kCounts = 2 + 14 + 4 * 4 + 12 + 4;
  ASSERT_EQ("3", lines[kCounts]);
  ASSERT_EQ("4", lines[kCounts + 1]);
  ASSERT_EQ("1", lines[kCounts + 2]);
  Kavra target(3, 2, 1, 4);
  struct Case {
    const char* what;
    size_t line;
    const char* value;
  } cases[] = {
      {"20 million responses", kCounts + 1, "20000000"},
      {"20 million needs", kCounts + 2, "20000000"},
      {"200 million sensors", kCounts, "200000000"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> damaged = lines;
    damaged[c.line] = c.value;
    std::string text;
    for (const std::string& line : damaged) text += line + "\n";
    EXPECT_EXIT(LoadFromPipeUnderLimit(target, text, 64 << 20),
                ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

}  // namespace
