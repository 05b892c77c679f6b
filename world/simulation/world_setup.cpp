/*
 * Builds a world from its options or a world file, runs its cycles, saves it and takes it apart.
 * Both sources go through the same stages: seeds and generator, terrain, creatures, their states,
 * mushrooms, pools. Later stages lean on earlier ones, and a file being loaded is read piece by
 * piece along the way through one shared reader. Whichever stage fails, the half-built world is
 * torn down and a message handed back.
 */
#include "world/simulation/world_setup.h"

#include <stdio.h>
#include <time.h>

#include <algorithm>
#include <memory>

#include "common/file_replace.h"
#include "common/random.h"
#include "common/stream_buffer.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/program/options.h"
#include "world/simulation/checked_values.h"
#include "world/simulation/world_file.h"
#include "world/simulation/world_step.h"
#include "world/terrain/terrain.h"
#include "world/terrain/tmaze_terrain.h"

namespace {

const int kPlacementTries = 1000;
const float kMushroomColour[3] = {1.0f, 1.0f, 0.0f};
const float kPoolColour[3] = {0.0f, 0.0f, 1.0f};

bool standsOn(const Terrain& t, const WorldObject& o, int x, int z) {
  int ox, oz;
  objectCell(t, o, &ox, &oz);
  return ox == x && oz == z;
}

template <typename List>
bool anyStandsOn(const Terrain& t, const List& list, int x, int z) {
  for (const auto& o : list) {
    if (standsOn(t, *o, x, z)) return true;
  }
  return false;
}

// The world file initWorld reads from, when it loads.
class LoadFile {
 public:
  LoadFile(FILE* fp, const std::string& name) : name_(name), fp_(fp), in_(fp) {}
  bool loading() const { return fp_ != nullptr; }
  ValueReader& in() { return in_; }
  std::string refusal() const { return "Cannot load from file " + name_ + "\n"; }

