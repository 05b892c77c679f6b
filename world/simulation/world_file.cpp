/*
 * Writes and reads the two ends of the world file, the head before the creature records and the
 * tail after the pools. A writer and its reader must go through the same fields in the same order,
 * since nothing in the file names a value. Readers collect into locals, ask the stream once
 * whether all went well, and only then assign.
 */
#include "world/simulation/world_file.h"

#include "common/random.h"
#include "world/simulation/checked_values.h"

namespace {

const int kMaxWindowSize = 65535;

}  // namespace

void writeWorldHead(ValueWriter& out, const World& w) {
  out.Int(w.numJozzes);
  out.Int(w.numMushrooms);
  out.Int(w.numPools);
  out.Ulong(w.randomSeed);
  // The generator writes to the FILE itself, so its result is handed to check. A world without a
  // generator passes false here instead of being dereferenced.
  out.check(w.random != nullptr && w.random->RAND_SAVE(out.file()));
  out.Ulong(w.objectSeed);
  out.Int(w.tmazeTerrain);
  out.Ulong(w.terrainSeed);
  out.Int(w.terrainDimension);
}

bool readRandomState(ValueReader& in, Random& r) {
  kavra_ulong words[Random::N];
  for (int i = 0; i < Random::N; i++) words[i] = in.Ulong();
  const int index = readIntIn(in, 0, Random::UNSEEDED);
  if (!in.ok()) return false;
  for (int i = 0; i < Random::N; i++) r.mt[i] = words[i];
  r.mti = index;
  return true;
}

bool readWorldHead(ValueReader& in, World& w) {
  const int numJozzes = readIntIn(in, 0, kMaxJozzes);
  const int numMushrooms = readIntIn(in, 0, kMaxWorldObjects);
  const int numPools = readIntIn(in, 0, kMaxWorldObjects);
  const kavra_ulong randomSeed = in.Ulong();
  std::unique_ptr<Random> random(new Random(randomSeed));
  // The result can go unused: a failed read shows in the in.ok() test below, before w.random is
  // replaced.
  readRandomState(in, *random);
  const kavra_ulong objectSeed = in.Ulong();
  const int tmazeTerrain = readIntIn(in, 0, 1);
  const kavra_ulong terrainSeed = in.Ulong();
  // A T-maze needs five cells a side.
  const int terrainDimension = readIntIn(in, tmazeTerrain == 1 ? 5 : 2, kMaxTerrainDimension);
  if (!in.ok()) return false;
  w.numJozzes = numJozzes;
  w.numMushrooms = numMushrooms;
  w.numPools = numPools;
  w.randomSeed = randomSeed;
  w.random = std::move(random);
  w.objectSeed = objectSeed;
  w.tmazeTerrain = tmazeTerrain;
  w.terrainSeed = terrainSeed;
  w.terrainDimension = terrainDimension;
  return true;
}

void writeWorldTail(ValueWriter& out, const World& w) {
  out.Int(w.windowWidth);
  out.Int(w.windowHeight);
  out.Int(w.paneMode);
  for (float c : w.cameraPosition) out.Float(c);
  out.Int(w.runState);
  out.Bool(w.runFlag);
  out.Bool(w.wireframe);
}

bool readWorldTail(ValueReader& in, World& w) {
  const int width = readIntIn(in, 1, kMaxWindowSize);
  const int height = readIntIn(in, 1, kMaxWindowSize);
  const int paneMode = readIntIn(in, JOZZ_PANE, BOTH_PANES);
  float camera[3];
  for (float& c : camera) c = readFinite(in);
  const int runState = readIntIn(in, MANUAL, HELP);
  const bool runFlag = readFlag(in);
  const bool wireframe = readFlag(in);
  if (!in.ok()) return false;
  w.windowWidth = width;
  w.windowHeight = height;
  // Not stored in the file, so it is derived again; the division drops the remainder, as in 690 /
  // 8 = 86.
  w.bandHeight = height / 8;
  w.paneMode = paneMode;
  for (int i = 0; i < 3; i++) w.cameraPosition[i] = camera[i];
  w.runState = runState;
  w.runFlag = runFlag;
  w.wireframe = wireframe;
  return true;
}
