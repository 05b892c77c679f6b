// Network files: layout, round trips of a network that has learned, and
// loading of truncated, damaged and foreign files.
#include <dirent.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tests/temp_dir.h"
#include "common/tests/written_by.h"
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/tests/test_util.h"

namespace {

std::string SaveBytes(Kavra& net) {
  bool ok = false;
  std::string bytes = WrittenBy([&](FILE* fp) { ok = net.save(fp); });
  EXPECT_TRUE(ok);
  return bytes;
}

bool LoadBytes(Kavra& net, const std::string& bytes) {
  // fmemopen refuses an empty buffer; an empty temporary file is the same.
  FILE* fp = bytes.empty() ? tmpfile()
                           : fmemopen(const_cast<char*>(bytes.data()),
                                      bytes.size(), "rb");
  bool ok = net.load(fp);
  fclose(fp);
  return ok;
}

std::string Dump(Kavra& net) {
  return WrittenBy([&](FILE* fp) { net.printBrief(fp); });
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* fp = fopen(path.c_str(), "rb");
  if (fp == NULL) return bytes;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), fp)) > 0) bytes.append(buf, n);
  fclose(fp);
  return bytes;
}

template <typename T>
T At(const std::string& bytes, size_t offset) {
  T v;
  memcpy(&v, bytes.data() + offset, sizeof(v));
  return v;
}

template <typename T>
void Put(std::string* bytes, size_t offset, T v) {
  memcpy(&(*bytes)[offset], &v, sizeof(v));
}

// A small world for a network to live in: four sensors show one of six
// places; a response moves to another place, now and then the world jumps.
class World {
 public:
  explicit World(uint32_t seed) : rng_(seed), place_(0) {}

  std::vector<float>& sense() {
    static const float kPlaces[6][4] = {{1, 0, 0, 0}, {0, 1, 0, 0},
                                        {1, 1, 0, 0}, {0, 0, 1, 0},
                                        {1, 0, 1, 1}, {0, 1, 1, 1}};
    sensors_.assign(kPlaces[place_], kPlaces[place_] + 4);
    return sensors_;
  }
  void act(int response) {
    place_ = rng_() % 8 == 0 ? static_cast<int>(rng_() % 6)
                             : (place_ + response + 1) % 6;
  }
  int place() const { return place_; }

 private:
  std::mt19937 rng_;
  int place_;
  std::vector<float> sensors_;
};

// One step of the world with `net` as its creature; needs rise every 40
// steps so that the goals keep driving.
int Step(Kavra& net, World& world, int t) {
  if (t % 40 == 0) {
    net.setNeed(0, 1.0);
    net.setNeed(1, 0.5 + 0.5 * ((t / 40) % 2));
  }
  int r = net.cycle(world.sense());
  world.act(r);
  return r;
}

// A network of two sensor modes with goals on both needs.
std::unique_ptr<Kavra> NewCreature() {
  std::unique_ptr<Kavra> net(new Kavra(4, 3, 2, 17));
  net->RESPONSE_RANDOMNESS = 0.2;
  net->MAX_MEDIATORS = 60;
  net->LEARN_RECEPTOR_GOAL_VALUE = true;
  std::vector<bool> all(4, true);
  std::vector<bool> firstTwo = {true, true, false, false};
  net->addSensorMode(all);
  net->addSensorMode(firstTwo);
  std::vector<float> food = {0, 0, 1, 0};
  std::vector<float> water = {0, 1, 1, 1};
  net->addGoal(0, food, 0, 1, 0.8);
  net->addGoal(1, water, 0, 0.6);
  return net;
}

std::unique_ptr<Kavra> Trained(World* world, int cycles) {
  std::unique_ptr<Kavra> net = NewCreature();
  for (int t = 0; t < cycles; t++) Step(*net, *world, t);
  return net;
}

// ---------------------------------------------------------------- layout

