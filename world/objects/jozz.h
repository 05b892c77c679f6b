// Jozz: the creature. A world object on the terrain with a Kavra network as
// its brain, two needs (hunger and thirst), flags for the food and water it
// holds, a colour and a start place.
//
// The brain has 11 sensors (the open flags ahead, right and left, 3 bits of
// the terrain ahead, 5 bits of the object ahead), 6 responses and 2 needs;
// its goals are eating at a mushroom and drinking at a pool, each seen on a
// platform. Moving follows the terrain: the four foot corners are carried
// through the pose's transform, a move that would lift or drop a corner by
// more than 0.75 blocks is refused and leaves the pose exactly as it was,
// and the body tilts toward the ground's slope by at most 30 degrees per
// move.
//
// Record: the Pose record, id, the two flags, the two cycle numbers, the
// brain (a network file in the world program's format), then colour, start
// position and start yaw (7 floats).
//
// A light creature (the search's clone) has no brain and no generator.
#ifndef KAVRA_WORLD_OBJECTS_JOZZ_H_
#define KAVRA_WORLD_OBJECTS_JOZZ_H_

#include <stdio.h>

#include <memory>
#include <vector>

#include "common/kavra_types.h"
#include "common/random.h"
#include "network/kavra.h"
#include "world/objects/jozz_state.h"
#include "world/objects/object.h"
#include "world/terrain/terrain.h"

class ValueReader;
class ValueWriter;

enum JozzResponse { WAIT = 0, FORWARD = 1, RIGHT = 2, LEFT = 3, EAT = 4, DRINK = 5 };
enum JozzNeed { HUNGER = 0, THIRST = 1 };

class Jozz : public WorldObject {
 public:
  static const int kNumSensors = 11;
  static const int kNumResponses = 6;
  static const int kNumNeeds = 2;
  // Sensor codes of what lies ahead: letters 'A'..'Z' as 0..25, objects
  // as their code plus kObjectCodeBase (26), and a blank block face
  // (kBlankFace) as a code of its own (not 26, which is the mushroom's).
  static const int kObjectCodeBase = kLetterCount;
  static const int kBlankFaceCode = 30;
  static constexpr float kBodySize = 0.025f;
  static constexpr float kMaxTilt = 30.0f;  // degrees per move
  // What move() does.
  enum Motion { MOVE_AHEAD = 0, TURN_RIGHT = 1, TURN_LEFT = 2 };

  // Program-wide: the id of the next creature made (clones included).
  static int nextId;

  int id;
  bool gotFood = false;
  bool gotWater = false;
  int foodCycle = kNoIndex;  // cycle number when food was taken, or none
  int waterCycle = kNoIndex;
  std::unique_ptr<Kavra> brain;  // none in a light creature
  std::vector<Kavra::SENSOR> sensors;  // the last sensor vector
  float colour[3];
  float startPosition[3];
  float startYaw = 0.0f;
  Terrain* terrain;  // not owned
  Random* random;    // the world's generator, not owned; none in a light creature
  // The needs a reset brings the brain back to.
  double initHunger = 1.0;
  double initThirst = 1.0;

  // A full creature: placed from `placementSeed` (cells drawn from `random`
  // between a push and a pop of its state), with a new brain whose needs
  // start at the given values.
  Jozz(const float colour[3], Terrain* terrain, kavra_ulong placementSeed,
       Random* random, double initHunger, double initThirst);
  // A light creature on the terrain, at the origin.
  explicit Jozz(Terrain* terrain);

  // 11 sensors, 6 responses, 2 needs from the network's own seed; the three
  // sensor modes and the two goals.
  void initBrain();

  // The sensor vector of a state record (all values 0 or 1).
  static void senseState(const JozzState& state, std::vector<Kavra::SENSOR>& out);
  // Senses `state`, runs the brain's cycle and returns the response; EAT
  // with a mushroom ahead gives food, DRINK with a pool ahead water, noting
  // `cycleNumber`. A light creature answers WAIT.
  int cycle(const JozzState& state, int cycleNumber);

  void setNeed(int need, double value);
  double getNeed(int need) const;  // 0 without a brain

  // Draws a cell and an orientation code from `random` seeded with `seed`
  // between a push and a pop of its state, then setCell.
  void place(kavra_ulong seed);
  // Start at the centre of cell (x, z) with yaw 0, 90, 180 or 270 for codes
  // 0 to 3; any other code does nothing.
  void setCell(int x, int z, int orientation);
  // Start on the ground at (x, z) with the given yaw, and go there.
  void setStart(float x, float z, float yaw);
  void backToStart();

  // Moves (kind MOVE_AHEAD, along the forward axis) or turns (TURN_RIGHT,
  // TURN_LEFT, degrees about the up axis) on the terrain; false when the
  // move is refused.
  bool move(int kind, float amount);
  bool forward(float distance) { return move(MOVE_AHEAD, distance); }
  bool backward(float distance) { return move(MOVE_AHEAD, -distance); }
  bool right(float degrees) { return move(TURN_RIGHT, degrees); }
  bool left(float degrees) { return move(TURN_LEFT, degrees); }
  void turn(float degrees);

  // Working memory cleared, needs back to their start values, no food or
  // water, back to the start.
  void reset();
  // The need becomes 0 and the matching flag is set.
  void setNeedMet(int need);

  void printBrain(FILE* out);
  void printResponsePotentials(FILE* out) const;
  void printBrainGraph(bool detail, FILE* out);

  // The creature record. The reader fails, and the creature is left as it
  // was, when the record is not whole, a value is out of range (flags other
  // than 0 or 1, floats not finite, the creature or its start off the
  // terrain), or the brain is not one of this shape (11 sensors, 6
  // responses, 2 needs, the three sensor modes).
  void load(ValueReader& in);
  void save(ValueWriter& out) const;
  bool load(FILE* fp);
  bool save(FILE* fp) const;

  // Whether a network has the brain's shape.
  static bool isBrainShaped(const Kavra& network);
};

#endif  // KAVRA_WORLD_OBJECTS_JOZZ_H_
