/*
 * Moves a pool's pose to and from a stream, keeping the old pose when reading fails.
 */
#include "world/objects/pool.h"

#include "network/value_stream.h"

const char* const Pool::kCannotPlaceMessage = "Cannot place pool on terrain\n";

void Pool::load(ValueReader& in) {
  Pose loaded;
  readPose(in, loaded);
  if (in.ok()) takePose(loaded);
}

void Pool::save(ValueWriter& out) const { pose.save(out); }