TEST(NetworkFileTest, FreshNetworkLayout) {
  Kavra net(2, 3, 1, 5);
  std::string bytes = SaveBytes(net);

  EXPECT_EQ(10, At<int32_t>(bytes, 0));
  std::string banner = "@(#) Kavra format 10";
  EXPECT_EQ(banner, bytes.substr(4, banner.size()));
  EXPECT_EQ(std::string(40 - banner.size(), '\0'),
            bytes.substr(4 + banner.size(), 40 - banner.size()));
  EXPECT_EQ(0.05, At<double>(bytes, 44));          // MIN_ENABLEMENT
  EXPECT_EQ(10.0, At<double>(bytes, 44 + 7 * 8));  // UTILITY_ASYMPTOTE
  EXPECT_EQ(2, At<int32_t>(bytes, 108));           // DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL
  EXPECT_EQ(3, At<int32_t>(bytes, 108 + 3 * 4));   // MAX_MEDIATOR_LEVEL
  EXPECT_EQ(0.0f, At<float>(bytes, 132));
  EXPECT_EQ(2, At<int32_t>(bytes, 136));
  EXPECT_EQ(0, bytes[140]);

  // 4 rows of 3 intervals, 12 weights, 4 maximum intervals.
  size_t at = 141;
  for (int level = 0; level < 4; level++) {
    EXPECT_EQ(3, At<int32_t>(bytes, at));
    for (int k = 0; k < 3; k++)
      EXPECT_EQ((k + 1u) << level, At<uint64_t>(bytes, at + 4 + 8 * k));
    at += 4 + 3 * 8;
  }
  EXPECT_DOUBLE_EQ(6.0 / 11.0, At<double>(bytes, at));
  at += 12 * 8;
  for (int level = 0; level < 4; level++)
    EXPECT_EQ(1u << level, At<uint64_t>(bytes, at + 8 * level));
  at += 4 * 8;

  EXPECT_EQ(2, At<int32_t>(bytes, at));
  EXPECT_EQ(3, At<int32_t>(bytes, at + 4));
  EXPECT_EQ(1, At<int32_t>(bytes, at + 8));
  EXPECT_EQ(5u, At<uint64_t>(bytes, at + 12));
  at += 20;
  EXPECT_EQ(0, At<int32_t>(bytes, at));  // no sensor modes
  at += 4 + 624 * 8 + 4;                 // generator state
  at += 2 * 4 + 4 + 8;                   // sensors, response, event clock
  for (int list = 0; list < 4; list++)
    EXPECT_EQ(0, At<int32_t>(bytes, at + 4 * list));
  at += 16;
  EXPECT_EQ(0, At<int32_t>(bytes, at));  // no receptors
  at += 4;
  // Three motor records: identifier, type, ..., response.
  const size_t kMotorRecord = 8 + 4 + 8 + 8 + 4 + 8 + 8 + 8 + 1 + 4 + 4;
  for (uint64_t m = 0; m < 3; m++) {
    EXPECT_EQ(m, At<uint64_t>(bytes, at));
    EXPECT_EQ(MOTOR, At<int32_t>(bytes, at + 8));
    EXPECT_EQ(static_cast<int32_t>(m),
              At<int32_t>(bytes, at + kMotorRecord - 4));
    at += kMotorRecord;
  }
  EXPECT_EQ(0, At<int32_t>(bytes, at));  // no mediators
  at += 4;
  EXPECT_EQ(0, At<int32_t>(bytes, at + 8));  // the homeostat's need index
  at += 8 + 4 + 8 + 8 + 4 + 4 + 4;
  EXPECT_EQ(0, At<int32_t>(bytes, at));  // no trees
  EXPECT_EQ(at + 4, bytes.size());
}

// Reads a network file field by field.
class Cursor {
 public:
  Cursor(const std::string& bytes, size_t at) : bytes_(bytes), at_(at) {}
  int32_t Int() { return Next<int32_t>(); }
  uint64_t U64() { return Next<uint64_t>(); }
  void Skip(size_t n) { at_ += n; }
  // The neuron part of a record; returns its notify count.
  int32_t NeuronPart() {
    Skip(8 + 4 + 8 + 8);
    Skip(8 * Int());  // goal values
    Skip(8 + 8 + 1);  // update count, motive, instinct
    int32_t notify = Int();
    Skip(12 * notify);
    return notify;
  }
  size_t at() const { return at_; }

 private:
  template <typename T>
  T Next() {
    T v = At<T>(bytes_, at_);
    at_ += sizeof(T);
    return v;
  }
  const std::string& bytes_;
  size_t at_;
};

// Mediator records: the response flag is 1 and followed by the motor's
// identifier, or 0 and followed directly by the effect.
TEST(NetworkFileTest, MediatorRecordsWithAndWithoutResponse) {
  Kavra net(3, 2, 1, 5);
  std::vector<bool> mask(3, true);
  net.addSensorMode(mask);
  std::vector<float> a = {0.5f, 0.0f, 1.0f};
  std::vector<float> b = {0.0f, 1.0f, 0.0f};
  Kavra::Receptor* r0 = net.newReceptor(a, 0);  // 2
  Kavra::Receptor* r1 = net.newReceptor(b, 0);  // 3
  Kavra::Mediator* m0 = net.newMediator(0.05);  // 4
  m0->addEvent(Kavra::CAUSE_EVENT, r0);
  m0->addEvent(Kavra::RESPONSE_EVENT, net.motors[1]);
  m0->addEvent(Kavra::EFFECT_EVENT, r1);
  Kavra::Mediator* m1 = net.newMediator(0.05);  // 5
  m1->addEvent(Kavra::CAUSE_EVENT, m0);
  m1->addEvent(Kavra::EFFECT_EVENT, r1);
  std::string bytes = SaveBytes(net);

  // Head, tables, counts, one mode, generator, sensors, response, clock and
  // four empty event lists.
  Cursor c(bytes, 141 + 4 * 28 + 12 * 8 + 4 * 8 + 20 + 4 + 23 + 4996 + 12 + 4 +
                      8 + 16);
  ASSERT_EQ(2, c.Int());
  for (int r = 0; r < 2; r++) {
    c.NeuronPart();
    EXPECT_EQ(0, c.Int());
    c.Skip(3 * 4);
    c.Skip(8 * c.Int());
    c.Skip(8 * c.Int());
  }
  for (int m = 0; m < 2; m++) {
    c.NeuronPart();
    EXPECT_EQ(m, c.Int());
  }
  ASSERT_EQ(2, c.Int());

  EXPECT_EQ(4u, Cursor(bytes, c.at()).U64());
  EXPECT_EQ(1, c.NeuronPart());  // m1 has m0 as its cause
  EXPECT_EQ(0, c.Int());         // level
  c.Skip(3 * 8);
  EXPECT_EQ(2u, c.U64());  // cause
  EXPECT_EQ(1, c.Int());
  EXPECT_EQ(1u, c.U64());  // response
  EXPECT_EQ(3u, c.U64());  // effect
  EXPECT_EQ(0, c.Int());
  EXPECT_EQ(0, c.Int());
  c.Skip(8);  // causeBegin

  EXPECT_EQ(5u, Cursor(bytes, c.at()).U64());
  EXPECT_EQ(0, c.NeuronPart());
  EXPECT_EQ(1, c.Int());
  c.Skip(3 * 8);
  EXPECT_EQ(4u, c.U64());  // cause
  EXPECT_EQ(0, c.Int());
  EXPECT_EQ(3u, c.U64());  // effect
  EXPECT_EQ(0, c.Int());
  EXPECT_EQ(0, c.Int());
  c.Skip(8);
  EXPECT_EQ(0.0, At<double>(bytes, c.at()));  // the homeostat's need
  EXPECT_EQ(0, At<int32_t>(bytes, c.at() + 8));
}