 private:
  std::string name_;
  FILE* fp_;
  ValueReader in_;
};

// Some callers pass *error itself as the message; destroyWorld does not touch it, and the
// self-assignment keeps the text.
bool fail(World& w, std::string* error, const std::string& message) {
  destroyWorld(w);
  *error = message;
  return false;
}

// False when the terrain cannot be made (a T-maze too small).
bool makeTerrain(World& w, std::string* error) {
  const int d = w.terrainDimension;
  if (w.tmazeTerrain == 1) {
    // w.terrain takes ownership on the next line, before built() is asked, so a maze that cannot
    // be built is still deleted by the teardown.
    w.tmaze = new TmazeTerrain(w.terrainSeed, d, d, kBlockSize);
    w.terrain.reset(w.tmaze);
    if (!w.tmaze->built()) {
      *error = TmazeTerrain::kTooSmallMessage;
      return false;
    }
  } else {
    w.terrain.reset(new Terrain(w.terrainSeed, d, d, 5, 2, std::max(2, d / 2), 10, 0, kBlockSize));
  }
  // The terrain is made d by d, so half its width serves for both x and z. The tail of a loaded
  // file replaces this position later.
  const float half = w.terrain->width * w.terrain->blockSize / 2;
  w.cameraPosition[0] = half;
  w.cameraPosition[1] = 0.5f;
  w.cameraPosition[2] = half;
  return true;
}

// Places `count` objects into `list`, each with up to kPlacementTries
// tries: `make` builds one where the placement draws put it (null when it
// cannot stand anywhere), `taken` tells whether a cell is taken already.
// With a load file each object's record is read over the first one made;
// the record is refused unless whole and on the terrain (and, for a
// creature, with a brain of the creature's shape).
template <typename Object, typename Make, typename Taken>
bool placeAll(World& w, int count, std::vector<std::unique_ptr<Object>>& list, LoadFile& file,
              const char* failure, Make make, Taken taken, std::string* error) {
  for (int n = 0; n < count; n++) {
    bool placed = false;
    for (int attempt = 0; attempt < kPlacementTries && !placed; attempt++) {
      std::unique_ptr<Object> o = make();
      if (!o) break;
      if (file.loading()) {
        o->load(file.in());
        if (!file.in().ok()) {
          *error = file.refusal();
          return false;
        }
        // A saved object keeps its cell even if another stands there: taken is not asked, and the
        // first try is the only one.
        placed = true;
      } else {
        int x, z;
        objectCell(*w.terrain, *o, &x, &z);
        placed = !taken(x, z);
      }
      if (placed) list.push_back(std::move(o));
    }
    if (!placed) {
      *error = failure;
      return false;
    }
  }
  return true;
}

// Creatures are placed again on a creature's cell.
bool placeCreatures(World& w, Random& placement, LoadFile& file, std::string* error) {
  const Terrain& t = *w.terrain;
  auto make = [&]() {
    float colour[3];
    for (float& c : colour) c = static_cast<float>(placement.RAND_INTERVAL(0.0, 1.0));
    const RANDOM seed = placement.RAND();
    std::unique_ptr<Jozz> jozz(new Jozz(colour, w.terrain.get(), seed, w.random.get(),
                                        w.initHunger, w.initThirst));
    // All creatures start at the maze's first path cell, so on a fresh maze a second creature
    // finds it taken at each of its 1000 tries and placement fails.
    if (w.tmaze != nullptr) {
      jozz->setCell(w.tmaze->path.front().first, w.tmaze->path.front().second, 0);
    }
    return jozz;
  };
  auto taken = [&](int x, int z) { return anyStandsOn(t, w.jozzes, x, z); };
  return placeAll(w, w.numJozzes, w.jozzes, file, "Cannot place jozz on terrain\n", make, taken,
                  error);
}

// Mushrooms (Object = Mushroom) or pools (Pool); a new one is placed again
// on a cell of `others` or of an earlier one of its kind.
template <typename Object, typename Others>
bool placeObjects(World& w, int count, const float colour[3],
                  std::vector<std::unique_ptr<Object>>& list,
                  const Others& others, Random& placement, LoadFile& file, std::string* error) {
  const Terrain& t = *w.terrain;
  auto make = [&]() {
    std::unique_ptr<Object> o(new Object(colour, w.terrain.get(), &placement));
    if (!o->placed) return std::unique_ptr<Object>();  // no plain cell found
    // The last path cell takes one object: with a mushroom there, a fresh maze refuses a pool as
    // well as a second mushroom.
    if (w.tmaze != nullptr) o->placeAtCell(w.tmaze->path.back().first, w.tmaze->path.back().second);
    return o;
  };
  auto taken = [&](int x, int z) {
    return anyStandsOn(t, others, x, z) || anyStandsOn(t, list, x, z);
  };
  return placeAll(w, count, list, file, Object::kCannotPlaceMessage, make, taken, error);
}

}  // namespace

// Defined here, where the classes held by unique_ptr are complete types; the header only declares
// them, and deleting them needs the full definitions.
World::World() = default;
World::World(const WorldOptions& options) : WorldOptions(options) {}
World::~World() = default;

bool initWorld(World& w, std::string* error) {
  if (w.loadFile.empty()) return initWorldFrom(w, nullptr, error);
  FILE* fp = fopen(w.loadFile.c_str(), "r");
  if (fp == nullptr) return fail(w, error, "Cannot load from file " + w.loadFile + "\n");
  stream_buffer::FileBuffer buffer(fp);
  const bool ok = initWorldFrom(w, fp, error);
  fclose(fp);
  return ok;
}

