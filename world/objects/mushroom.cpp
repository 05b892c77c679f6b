/*
 * Moves a mushroom's record between its fields and a stream; load fills locals first, so a failed
 * read changes neither flag nor pose.
 */
#include "world/objects/mushroom.h"

#include "network/value_stream.h"
#include "world/simulation/checked_values.h"

const char* const Mushroom::kCannotPlaceMessage = "Cannot place mushroom on terrain\n";

void Mushroom::load(ValueReader& in) {
  const bool loadedAlive = readFlag(in);
  Pose loaded;
  readPose(in, loaded);
  if (!in.ok()) return;
  alive = loadedAlive;
  takePose(loaded);
}

void Mushroom::save(ValueWriter& out) const {
  out.Bool(alive);
  pose.save(out);
}
