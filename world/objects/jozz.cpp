/*
 * Runs the creature: a state record becomes a vector of 0 and 1 sensors, the brain answers with a
 * response, and cycle notes food or water taken. Motion is separate: cycle only returns the
 * response, and a caller turns it into a call of move, which keeps the body on the terrain. Every
 * placement ends in backToStart, which settles the pose through the same move code. Loading builds
 * a whole new state in locals before it replaces the current one.
 */
#include "world/objects/jozz.h"

#include <limits.h>
#include <math.h>

#include "network/homeostat.h"
#include "network/value_stream.h"
#include "world/simulation/checked_values.h"

namespace {

// Foot corners A, B, C, D in the body's frame.
const float kFeet[4][3] = {
    {-0.0125f, 0, 0.0125f},
    {0.0125f, 0, 0.0125f},
    {0.0125f, 0, -0.0125f},
    {-0.0125f, 0, -0.0125f},
};
const float kMaxStep = 0.75f;  // blocks a foot may climb or drop in one move
const float kTiny = 1e-10f;

// Writes `bits` bits of value into consecutive sensors from `first`, least
// significant bit first.
void setSensorBits(std::vector<Kavra::SENSOR>& sensors, int first, int bits, int value) {
  // Bits above `bits` are dropped. The blank face code 30 is binary 11110, so from sensor 6 it
  // writes 0, 1, 1, 1, 1.
  unsigned v = static_cast<unsigned>(value);
  for (int k = 0; k < bits; k++) {
    sensors[first + k] = (v & 1u) ? 1.0f : 0.0f;
    v >>= 1;
  }
}

const int kTerrainSensor = 3;  // 3 bits
const int kObjectSensor = 6;   // 5 bits

// The sensor masks of the three modes: all sensors, the open flags, the
// terrain and object codes.
std::vector<bool> modeMask(int mode) {
  std::vector<bool> mask(Jozz::kNumSensors, false);
  for (int s = 0; s < Jozz::kNumSensors; s++) {
    // Mode 1 takes sensors 0 to 2 and mode 2 takes sensors 3 to 10. isBrainShaped compares loaded
    // networks with these masks, so a change here makes it refuse networks saved with the old
    // ones.
    mask[s] = mode == 0 || (mode == 1 ? s < kTerrainSensor : s >= kTerrainSensor);
  }
  return mask;
}

// A goal's sensor pattern: the terrain and object codes, all else 0.
std::vector<Kavra::SENSOR> goalPattern(int terrainCode, int objectCode) {
  std::vector<Kavra::SENSOR> pattern(Jozz::kNumSensors, 0.0f);
  setSensorBits(pattern, kTerrainSensor, 3, terrainCode);
  setSensorBits(pattern, kObjectSensor, 5, objectCode);
  return pattern;
}

int takeId() {
  const int id = Jozz::nextId;
  // Wraps to 0 because adding 1 to INT_MAX would overflow a signed int.
  Jozz::nextId = Jozz::nextId == INT_MAX ? 0 : Jozz::nextId + 1;
  return id;
}

void cornersOf(const Pose& pose, float out[4][3]) {
  const Matrix4 m = pose.modelTransform();
  for (int k = 0; k < 4; k++) {
    // The fourth component is 1 so that the transform's translation applies to the corner as well
    // as its rotation.
    const float column[4] = {kFeet[k][0], kFeet[k][1], kFeet[k][2], 1.0f};
    float world[4];
    m.multiply(column, world);
    for (int c = 0; c < 3; c++) out[k][c] = world[c];
  }
}

}  // namespace

int Jozz::nextId = 0;

Jozz::Jozz(const float colourIn[3], Terrain* terrain, kavra_ulong placementSeed,
           Random* random, double initHunger, double initThirst)
    : id(takeId()),
      colour{colourIn[0], colourIn[1], colourIn[2]},
      startPosition{0, 0, 0},
      terrain(terrain),
      random(random),
      initHunger(initHunger),
      initThirst(initThirst) {
  place(placementSeed);
  // The brain has to exist before the needs are set, because setNeed does nothing without one.
  brain.reset(new Kavra());
  initBrain();
  setNeed(HUNGER, initHunger);
  setNeed(THIRST, initThirst);
  sensors.assign(kNumSensors, 0.0f);
}