// A network that learns no mediator with a response (the highest level of
// one below 0) runs, and its file loads.
TEST(NetworkFileTest, NetworkWithoutResponseEquippedLevelsLoads) {
  Kavra net;
  net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL = -1;
  net.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL = 0;
  net.initMaxLearningEffectEventIntervals();
  net.initNet(4, 3, 2, 17);
  World world(3);
  for (int t = 0; t < 200; t++) Step(net, world, t);
  ASSERT_FALSE(net.mediators.empty());
  for (Kavra::Mediator* m : net.mediators) EXPECT_EQ(nullptr, m->response);
  std::string bytes = SaveBytes(net);
  Kavra loaded(1, 1, 1, 1);
  ASSERT_TRUE(LoadBytes(loaded, bytes));
  EXPECT_EQ(-1, loaded.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL);
  EXPECT_EQ(bytes, SaveBytes(loaded));
}

TEST(NetworkFileTest, LoadTakesCountsAndIdentifiersFromTheFile) {
  Kavra fresh(2, 3, 1, 5);
  Kavra other(5, 1, 2, 9);
  ASSERT_TRUE(LoadBytes(other, SaveBytes(fresh)));
  EXPECT_EQ(2, other.numSensors);
  EXPECT_EQ(3, other.numResponses);
  EXPECT_EQ(1, other.numNeeds);
  EXPECT_EQ(3u, other.nextNeuronId);
  EXPECT_EQ(SaveBytes(fresh), SaveBytes(other));

  std::vector<bool> mask(2, true);
  fresh.addSensorMode(mask);
  std::vector<float> a = {0.0f, 1.0f};
  std::vector<float> b = {1.0f, 0.0f};
  EXPECT_EQ(3u, fresh.newReceptor(a, 0)->id);
  EXPECT_EQ(4u, fresh.newReceptor(b, 0)->id);
  ASSERT_TRUE(LoadBytes(other, SaveBytes(fresh)));
  EXPECT_EQ(5u, other.nextNeuronId);
  std::vector<float> c = {1.0f, 1.0f};
  EXPECT_EQ(5u, other.newReceptor(c, 0)->id);
  EXPECT_EQ(other.receptors[1], other.findByID(4));
}

TEST(NetworkFileTest, WrongFormatIsRefusedWithItsNumber) {
  Kavra source(2, 3, 1, 5);
  std::string bytes = SaveBytes(source);
  Put<int32_t>(&bytes, 0, 8);
  Kavra target(3, 1, 1, 7);
  std::string before = SaveBytes(target);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadBytes(target, bytes));
  EXPECT_EQ("File format 8 is incompatible with expected format 10\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(before, SaveBytes(target));
}

TEST(NetworkFileTest, StreamFormsLeaveTheStreamAfterTheNetwork) {
  World world(3);
  std::unique_ptr<Kavra> net = Trained(&world, 50);
  FILE* fp = tmpfile();
  int32_t marker = 0x4b415652;
  fwrite(&marker, sizeof(marker), 1, fp);
  ASSERT_TRUE(net->save(fp));
  fwrite(&marker, sizeof(marker), 1, fp);
  rewind(fp);
  int32_t read = 0;
  ASSERT_EQ(1u, fread(&read, sizeof(read), 1, fp));
  Kavra loaded;
  ASSERT_TRUE(loaded.load(fp));
  read = 0;
  ASSERT_EQ(1u, fread(&read, sizeof(read), 1, fp));
  EXPECT_EQ(marker, read);
  fclose(fp);
}

