// The whole world file: its layout, round trips, resumed runs, damaged
// files and failed saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/tests/batch_options.h"
#include "world/tests/run_program.h"
#include "world/tests/value_text.h"

namespace {

// A world to load into, run as a batch run would.
struct BatchWorld : World {
  BatchWorld() { animate = false; }
};

// Makes a directory of its own and removes it with everything in it at the end of the scope.
// Helpers take it by reference, since destroying a copy would remove the directory too.
class TempDir {
 public:
  TempDir() {
    char dir[] = "/tmp/world_filesXXXXXX";
    path_ = mkdtemp(dir) != nullptr ? dir : "";
  }
  ~TempDir() {
    std::string cmd = "rm -rf '" + path_ + "'";
    EXPECT_EQ(0, system(cmd.c_str()));
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Returns void because the fatal ASSERT macros need that; a failed one leaves only this helper,
// not the calling test.
void writeText(const std::string& path, const std::string& text) {
  FILE* fp = fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, fp);
  fwrite(text.data(), 1, text.size(), fp);
  fclose(fp);
}

// The world file of `w`, as text.
std::string saved(const World& w, const TempDir& dir) {
  // Each call writes over the same name, so only the returned text lasts.
  const std::string path = dir.file("saved.world");
  EXPECT_TRUE(saveWorld(w, path.c_str()));
  return readWholeFile(path);
}

// A world built from `o`, run for `cycles` steps. Creature ids count from
// 0, as in a program that makes one world.
std::string runAndSave(const WorldOptions& o, int cycles, const TempDir& dir) {
  // The counter is shared by all worlds and ids are written to the file. Without the reset a
  // second world with the same seed would save different bytes.
  Jozz::nextId = 0;
  World w(o);
  std::string error;
  EXPECT_TRUE(initWorld(w, &error)) << error;
  w.cycles = cycles;
  runWorld(w);
  return saved(w, dir);
}

// Loads `text`; the message on failure.
bool loads(const std::string& text, World& w, std::string* error) {
  // The text is read through the open file; the name set below only has to turn up in the error
  // message.
  TempText file(text);
  w.loadFile = "damaged.world";
  return initWorldFrom(w, file.fp, error);
}

// Where each record starts in the file of a world.
struct Layout {
  // All positions are line indexes counted from 0, matching the vector that textLines returns.
  std::vector<size_t> creatures;  // first line of each creature record
  size_t selected, states, mushrooms, pools, tail, lines;
};

Layout layoutOf(const World& w) {
  Layout l;
  size_t at = 633;
  for (const auto& j : w.jozzes) {
    l.creatures.push_back(at);
    const size_t brain = textLines(writtenText([&](ValueWriter& out) {
                           out.check(j->brain->save(out.file()));
                         })).size();
    at += 13 + 5 + brain + 7;
  }
  l.selected = at++;
  l.states = at;
  at += 15 * w.jozzes.size();
  l.mushrooms = at;
  at += 14 * w.mushrooms.size();
  l.pools = at;
  at += 13 * w.pools.size();
  l.tail = at;
  l.lines = at + 9;
  return l;
}

// GoogleTest makes a new fixture for each test, so the run is repeated and no test sees another's
// changes. The text, its lines and the layout all describe the world as it was after SetUp.
class WorldFileTest : public ::testing::Test {
 protected:
  // Two creatures, a mushroom and a pool, after 300 steps.
  void SetUp() override {
    std::string error;
    Jozz::nextId = 0;
    ASSERT_TRUE(initWorld(world, &error)) << error;
    world.cycles = 300;
    runWorld(world);
    text = saved(world, dir);
    lines = textLines(text);
    layout = layoutOf(world);
  }

  // The file with line n replaced.
  std::string with(size_t n, const std::string& value) const {
    // Works on a copy, so each case starts from the good file and differs from it in one line.
    std::vector<std::string> changed = lines;
    changed[n] = value;
    return joinLines(changed);
  }