Jozz::Jozz(Terrain* terrain)
    : id(takeId()),
      colour{0, 0, 0},
      startPosition{0, 0, 0},
      terrain(terrain),
      random(nullptr) {
  sensors.assign(kNumSensors, 0.0f);
}

void Jozz::initBrain() {
  // A new network holds all bits set as its seed, so every brain starts
  // from the same one.
  brain->initNet(kNumSensors, kNumResponses, kNumNeeds, brain->randomSeed);
  // The order of the modes matters: isBrainShaped expects each mask at the same index.
  for (int mode = 0; mode < 3; mode++) {
    std::vector<bool> mask = modeMask(mode);
    brain->addSensorMode(mask);
  }
  std::vector<Kavra::SENSOR> food = goalPattern(PLATFORM, MUSHROOM + kObjectCodeBase);
  std::vector<Kavra::SENSOR> water = goalPattern(PLATFORM, POOL + kObjectCodeBase);
  brain->addGoal(HUNGER, food, 2, EAT, 1.0);
  brain->addGoal(THIRST, water, 2, DRINK, 1.0);
}

void Jozz::senseState(const JozzState& state, std::vector<Kavra::SENSOR>& out) {
  out.assign(kNumSensors, 0.0f);
  out[0] = state.forwardClosed == 0 ? 1.0f : 0.0f;
  out[1] = state.rightClosed == 0 ? 1.0f : 0.0f;
  out[2] = state.leftClosed == 0 ? 1.0f : 0.0f;
  setSensorBits(out, kTerrainSensor, 3, state.terrainAhead);
  int code;
  // The blank face is tested first, so it gets its own code whichever range its value falls in.
  // Values up to 64, just below 'A', are objects and move up by 26; the rest are letters, so 'C'
  // gives 2.
  if (state.objectAhead == kBlankFace) {
    code = kBlankFaceCode;
  } else if (state.objectAhead <= 64) {
    code = state.objectAhead + kObjectCodeBase;
  } else {
    code = state.objectAhead - kFirstLetter;
  }
  setSensorBits(out, kObjectSensor, 5, code);
}

int Jozz::cycle(const JozzState& state, int cycleNumber) {
  senseState(state, sensors);
  const int response = brain ? brain->cycle(sensors) : WAIT;
  // Only the first meal is noted: once gotFood is set, a later EAT leaves foodCycle alone until
  // reset clears both. The water flag below works the same way.
  if (state.objectAhead == MUSHROOM && response == EAT && !gotFood) {
    gotFood = true;
    foodCycle = cycleNumber;
  }
  if (state.objectAhead == POOL && response == DRINK && !gotWater) {
    gotWater = true;
    waterCycle = cycleNumber;
  }
  return response;
}

void Jozz::setNeed(int need, double value) {
  if (brain) brain->setNeed(need, value);
}

double Jozz::getNeed(int need) const { return brain ? brain->getNeed(need) : 0.0; }

void Jozz::place(kavra_ulong seed) {
  random->RAND_PUSH();
  random->SRAND(seed);
  // The order of the three draws is part of what a seed means; swapping them would send the same
  // seed to another cell or heading. Unlike GroundObject, the creature accepts a cell of any kind.
  const int x = random->RAND_CHOICE(terrain->width);
  const int z = random->RAND_CHOICE(terrain->depth);
  const int orientation = random->RAND_CHOICE(4);
  setCell(x, z, orientation);
  random->RAND_POP();
}

void Jozz::setCell(int x, int z, int orientation) {
  if (orientation < 0 || orientation > 3) return;
  const double b = terrain->blockSize;
  // With blocks of size 2, cell (3, 0) and code 3 give x = 7, z = 1 and yaw 270.
  setStart(static_cast<float>((x + 0.5) * b), static_cast<float>((z + 0.5) * b),
           90.0f * orientation);
}

void Jozz::setStart(float x, float z, float yaw) {
  float y;
  Vector3 normal;
  terrain->getHeight(x, z, y, normal);
  startPosition[0] = x;
  startPosition[1] = y;
  startPosition[2] = z;
  startYaw = yaw;
  backToStart();
}