// Two networks and more after them on a pipe, which cannot seek back: each
// load takes its network's bytes and no more.
TEST(NetworkFileTest, NetworksOnAPipeAreReadOneAfterAnother) {
  World world(4);
  std::unique_ptr<Kavra> first = Trained(&world, 120);
  std::unique_ptr<Kavra> second = Trained(&world, 40);
  const std::string a = SaveBytes(*first), b = SaveBytes(*second);
  Kavra loadedA, loadedB;
  std::string rest = ReadThroughPipe(a + b + "and more", [&](FILE* fp) {
    ASSERT_TRUE(loadedA.load(fp));
    ASSERT_TRUE(loadedB.load(fp));
  });
  EXPECT_EQ("and more", rest);
  EXPECT_TRUE(a == SaveBytes(loadedA));
  EXPECT_TRUE(b == SaveBytes(loadedB));
}

// ------------------------------------------------------------ round trip

TEST(NetworkFileTest, LearnedNetworkContinuesExactlyAfterLoading) {
  World world(11);
  std::unique_ptr<Kavra> original = Trained(&world, 3000);
  ASSERT_FALSE(original->mediators.empty());
  size_t events = 0;
  for (auto& list : original->learningEvents) events += list.size();
  EXPECT_GT(events, 0u);
  EXPECT_GT(original->receptors.size(), 6u);
  EXPECT_EQ(2, original->getNumGoals(0) + original->getNumGoals(1));

  std::string bytes = SaveBytes(*original);
  Kavra loaded(1, 1, 1, 1);
  ASSERT_TRUE(LoadBytes(loaded, bytes));
  EXPECT_EQ(bytes, SaveBytes(loaded));
  EXPECT_EQ(Dump(*original), Dump(loaded));
  // The identifier counter is not stored: a loaded network continues one
  // past its largest identifier. Give the original the same counter, which
  // changes no behaviour, so that the next files can be compared whole.
  EXPECT_LE(loaded.nextNeuronId, original->nextNeuronId);
  original->nextNeuronId = loaded.nextNeuronId;

  World twin = world;
  for (int t = 3000; t < 3500; t++) {
    int expected = Step(*original, world, t);
    ASSERT_EQ(expected, Step(loaded, twin, t)) << "cycle " << t;
  }
  EXPECT_EQ(SaveBytes(*original), SaveBytes(loaded));
}

TEST(NetworkFileTest, SaveAndLoadByName) {
  World world(5);
  std::unique_ptr<Kavra> net = Trained(&world, 200);
  TempDir dir;
  std::string path = dir.file("net.kav");
  ASSERT_TRUE(net->save(path.c_str()));
  EXPECT_EQ(SaveBytes(*net), ReadFile(path));
  Kavra loaded;
  ASSERT_TRUE(loaded.load(path.c_str()));
  EXPECT_EQ(SaveBytes(*net), SaveBytes(loaded));

  // Saving again replaces the file in place and keeps its mode.
  ASSERT_EQ(0, chmod(path.c_str(), 0640));
  Step(*net, world, 200);
  ASSERT_TRUE(net->save(path.c_str()));
  EXPECT_EQ(SaveBytes(*net), ReadFile(path));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);

  std::string missing = dir.file("none/net.kav");
  EXPECT_FALSE(net->save(missing.c_str()));
  EXPECT_FALSE(loaded.load(missing.c_str()));
  unlink(path.c_str());
  EXPECT_TRUE(dir.entries().empty()) << "a temporary file was left behind";
}