  // Members are destroyed in reverse order, so the directory, declared first, outlasts the world.
  TempDir dir;
  World world{batchOptions(2, 1, 1, 31)};
  std::string text;
  std::vector<std::string> lines;
  Layout layout;
};

TEST_F(WorldFileTest, FieldsInOrderOneValuePerLine) {
  ASSERT_EQ(layout.lines, lines.size());
  EXPECT_EQ("2", lines[0]);
  EXPECT_EQ("31", lines[3]);
  // Each creature: its pose, its id, flags and cycles, its brain (format 8),
  // its colour and start.
  for (size_t k = 0; k < 2; k++) {
    // Offsets count from the start of the record: 13 is the id, after the pose, and 18 is the
    // first line of the brain, after the five lines of id, flags and cycles.
    const size_t c = layout.creatures[k];
    EXPECT_EQ(std::to_string(world.jozzes[k]->id), lines[c + 13]) << k;
    EXPECT_EQ(world.jozzes[k]->gotFood ? "1" : "0", lines[c + 14]);
    EXPECT_EQ("-1", lines[c + 16]);  // the step gives no cycle numbers
    EXPECT_EQ("8", lines[c + 18]);
    EXPECT_EQ("\"@(#) Kavra format 8\"", lines[c + 19]);
  }
  EXPECT_EQ("0", lines[layout.selected]);
  // Skips the first creature's 15 state lines to reach offset 6 of the second.
  EXPECT_EQ(std::to_string(world.states[1].cellX), lines[layout.states + 15 + 6]);
  EXPECT_EQ(world.mushrooms[0]->alive ? "1" : "0", lines[layout.mushrooms]);
  EXPECT_EQ("850", lines[layout.tail]);
  EXPECT_EQ("690", lines[layout.tail + 1]);
  EXPECT_EQ("2", lines[layout.tail + 2]);
  EXPECT_EQ("0.100000", lines[layout.tail + 3]);
  EXPECT_EQ("0", lines.back());
  // One value per line: a number or a quoted string.
  const std::regex value("-?[0-9]+(\\.[0-9]{6})?|\"[^\"]*\"");
  // regex_match must cover the whole line, so nan, an exponent or a second value on the line
  // fails. A fraction has exactly six decimals.
  for (size_t n = 0; n < lines.size(); n++) {
    EXPECT_TRUE(std::regex_match(lines[n], value)) << n << ": " << lines[n];
  }
}

TEST_F(WorldFileTest, SameSeedsSameBytes) {
  // Repeats what SetUp did, with the same options and 300 steps, and the id counter set back in
  // both.
  EXPECT_TRUE(text == runAndSave(batchOptions(2, 1, 1, 31), 300, dir));
  EXPECT_FALSE(text == runAndSave(batchOptions(2, 1, 1, 32), 300, dir));
}

TEST_F(WorldFileTest, LoadThenSaveGivesTheSameBytes) {
  BatchWorld back;
  std::string error;
  ASSERT_TRUE(loads(text, back, &error)) << error;
  // Equal bytes mean that turning the six-decimal text into numbers and back loses nothing more.
  EXPECT_TRUE(text == saved(back, dir));
  EXPECT_EQ(2, back.numJozzes);
  EXPECT_EQ(31u, back.randomSeed);
}

// Compares two runs resumed from the same text with each other, not with a run that was never
// interrupted: the file rounds to six decimals, so a loaded world can differ slightly from the one
// saved.
TEST_F(WorldFileTest, ResumingALoadedWorldIsDeterministic) {
  std::string resumed[2];
  for (std::string& r : resumed) {
    BatchWorld back;
    std::string error;
    ASSERT_TRUE(loads(text, back, &error)) << error;
    back.cycles = 200;
    runWorld(back);
    r = saved(back, dir);
  }
  EXPECT_TRUE(resumed[0] == resumed[1]);
  // The 200 further steps must have changed the world, or equal results would prove little.
  EXPECT_FALSE(text == resumed[0]);
}

// Cut at every line of a fresh world of one creature, one mushroom and
// one pool.
TEST(WorldFileDamage, EveryTruncationIsRefused) {
  TempDir dir;
  World fresh(batchOptions(1, 1, 1, 12));
  std::string error;
  ASSERT_TRUE(initWorld(fresh, &error)) << error;
  const std::vector<std::string> lines = textLines(saved(fresh, dir));
  const std::string refusal = "Cannot load from file damaged.world\n";
  std::string prefix;
  for (size_t n = 0; n < lines.size(); n++) {
    BatchWorld back;
    EXPECT_FALSE(loads(prefix, back, &error)) << n;
    EXPECT_EQ(refusal, error) << n;
    EXPECT_TRUE(back.jozzes.empty());
    EXPECT_EQ(nullptr, back.terrain.get());
    prefix += lines[n] + "\n";
  }
  BatchWorld whole;
  EXPECT_TRUE(loads(prefix, whole, &error)) << error;
}

// A file with any one of its lines deleted is refused with the load's
// message: every value is read whole, so the values after the gap cannot
// shift into place. The world has run long enough for its creature's brain
// to hold mediators, enablings and learning events.
TEST(WorldFileDamage, EveryLineDeletionIsRefused) {
  TempDir dir;
  const std::vector<std::string> lines = textLines(runAndSave(batchOptions(1, 1, 1, 12), 120, dir));
  ASSERT_GT(lines.size(), 2000u);
  int loaded = 0;
  for (size_t n = 0; n < lines.size(); n++) {
    std::vector<std::string> damaged = lines;
    damaged.erase(damaged.begin() + static_cast<long>(n));
    BatchWorld back;
    std::string error;
    if (loads(joinLines(damaged), back, &error)) {
      loaded++;
      ADD_FAILURE() << "loaded without line " << n << " (" << lines[n] << ")";
    } else {
      EXPECT_EQ("Cannot load from file damaged.world\n", error) << n;
    }
  }
  EXPECT_EQ(0, loaded) << "of " << lines.size() << " deletions";
}

TEST_F(WorldFileTest, OutOfRangeValuesAreRefused) {
  const size_t c0 = layout.creatures[0];
  struct Case {
    const char* what;
    size_t line;
    const char* value;
  } cases[] = {
      {"negative creature count", 0, "-1"},
      {"creature count beyond the file", 0, "3"},
      {"dimension", 632, "1"},
      {"creature x off the terrain", c0 + 3, "0.300000"},
      {"creature z negative", c0 + 5, "-0.060000"},
      {"creature y not a number", c0 + 4, "nan"},
      {"rotation rate infinite", c0 + 1, "inf"},
      {"gotFood other than 0 or 1", c0 + 14, "2"},
      {"brain parameter the writer refuses", c0 + 20, "1e96"},
      {"brain parameter not a number", c0 + 21, "nan"},
      {"brain parameter infinite", c0 + 22, "-inf"},
      {"start x off the terrain", c0 + layout.creatures[1] - c0 - 4, "5.000000"},
      {"selected creature", layout.selected, "2"},
      {"selected below -1", layout.selected, "-2"},
      {"state heading", layout.states + 8, "4"},
      {"state cell", layout.states + 6, "4"},
      {"state pending turn", layout.states + 14, "-1.000000"},
      {"mushroom alive flag", layout.mushrooms, "7"},
      {"mushroom off the terrain", layout.mushrooms + 4, "1.000000"},
      {"pool position not a number", layout.pools + 5, "-nan"},
      {"pane mode", layout.tail + 2, "3"},
      {"run state", layout.tail + 6, "-1"},
      {"window width", layout.tail, "0"},
  };
  for (const Case& c : cases) {
    BatchWorld back;
    std::string error;
    EXPECT_FALSE(loads(with(c.line, c.value), back, &error)) << c.what;
    EXPECT_EQ("Cannot load from file damaged.world\n", error) << c.what;
  }
}

// A pending move longer than one move (three blocks forward would take the
// creature through whatever stands in between) is refused; the longest
// forward move and a whole turn load.
TEST_F(WorldFileTest, PendingMovesAreBoundByTheMove) {
  const size_t kind = layout.states + 13, remaining = layout.states + 14;
  struct Case {
    const char* kind;
    const char* remaining;
    bool loads;
  } cases[] = {
      {"1", "0.150000", false}, {"1", "0.055901", false}, {"1", "0.055900", true},
      {"1", "0.050000", true},  {"2", "90.000000", true}, {"3", "90.000100", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> changed = lines;
    changed[kind] = c.kind;
    changed[remaining] = c.remaining;
    BatchWorld back;
    std::string error;
    EXPECT_EQ(c.loads, loads(joinLines(changed), back, &error)) << c.kind << " " << c.remaining;
  }
}

// The first creature's brain replaced by a network of another shape.
TEST_F(WorldFileTest, ABrainOfAnotherShapeIsRefused) {
  // The brain begins after 13 + 5 lines and ends 7 lines before the next creature's record.
  const size_t brainStart = layout.creatures[0] + 18;
  const size_t brainLines = layout.creatures[1] - 7 - brainStart;
  for (int sensors : {12, 10}) {
    // The replacement is a complete saved network, so its text is well formed and only its shape
    // can be the reason for the refusal.
    Kavra other;
    other.initNet(sensors, 6, 2, 5);
    const std::vector<std::string> brain =
        textLines(writtenText([&](ValueWriter& out) { out.check(other.save(out.file())); }));
    // Joins the lines before the brain, the other brain and the lines after it; the new brain may
    // have another length.
    std::vector<std::string> changed(lines.begin(), lines.begin() + brainStart);
    changed.insert(changed.end(), brain.begin(), brain.end());
    changed.insert(changed.end(), lines.begin() + brainStart + brainLines, lines.end());
    BatchWorld back;
    std::string error;
    EXPECT_FALSE(loads(joinLines(changed), back, &error)) << sensors;
    EXPECT_EQ("Cannot load from file damaged.world\n", error);
  }
}

TEST_F(WorldFileTest, TrainingWithSeveralLoadedCreaturesIsRefused) {
  BatchWorld back;
  // Set before loading, because the number of creatures is known only once the file is read, and
  // this file holds two.
  back.numTrainingTrials = 2;
  std::string error;
  EXPECT_FALSE(loads(text, back, &error));
  // Position 0 means the message starts with this line; more text may follow it.
  EXPECT_EQ(0u, error.find("Number of jozzes must equal 1 for training\n"));
}

// A save that fails part way leaves the old file as it was.
TEST_F(WorldFileTest, AFailedSaveKeepsThePreviousFile) {
  const std::string path = dir.file("kept.world");
  writeText(path, "the previous world\n");
  // fork copies unwritten stdio buffers, so they are emptied first to keep output from appearing
  // twice.
  fflush(nullptr);
  // The size limit lasts for the rest of a process, so a child takes it and the later saves here
  // are unaffected.
  pid_t pid = fork();
  if (pid == 0) {
    // Files of this process may not grow past 4096 bytes.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit runs no destructors, so the child doesn't delete the directory the parent still uses.
    // Status 3 stands for a save that reported failure, 0 for one that succeeded.
    _exit(saveWorld(world, path.c_str()) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(3, WEXITSTATUS(status));
  EXPECT_EQ("the previous world\n", readWholeFile(path));

  // On Linux /dev/full can be opened, but writing to it fails as on a full disk. The next path
  // fails earlier, as its folder doesn't exist.
  EXPECT_FALSE(saveWorld(world, "/dev/full"));
  EXPECT_FALSE(saveWorld(world, dir.file("no/such/folder.world").c_str()));
  std::string error;
  world.saveFile = "/dev/full";
  EXPECT_FALSE(shutdownWorld(world, &error));
  EXPECT_EQ("Cannot save to file /dev/full\n", error);
  // The world is taken down even though its save failed.
  EXPECT_TRUE(world.jozzes.empty());
}

// The program itself: a batch run and a damaged load.
TEST(JozzWorldBatch, RunsSavesAndRefusesDamagedFiles) {
  TempDir dir;
  const std::string a = dir.file("a.world"), b = dir.file("b.world");
  const std::vector<std::string> args = {"-noGraphics", "-cycles",       "50", "-randomSeed",
                                         "8",           "-numMushrooms", "2"};
  // Two processes with the same arguments except for the save name must write the same bytes.
  for (const std::string& file : {a, b}) {
    std::vector<std::string> withSave = args;
    withSave.push_back("-save");
    withSave.push_back(file);
    ProgramRun run = runProgram(JOZZ_WORLD_PATH, withSave);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.out);
    EXPECT_EQ("", run.err);
  }
  const std::string world = readWholeFile(a);
  ASSERT_FALSE(world.empty());
  EXPECT_TRUE(world == readWholeFile(b));

  // Cut short: refused, and the -save file is left alone.
  const std::string damaged = dir.file("damaged.world");
  // Half of a good file, so the head is intact in form but the records break off.
  writeText(damaged, world.substr(0, world.size() / 2));
  ProgramRun run =
      runProgram(JOZZ_WORLD_PATH, {"-noGraphics", "-cycles", "5", "-load", damaged, "-save", b});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Cannot load from file " + damaged + "\n", run.err);
  EXPECT_TRUE(world == readWholeFile(b));
  run = runProgram(JOZZ_WORLD_PATH, {"-noGraphics", "-cycles", "5", "-load", dir.file("none")});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Cannot load from file " + dir.file("none") + "\n", run.err);

  // Loaded and run on, it saves over its own file.
  run = runProgram(JOZZ_WORLD_PATH, {"-noGraphics", "-cycles", "5", "-load", a, "-save", a});
  // Loading and saving use one path, so the file must be read before the save replaces it. The
  // five added steps make the bytes differ.
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_FALSE(world == readWholeFile(a));
  run = runProgram(JOZZ_WORLD_PATH, {"-noGraphics", "-cycles", "1", "-save", "/dev/full"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Cannot save to file /dev/full\n", run.err);
}

}  // namespace
