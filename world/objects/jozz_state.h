// What the world knows of each creature between steps, and the codes that
// sensing and moving share (the direction codes are in world/conventions.h).
//
// JozzState holds the open flags and what lies ahead, the response performed
// last, the creature's cell and heading, the cell ahead and the pending
// move. It is 14 ints and one float, saved in the world file in field order.
#ifndef KAVRA_WORLD_OBJECTS_JOZZ_STATE_H_
#define KAVRA_WORLD_OBJECTS_JOZZ_STATE_H_

#include "world/conventions.h"
#include "world/terrain/terrain.h"

class ValueReader;
class ValueWriter;

// What the cell ahead (or right, or left) is to a creature.
enum TerrainCode {
  PLATFORM = 0,
  WALL = 1,
  DROP_OFF = 2,
  RAMP_UP = 3,
  RAMP_DOWN = 4,
};

// What stands in a cell; a letter on a block face is its character instead
// ('A' to 'Z', or kBlankFace for a face without a letter).
enum ObjectCode {
  MUSHROOM = 0,
  POOL = 1,
  JOZZ = 2,  // another creature
  EMPTY = 3,
};
const int kFirstLetter = 'A';
const int kBlankFace = kFirstLetter + kBlankLetter;  // '[', a blank block

// The pending move of a creature.
enum MoveKind {
  MOVE_FORWARD = 1,
  MOVE_RIGHT = 2,
  MOVE_LEFT = 3,
};

struct JozzState {
  int forwardClosed = 0;  // 1 when the cell ahead cannot be entered
  int rightClosed = 0;
  int leftClosed = 0;
  int terrainAhead = 0;  // TerrainCode
  int objectAhead = 0;   // ObjectCode or a letter character
  int response = 0;      // response performed last (a JozzResponse)
  int cellX = 0;         // the creature's cell
  int cellZ = 0;
  int heading = 0;            // Heading
  int upRampDirection = 0;    // the ramp direction that rises ahead (= heading)
  int downRampDirection = 0;  // the one that falls ahead ((heading + 2) mod 4)
  int aheadX = 0;             // the cell ahead; -1, -1 when it lies outside the terrain
  int aheadZ = 0;
  int moveKind = MOVE_FORWARD;  // MoveKind
  float moveRemaining = 0.0f;   // world units of a move, degrees of a turn

  void save(ValueWriter& out) const;
  // Reads a record; the reader fails unless every field is in range for a
  // terrain of `width` by `depth` cells of `blockSize` world units, the
  // pending move included: no longer than the longest forward move, no
  // wider than a turn.
  void load(ValueReader& in, int width, int depth, float blockSize);
};

#endif  // KAVRA_WORLD_OBJECTS_JOZZ_STATE_H_