// Names that leave no room for a file beside them, and links to files yet
// to be made, are still saved to: the file itself is written.
TEST(NetworkFileTest, SaveByNameWhereNoFileCanBeMadeBesideIt) {
  Kavra net(2, 3, 1, 5);
  TempDir dir;
  std::string longName = dir.file(std::string(250, 'n'));
  ASSERT_TRUE(net.save(longName.c_str()));
  EXPECT_EQ(SaveBytes(net), ReadFile(longName));
  ASSERT_TRUE(net.save(longName.c_str()));  // and again over it
  EXPECT_EQ(SaveBytes(net), ReadFile(longName));

  std::string target = dir.file("target.kav");
  std::string link = dir.file("link.kav");
  ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));
  ASSERT_TRUE(net.save(link.c_str()));
  EXPECT_EQ(SaveBytes(net), ReadFile(target));
  struct stat st;
  ASSERT_EQ(0, lstat(link.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  unlink(longName.c_str());
  unlink(link.c_str());
  unlink(target.c_str());
  EXPECT_TRUE(dir.entries().empty()) << "a temporary file was left behind";
}

// Saving over a file keeps it the same file to its other names and to its
// owner.
TEST(NetworkFileTest, SaveByNameKeepsOtherNamesAndTheOwner) {
  Kavra net(2, 3, 1, 5);
  TempDir dir;
  std::string path = dir.file("net.kav");
  std::string other = dir.file("other.kav");
  Kavra small(2, 1, 1, 7);
  ASSERT_TRUE(small.save(path.c_str()));
  ASSERT_EQ(0, link(path.c_str(), other.c_str()));
  ASSERT_TRUE(net.save(path.c_str()));
  EXPECT_EQ(SaveBytes(net), ReadFile(path));
  EXPECT_EQ(SaveBytes(net), ReadFile(other));
  unlink(other.c_str());

  if (getuid() == 0) {
    ASSERT_EQ(0, chown(path.c_str(), 65534, 65534));
    ASSERT_TRUE(small.save(path.c_str()));
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(65534u, st.st_uid);
    EXPECT_EQ(65534u, st.st_gid);
    EXPECT_EQ(SaveBytes(small), ReadFile(path));
  }
  unlink(path.c_str());
  EXPECT_TRUE(dir.entries().empty()) << "a temporary file was left behind";
}

// Saves over a file its user may not write, in a folder that user may write;
// exits 0 when the save was refused. Run as root, it first becomes nobody.
void SaveOverReadOnlyFile(const std::string& path) {
  if (getuid() == 0 && setuid(65534) != 0) exit(2);
  Kavra net(2, 3, 1, 5);
  exit(net.save(path.c_str()) ? 1 : 0);
}

// A file that cannot be opened for writing is not replaced.
TEST(NetworkFileTest, SaveByNameLeavesAReadOnlyFile) {
  TempDir dir;
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0777));
  std::string path = dir.file("net.kav");
  Kavra small(2, 1, 1, 7);
  ASSERT_TRUE(small.save(path.c_str()));
  std::string before = ReadFile(path);
  ASSERT_EQ(0, chmod(path.c_str(), 0444));
  EXPECT_EXIT(SaveOverReadOnlyFile(path), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(before, ReadFile(path));
  unlink(path.c_str());
  EXPECT_TRUE(dir.entries().empty()) << "a temporary file was left behind";
}

// ---------------------------------------------------------------- saving

TEST(NetworkFileTest, SaveReportsWriteErrors) {
  Kavra net(2, 3, 1, 5);
  FILE* full = fopen("/dev/full", "wb");
  ASSERT_NE(nullptr, full);
  EXPECT_FALSE(net.save(full));
  fclose(full);
  EXPECT_FALSE(net.save("/dev/full"));
  struct stat st;
  ASSERT_EQ(0, stat("/dev/full", &st));
  EXPECT_TRUE(S_ISCHR(st.st_mode));  // written to, never replaced

  Kavra noNet;
  FILE* fp = tmpfile();
  EXPECT_FALSE(noNet.save(fp));
  fclose(fp);
}

TEST(NetworkFileTest, SaveRefusesTablesTheFileCannotHold) {
  Kavra net(2, 3, 1, 5);
  net.effectEventIntervals[1].push_back(8);  // no weight for it
  FILE* fp = tmpfile();
  EXPECT_FALSE(net.save(fp));
  EXPECT_EQ(0, ftell(fp));
  fclose(fp);
}

// Saves a learned network to `path` under a file-size limit that stops the
// write half way; exits 0 when the save failed, the file at `path` still
// holds `good` and nothing else was left in `dir`.
void SaveUnderSizeLimit(const std::string& dir, const std::string& path,
                        const std::string& good) {
  World world(9);
  std::unique_ptr<Kavra> big = Trained(&world, 300);
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = good.size() + 100;
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  bool saved = big->save(path.c_str());
  int entries = 0;
  DIR* d = opendir(dir.c_str());
  while (struct dirent* e = readdir(d)) entries += e->d_name[0] != '.';
  closedir(d);
  exit(!saved && ReadFile(path) == good && entries == 1 ? 0 : 1);
}

// A save that fails half way leaves the good file that was there and no
// temporary file beside it.
TEST(NetworkFileTest, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  std::string path = dir.file("net.kav");
  Kavra small(2, 3, 1, 5);
  ASSERT_TRUE(small.save(path.c_str()));
  std::string good = ReadFile(path);
  EXPECT_EXIT(SaveUnderSizeLimit(dir.path(), path, good),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(good, ReadFile(path));
}

// ---------------------------------------------------------- bad input

// A network with state in every part, into which bad files are loaded; it
// must come out of every failed load as it went in.
class BadFileTest : public ::testing::Test {
 protected:
  BadFileTest() : world_(21) {
    source_ = Trained(&world_, 400);
    target_ = Trained(&world_, 30);
    before_ = SaveBytes(*target_);
  }

  void ExpectRefused(const std::string& bytes, const std::string& what) {
    EXPECT_FALSE(LoadBytes(*target_, bytes)) << what;
    EXPECT_EQ(before_, SaveBytes(*target_)) << what;
  }

  World world_;
  std::unique_ptr<Kavra> source_;
  std::unique_ptr<Kavra> target_;
  std::string before_;
};

TEST_F(BadFileTest, TruncatedAtEveryLength) {
  std::string bytes = SaveBytes(*source_);
  for (size_t len = 0; len < bytes.size(); len++) {
    ASSERT_FALSE(LoadBytes(*target_, bytes.substr(0, len))) << "length " << len;
  }
  EXPECT_EQ(before_, SaveBytes(*target_));
  EXPECT_TRUE(LoadBytes(*target_, bytes));
}

// Damage across the file (every byte of the head, every third byte after
// it): the load is refused and changes nothing, or the damage hit a plain
// value and the network loads and runs.
TEST_F(BadFileTest, DamagedAnywhere) {
  std::string bytes = SaveBytes(*source_);
  Kavra net(4, 3, 2, 17);
  const std::string fresh = SaveBytes(net);
  size_t loaded = 0;
  for (size_t at = 0; at < bytes.size(); at += at < 1024 ? 1 : 3) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ (at % 7 == 0 ? 0x80 : 0x5a));
    if (at < sizeof(int32_t))
      testing::internal::CaptureStderr();  // the format message
    bool ok = LoadBytes(net, damaged);
    if (at < sizeof(int32_t)) testing::internal::GetCapturedStderr();
    if (!ok) {
      ASSERT_EQ(fresh, SaveBytes(net)) << "byte " << at;
      continue;
    }
    loaded++;
    World world(at);
    for (int t = 0; t < 2; t++) Step(net, world, t);
    ASSERT_TRUE(LoadBytes(net, fresh));
  }
  EXPECT_GT(loaded, 0u);
  EXPECT_LT(loaded, bytes.size() / 3);
}