void Jozz::backToStart() {
  WorldObject::reset();
  setPosition(startPosition);
  setYaw(startYaw);
  // A move of zero length changes no corner's place, but it still sets the height from the four
  // corners and tilts the body to the slope. It works on the current pose, so the position and yaw
  // must be set before it.
  forward(0);
}

// Changes the yaw alone, with no look at the terrain; move calls it and then does the checks.
void Jozz::turn(float degrees) { pose.setYaw(pose.getYaw() + degrees); }

// Applies the motion to the pose first, then compares the ground under each foot corner before and
// after. A refusal restores the saved pose; otherwise the body is set on the ground and tilted. An
// unknown kind or an amount that is not finite is refused before anything changes.
bool Jozz::move(int kind, float amount) {
  if (kind < MOVE_AHEAD || kind > TURN_LEFT || !isfinite(amount)) return false;
  const Pose before = pose;
  float oldCorners[4][3], newCorners[4][3];
  cornersOf(pose, oldCorners);
  if (kind == MOVE_AHEAD) {
    float f[3];
    getForward(f);
    normalizeVector(f);
    pose.x += f[0] * amount;
    pose.y += f[1] * amount;
    pose.z += f[2] * amount;
  } else {
    turn(kind == TURN_RIGHT ? amount : -amount);
  }
  cornersOf(pose, newCorners);

  float heights[4];
  // With blocks of size 2 a corner may rise or drop by 1.5.
  const float limit = kMaxStep * terrain->blockSize;
  for (int k = 0; k < 4; k++) {
    float was;
    Vector3 normal;
    terrain->getHeight(oldCorners[k][0], oldCorners[k][2], was, normal);
    terrain->getHeight(newCorners[k][0], newCorners[k][2], heights[k], normal);
    // The comparison is negated so that a NaN height is refused too; written as `> limit` it would
    // let NaN through.
    if (!(fabsf(heights[k] - was) <= limit) || !isfinite(newCorners[k][0]) ||
        !isfinite(newCorners[k][2])) {
      pose = before;
      return false;
    }
  }

  // Replaces the height that the forward step gave: corners at 0, 0, 1 and 1 put the body at 0.5.
  pose.y = (heights[0] + heights[1] + heights[2] + heights[3]) / 4;
  const Vector3 a(newCorners[0][0], heights[0], newCorners[0][2]);
  const Vector3 b(newCorners[1][0], heights[1], newCorners[1][2]);
  const Vector3 c(newCorners[2][0], heights[2], newCorners[2][2]);
  // Corners A, B and C span the plane, and D counts only in the mean height. The order of the
  // factors makes the normal of flat ground point up; swapped, it would point down and the body
  // would tilt toward its underside.
  Vector3 n = crossVectors(subtractVectors(b, a), subtractVectors(c, a));
  n.normalize();
  float up[3];
  getUp(up);
  const float ground[3] = {n.x, n.y, n.z};
  float tilt[4];
  Pose::rotationBetween(up, ground, tilt);
  // A body already in line with the slope yields no usable axis, so there is nothing to merge.
  if (fabsf(tilt[0]) > kTiny || fabsf(tilt[1]) > kTiny || fabsf(tilt[2]) > kTiny) {
    float angle = tilt[3];
    // The rest of a steep slope is left to later moves: a 45 degree difference takes 30 now and 15
    // in the next move if the normal stays the same.
    if (angle > kMaxTilt) angle = kMaxTilt;
    if (angle < -kMaxTilt) angle = -kMaxTilt;
    // The pose's quaternion turns world coordinates into the body's (its
    // matrix rows are the body's axes), so a rotation merged into it turns
    // the body the opposite way about the same world axis: merging the
    // negative angle turns the up axis toward the ground's normal.
    float axis[3] = {tilt[0], tilt[1], tilt[2]};
    pose.mergeRotation(-angle, axis);
  }
  return true;
}

void Jozz::reset() {
  if (brain) {
    brain->clearWorkingMemory();
    // The start values are not in the record, so a loaded creature returns to those it was
    // constructed with.
    setNeed(HUNGER, initHunger);
    setNeed(THIRST, initThirst);
  }
  gotFood = gotWater = false;
  foodCycle = waterCycle = kNoIndex;
  backToStart();
}