bool initWorldFrom(World& w, FILE* load, std::string* error) {
  LoadFile file(load, w.loadFile);
  if (file.loading()) {
    if (!readWorldHead(file.in(), w)) return fail(w, error, file.refusal());
    // The options could not tell how many creatures the file holds; refused
    // as the command line refuses it, with the usage.
    if (w.numTrainingTrials >= 0 && w.numJozzes != 1) {
      return fail(w, error, "Number of jozzes must equal 1 for training\n" + usageText());
    }
  } else {
    // The random seed is settled first because the other two fall back on it: with 7 given for it
    // alone, all three become 7. A seed taken from the time stays in the field, so a saved world
    // records it.
    if (w.randomSeed == kSeedNotGiven) w.randomSeed = static_cast<kavra_ulong>(time(nullptr));
    w.random.reset(new Random(w.randomSeed));
    if (w.objectSeed == kSeedNotGiven) w.objectSeed = w.randomSeed;
    if (w.terrainSeed == kSeedNotGiven) w.terrainSeed = w.randomSeed;
  }
  if (!makeTerrain(w, error)) return fail(w, error, *error);

  // A generator of its own, so the placement draws follow the object seed and do not advance
  // w.random.
  Random placement(w.objectSeed);
  if (!placeCreatures(w, placement, file, error)) return fail(w, error, *error);
  w.states.assign(w.jozzes.size(), JozzState());
  if (file.loading()) {
    ValueReader& in = file.in();
    w.selectedJozz = readIntIn(in, -1, w.numJozzes - 1);
    for (JozzState& s : w.states) {
      s.load(in, w.terrain->width, w.terrain->depth, w.terrain->blockSize);
    }
    if (!in.ok()) return fail(w, error, file.refusal());
  } else {
    w.selectedJozz = w.jozzes.empty() ? kNoIndex : 0;
    for (JozzState& s : w.states) s.response = WAIT;
  }
  // Mushrooms keep off the creatures' cells, but pools are checked against mushrooms and earlier
  // pools only, so a pool may share a cell with a creature.
  if (!placeObjects(w, w.numMushrooms, kMushroomColour, w.mushrooms, w.jozzes, placement, file,
                    error) ||
      !placeObjects(w, w.numPools, kPoolColour, w.pools, w.mushrooms, placement, file, error)) {
    return fail(w, error, *error);
  }
  if (file.loading() && !readWorldTail(file.in(), w)) return fail(w, error, file.refusal());
  return true;
}

void runWorld(World& w) {
  if (w.numTrainingTrials >= 0) {
    resetTraining(w);
    resetWorld(w);
  }
  w.cycle = 0;
  while (w.cycle < w.cycles) {
    // Tested before the step, so no cycle is spent once the last trial is done. Without training
    // the limit is -1, which a trial count going up from 0 does not meet.
    if (w.trial == w.numTrainingTrials) break;
    stepWorld(w);
    w.cycle++;
  }
}

// The records must go out in the order initWorldFrom reads them, so a change to one needs the same
// change to the other.
bool saveWorld(const World& w, const char* path) {
  return replaceFile(path, "w", [&w](FILE* fp) {
    ValueWriter out(fp);
    writeWorldHead(out, w);
    for (const auto& jozz : w.jozzes) jozz->save(out);
    out.Int(w.selectedJozz);
    for (const JozzState& s : w.states) s.save(out);
    for (const auto& m : w.mushrooms) m->save(out);
    for (const auto& p : w.pools) p->save(out);
    writeWorldTail(out, w);
    return out.ok();
  });
}

bool shutdownWorld(World& w, std::string* error) {
  bool saved = true;
  // Saving comes first, since destroyWorld drops the generator and the lists the file is written
  // from. A failed save does not hold up the teardown.
  if (!w.saveFile.empty() && !saveWorld(w, w.saveFile.c_str())) {
    *error = "Cannot save to file " + w.saveFile + "\n";
    saved = false;
  }
  destroyWorld(w);
  return saved;
}

// Objects go before the terrain and the generator, whose pointers they were built with. tmaze is
// cleared because it points at the terrain about to be deleted. fail may call this at any stage:
// clearing an empty list or resetting a null pointer does nothing.
void destroyWorld(World& w) {
  w.jozzes.clear();
  w.states.clear();
  w.mushrooms.clear();
  w.pools.clear();
  w.tmaze = nullptr;
  w.terrain.reset();
  w.random.reset();
  w.forcedPath.clear();
}