// Counts and parameters in the head of a fresh network's file, by offset.
TEST_F(BadFileTest, DamagedCountsAndParameters) {
  Kavra fresh(2, 3, 1, 5);
  const std::string good = SaveBytes(fresh);
  const size_t kCounts = 381;  // numSensors, numResponses, numNeeds
  const size_t kLists = kCounts + 20 + 4 + 4996 + 8 + 4 + 8;
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"MAX_MEDIATOR_LEVEL -1", 120, -1},
      {"MAX_MEDIATOR_LEVEL huge", 120, INT32_MAX},
      {"MAX_MEDIATOR_LEVEL above the tables", 120, 4},
      {"MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL -1", 124, -1},
      {"MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL 5", 128, 5},
      {"interval row length", 141, 1000000},
      {"interval row length negative", 141, -3},
      {"numSensors 0", kCounts, 0},
      {"numSensors huge", kCounts, INT32_MAX},
      {"numResponses -1", kCounts + 4, -1},
      {"numResponses huge", kCounts + 4, 100000000},
      {"numNeeds 0", kCounts + 8, 0},
      {"numNeeds huge", kCounts + 8, INT32_MAX},
      {"sensor mode count", kCounts + 20, 1},
      {"response", kLists - 12, 3},
      {"learning events count", kLists, INT32_MAX},
      {"learning events negative", kLists + 12, -1},
      {"receptor count", kLists + 16, 1000},
  };
  ASSERT_EQ(2, At<int32_t>(good, kCounts));
  ASSERT_EQ(0, At<int32_t>(good, kLists - 12));
  for (const Case& c : cases) {
    std::string bytes = good;
    Put<int32_t>(&bytes, c.offset, c.value);
    ExpectRefused(bytes, c.what);
  }
}

// Identifiers up to two below the end load; the next neuron then gets the
// last identifier that names a neuron.
TEST_F(BadFileTest, IdentifiersNearTheEndLoad) {
  Kavra::Receptor* r = source_->receptors.back();
  uint64_t id = r->id;
  r->id = Kavra::NULL_ID - 2;
  std::string bytes = SaveBytes(*source_);
  r->id = id;
  ASSERT_TRUE(LoadBytes(*target_, bytes));
  EXPECT_EQ(Kavra::NULL_ID - 1, target_->nextNeuronId);
  target_->addResponse();
  EXPECT_EQ(Kavra::NULL_ID - 1, target_->motors.back()->id);
}

// Counts that the bytes after them cannot back, read from a pipe, whose
// size the loader cannot know: refused within a small memory bound, because
// nothing is allocated for records the stream has not given.
TEST_F(BadFileTest, DamagedCountsThroughAPipeAllocateNothingAhead) {
  if (!KAVRA_TEST_ADDRESS_SPACE_LIMIT) GTEST_SKIP() << "no address-space limit";
  const std::string good = SaveBytes(*source_);
  const size_t kCounts = 381;  // numSensors, numResponses, numNeeds
  ASSERT_EQ(4, At<int32_t>(good, kCounts));
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"20 million responses", kCounts + 4, 20000000},
      {"20 million needs", kCounts + 8, 20000000},
      {"200 million sensors", kCounts, 200000000},
      {"the most responses an int holds", kCounts + 4, INT32_MAX},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    Put<int32_t>(&bytes, c.offset, c.value);
    EXPECT_EXIT(LoadFromPipeUnderLimit(*target_, bytes, 64 << 20),
                ::testing::ExitedWithCode(0), "")
        << c.what;
  }
  // The same bound loads the whole file.
  EXPECT_EXIT(LoadFromPipeUnderLimit(*target_, good, 64 << 20),
              ::testing::ExitedWithCode(1), "");
}