// Leaves foodCycle and waterCycle as they are, since only cycle knows a cycle number. Without a
// brain just the flag changes, and any other need is ignored.
void Jozz::setNeedMet(int need) {
  if (need == THIRST) {
    setNeed(THIRST, 0.0);
    gotWater = true;
  } else if (need == HUNGER) {
    setNeed(HUNGER, 0.0);
    gotFood = true;
  }
}

void Jozz::printBrain(FILE* out) {
  fprintf(out, "Jozz brain:\n");
  if (brain) brain->print(out);
}

void Jozz::printResponsePotentials(FILE* out) const {
  static const char* const kNames[kNumResponses] = {"WAIT", "FORWARD", "RIGHT",
                                                    "LEFT", "EAT", "DRINK"};
  fprintf(out, "Jozz response potentials:\n");
  for (int r = 0; r < kNumResponses; r++) {
    // A missing brain or a short list of potentials prints 0 rather than reading past the end.
    const double p = brain && r < static_cast<int>(brain->responsePotentials.size())
                         ? brain->responsePotentials[r]
                         : 0.0;
    fprintf(out, "%s = %f\n", kNames[r], p);
  }
}

void Jozz::printBrainGraph(bool detail, FILE* out) {
  fprintf(out, "Jozz brain network graph:\n");
  if (brain) brain->dumpNetworkGraph("Network", detail, out);
}

bool Jozz::isBrainShaped(const Kavra& network) {
  // The count of modes is checked here so that the loop below can index all three.
  if (network.numSensors != kNumSensors || network.numResponses != kNumResponses ||
      network.numNeeds != kNumNeeds ||
      network.homeostats.size() != static_cast<size_t>(kNumNeeds) ||
      network.sensorModes.size() != 3) {
    return false;
  }
  for (int mode = 0; mode < 3; mode++) {
    if (network.sensorModes[mode] == nullptr ||
        network.sensorModes[mode]->mask != modeMask(mode)) {
      return false;
    }
  }
  return true;
}

// Writes the fields in the order load reads them; a change to one needs the same change in the
// other. The brain writes directly to the stream in the middle of the record.
void Jozz::save(ValueWriter& out) const {
  pose.save(out);
  out.Int(id);
  out.Bool(gotFood);
  out.Bool(gotWater);
  out.Int(foodCycle);
  out.Int(waterCycle);
  // A light creature has no brain and so no record.
  out.check(brain != nullptr && brain->save(out.file()));
  for (float v : colour) out.Float(v);
  for (float v : startPosition) out.Float(v);
  out.Float(startYaw);
}

void Jozz::load(ValueReader& in) {
  int i, j;
  Pose loadedPose;
  loadedPose.load(in);
  in.expect(terrain->cellAt(loadedPose.x, loadedPose.z, i, j));
  const int loadedId = in.Int();
  const bool food = readFlag(in);
  const bool water = readFlag(in);
  const int loadedFoodCycle = readIntIn(in, -1, INT_MAX);
  const int loadedWaterCycle = readIntIn(in, -1, INT_MAX);
  std::unique_ptr<Kavra> network;
  // The network reads from the same stream, so it is tried only if the fields before it were good
  // and the stream stands at its start.
  if (in.ok()) {
    network.reset(new Kavra());
    in.expect(network->load(in.file()) && isBrainShaped(*network));
  }
  // Values 0 to 2 are the colour, 3 to 5 the start position and 6 the start yaw, so the terrain
  // test below takes x from 3 and z from 5.
  float values[7];
  for (float& v : values) v = readFinite(in);
  in.expect(terrain->cellAt(values[3], values[5], i, j));
  if (!in.ok()) return;

  // Nothing of the creature has changed up to here, which is what keeps it intact after a bad
  // record; new checks belong above this point.
  pose = loadedPose;
  id = loadedId;
  gotFood = food;
  gotWater = water;
  foodCycle = loadedFoodCycle;
  waterCycle = loadedWaterCycle;
  // The old brain is freed, and a light creature gains one, though its `random` stays null.
  brain = std::move(network);
  for (int k = 0; k < 3; k++) {
    colour[k] = values[k];
    startPosition[k] = values[3 + k];
  }
  startYaw = values[6];
}

bool Jozz::load(FILE* fp) {
  ValueReader in(fp);
  load(in);
  return in.ok();
}

bool Jozz::save(FILE* fp) const {
  ValueWriter out(fp);
  save(out);
  return out.ok();
}
