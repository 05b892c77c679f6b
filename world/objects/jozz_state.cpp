#include "world/objects/jozz_state.h"

#include "network/value_stream.h"
#include "world/simulation/checked_values.h"
#include "world/simulation/world_step.h"

namespace {

// A value written with six decimals may read back up to half a unit of the
// sixth decimal above what was written.
const double kSixDecimalRounding = 0.5e-6;

}  // namespace

void JozzState::save(ValueWriter& out) const {
  out.Int(forwardClosed);
  out.Int(rightClosed);
  out.Int(leftClosed);
  out.Int(terrainAhead);
  out.Int(objectAhead);
  out.Int(response);
  out.Int(cellX);
  out.Int(cellZ);
  out.Int(heading);
  out.Int(upRampDirection);
  out.Int(downRampDirection);
  out.Int(aheadX);
  out.Int(aheadZ);
  out.Int(moveKind);
  out.Float(moveRemaining);
}

void JozzState::load(ValueReader& in, int width, int depth, float blockSize) {
  JozzState s;
  s.forwardClosed = readIntIn(in, 0, 1);
  s.rightClosed = readIntIn(in, 0, 1);
  s.leftClosed = readIntIn(in, 0, 1);
  s.terrainAhead = readIntIn(in, PLATFORM, RAMP_DOWN);
  s.objectAhead = in.Int();
  in.expect((s.objectAhead >= MUSHROOM && s.objectAhead <= EMPTY) ||
            (s.objectAhead >= kFirstLetter && s.objectAhead <= kBlankFace));
  s.response = readIntIn(in, 0, 5);
  s.cellX = readIntIn(in, 0, width - 1);
  s.cellZ = readIntIn(in, 0, depth - 1);
  s.heading = readIntIn(in, 0, 3);
  s.upRampDirection = readIntIn(in, 0, 3);
  s.downRampDirection = readIntIn(in, 0, 3);
  // The cell ahead may lie one step outside the terrain.
  s.aheadX = readIntIn(in, -1, width);
  s.aheadZ = readIntIn(in, -1, depth);
  s.moveKind = readIntIn(in, MOVE_FORWARD, MOVE_LEFT);
  // What is left of one move: a forward move is at most kRampRun blocks
  // long, a turn kTurnDegrees wide.
  const double longest = s.moveKind == MOVE_FORWARD
                             ? static_cast<double>(kRampRun * blockSize)
                             : static_cast<double>(kTurnDegrees);
  s.moveRemaining = readFloatIn(in, 0.0f, static_cast<float>(longest + kSixDecimalRounding));
  if (in.ok()) *this = s;
}