// Damage that a save writes faithfully: the network is changed in memory,
// saved, and restored.
TEST_F(BadFileTest, DamagedRecords) {
  Kavra& net = *source_;
  ASSERT_GE(net.receptors.size(), 3u);
  Kavra::Receptor* r = NULL;  // a receptor of mode 0 with mediators on it
  for (Kavra::Receptor* c : net.receptors) {
    if (c->sensorMode == 0 && !c->notifyList.empty() &&
        !c->superSensorModes.empty())
      r = c;
  }
  ASSERT_NE(nullptr, r);
  Kavra::Receptor* other =
      net.receptors[0] == r ? net.receptors[1] : net.receptors[0];
  Kavra::Mediator* m = NULL;  // a mediator with a response and an enabling
  for (Kavra::Mediator* c : net.mediators) {
    if (c->response != NULL &&
        c->effectEnablings.size() + c->responseEnablings.size() > 0)
      m = c;
  }
  ASSERT_NE(nullptr, m);
  Kavra::EnablingSet& set =
      m->effectEnablings.size() > 0 ? m->effectEnablings : m->responseEnablings;
  Kavra::Mediator* top = NULL;  // a mediator of level 1 or more
  for (Kavra::Mediator* c : net.mediators) {
    if (c->level > 0) top = c;
  }
  ASSERT_NE(nullptr, top);
  ASSERT_FALSE(net.learningEvents[0].empty());

  struct Case {
    const char* what;
    std::function<void()> damage;
    std::function<void()> repair;
  };
  std::vector<Case> cases;
  auto swapIn = [&cases](const char* what, auto* field, auto value) {
    auto saved = *field;
    cases.push_back({what, [=] { *field = value; }, [=] { *field = saved; }});
  };
  swapIn("receptor sensor mode", &r->sensorMode, 2);
  swapIn("receptor sensor mode negative", &r->sensorMode, -1);
  swapIn("receptor of the other mode's tree", &r->sensorMode, 1);
  swapIn("receptor type", &r->type, static_cast<int>(MEDIATOR));
  swapIn("duplicate identifier", &r->id, other->id);
  swapIn("no identifier", &r->id, Kavra::NULL_ID);
  swapIn("identifier whose next one means no neuron", &r->id,
         Kavra::NULL_ID - 1);
  swapIn("motor response", &net.motors[1]->response, 2);
  swapIn("mediator type", &m->type, static_cast<int>(RECEPTOR));
  swapIn("mediator level", &m->level, m->level + 1);
  swapIn("mediator level above its parts", &top->level, top->level + 1);
  swapIn("mediator level negative", &top->level, -1);
  swapIn("mediator cause is a motor", &m->cause,
         static_cast<Kavra::Neuron*>(net.motors[0]));
  swapIn("mediator without its response", &m->response,
         static_cast<Kavra::Motor*>(NULL));
  swapIn("enabling timer unset", &set.enablings[0]->timerIndex, -1);
  swapIn("notify event type", &r->notifyList[0]->eventType,
         static_cast<Kavra::EVENT_TYPE>(3));
  swapIn("notify entry of another role", &r->notifyList[0]->eventType,
         r->notifyList[0]->eventType == Kavra::CAUSE_EVENT
             ? Kavra::EFFECT_EVENT
             : Kavra::CAUSE_EVENT);
  swapIn("notify entry for another mediator", &r->notifyList[0]->mediator, top);
  swapIn("learning event of a mediator in list 0",
         &net.learningEvents[0][0]->neuron, static_cast<Kavra::Neuron*>(m));
  swapIn("goal count of a neuron", &other->goals.values.values,
         std::vector<double>(3, 0.0));
  swapIn("mode index", &net.sensorModes[1]->mode, 0);
  swapIn("mode subset out of range", &net.sensorModes[1]->subsets,
         std::vector<int>{2});
  swapIn("mode subset named twice", &net.sensorModes[1]->subsets,
         std::vector<int>{0, 0});
  swapIn("mode subset that does not contain it", &net.sensorModes[0]->subsets,
         std::vector<int>{1});
  swapIn("mode link without its mirror", &net.sensorModes[0]->supersets,
         std::vector<int>{});
  swapIn("mask length", &net.sensorModes[0]->mask, std::vector<bool>(5, true));
  swapIn("response chosen", &net.response, 3);
  swapIn("homeostat need index", &net.homeostats[1]->needIndex, 0);
  swapIn("receptor link without its pair", &other->subSensorModes,
         std::vector<Kavra::Receptor*>{r});
  swapIn("centroid that is not the tree's pattern", &r->centroid,
         std::vector<float>{9.0f, 9.0f, 9.0f, 9.0f});

  for (Case& c : cases) {
    c.damage();
    std::string bytes = SaveBytes(net);
    c.repair();
    ExpectRefused(bytes, c.what);
  }
  // Repaired, the source loads again.
  EXPECT_TRUE(LoadBytes(*target_, SaveBytes(net)));

  // A timer past its level's row is what a shortened row leaves; it is
  // safe (it expires at once) and loads.
  int timer = set.enablings[0]->timerIndex;
  set.enablings[0]->timerIndex = 3;
  std::string bytes = SaveBytes(net);
  set.enablings[0]->timerIndex = timer;
  ASSERT_TRUE(LoadBytes(*target_, bytes));
  EXPECT_EQ(bytes, SaveBytes(*target_));
}

// Real values that no operation makes infinite or NaN are refused as such:
// every real parameter, the firing strengths of receptors and motors and of
// their learning events, and infinite motives.
TEST_F(BadFileTest, NonFiniteValuesNoOperationMakesAreRefused) {
  Kavra& net = *source_;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Kavra::Receptor* r = net.receptors.front();
  Kavra::Mediator* m = NULL;  // a mediator with an enabling
  for (Kavra::Mediator* c : net.mediators) {
    if (c->effectEnablings.size() + c->responseEnablings.size() > 0) m = c;
  }
  ASSERT_NE(nullptr, m);
  Kavra::EnablingSet& set =
      m->effectEnablings.size() > 0 ? m->effectEnablings : m->responseEnablings;
  ASSERT_FALSE(net.learningEvents[0].empty());
  Kavra::LearningEvent* event = net.learningEvents[0].front();

  struct Case {
    const char* what;
    double* field;
    double value;
  };
  std::vector<Case> cases = {
      {"MIN_ENABLEMENT NaN", &net.MIN_ENABLEMENT, nan},
      {"INITIAL_ENABLEMENT infinite", &net.INITIAL_ENABLEMENT, inf},
      {"DRIVE_ATTENUATION NaN", &net.DRIVE_ATTENUATION, -nan},
      {"FIRING_STRENGTH_LEARNING_DAMPER infinite",
       &net.FIRING_STRENGTH_LEARNING_DAMPER, -inf},
      {"LEARNING_DECREASE_VELOCITY NaN", &net.LEARNING_DECREASE_VELOCITY, nan},
      {"LEARNING_INCREASE_VELOCITY infinite", &net.LEARNING_INCREASE_VELOCITY,
       inf},
      {"RESPONSE_RANDOMNESS NaN", &net.RESPONSE_RANDOMNESS, nan},
      {"UTILITY_ASYMPTOTE infinite", &net.UTILITY_ASYMPTOTE, inf},
      {"receptor firing strength NaN", &r->firingStrength, nan},
      {"motor firing strength infinite", &net.motors[0]->firingStrength, inf},
      {"receptor motive infinite", &r->motive, inf},
      {"mediator motive infinite", &m->motive, -inf},
      {"enabling motive infinite", &set.enablings[0]->motive, inf},
      {"learning event strength NaN", &event->firingStrength, nan},
      {"learning event probability infinite", &event->probability, inf},
  };
  for (const Case& c : cases) {
    const double saved = *c.field;
    *c.field = c.value;
    std::string bytes = SaveBytes(net);
    *c.field = saved;
    ExpectRefused(bytes, c.what);
  }
  const float resolution = net.SENSOR_RESOLUTION;
  net.SENSOR_RESOLUTION = std::numeric_limits<float>::infinity();
  std::string bytes = SaveBytes(net);
  net.SENSOR_RESOLUTION = resolution;
  ExpectRefused(bytes, "SENSOR_RESOLUTION infinite");
  // Repaired, the source loads again.
  EXPECT_TRUE(LoadBytes(*target_, SaveBytes(net)));
}

// What operations do make non-finite loads and runs on: a goal of NaN value
// and sensors beyond any float carry NaN and infinities into needs, goal
// values, motives, sensors, centroids and need snapshots.
TEST(NetworkFileTest, NonFiniteValuesTheOperationsReachLoad) {
  World world(5);
  std::unique_ptr<Kavra> net(new Kavra(4, 3, 2, 17));
  std::vector<bool> all(4, true);
  std::vector<bool> alternate = {true, false, true, false};
  net->addSensorMode(all);
  ASSERT_EQ(1, net->addSensorMode(alternate, std::numeric_limits<float>::quiet_NaN()));
  std::vector<float> odd = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), 0, 1};
  std::vector<float> food = {0, 0, 1, 0};
  net->addGoal(0, food, 0, 1, std::numeric_limits<double>::quiet_NaN());
  net->addGoal(1, odd, 1, -std::numeric_limits<double>::infinity());
  for (int t = 0; t < 200; t++) {
    if (t % 7 == 0) {
      net->cycle(odd);
    } else {
      Step(*net, world, t);
    }
  }
  bool motiveNaN = false;
  for (const Kavra::Mediator* m : net->mediators) motiveNaN |= std::isnan(m->motive);
  ASSERT_TRUE(std::isnan(net->getNeed(0)) || motiveNaN)
      << "the NaN goal reached nothing";
  const std::string bytes = SaveBytes(*net);
  Kavra loaded;
  ASSERT_TRUE(LoadBytes(loaded, bytes));
  EXPECT_EQ(bytes, SaveBytes(loaded));
  for (int t = 0; t < 20; t++) Step(loaded, world, t);
}

}  // namespace
