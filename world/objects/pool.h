// Pool: water. A flat disc on the ground in its own colour; it is never used
// up.
//
// Record: the Pose record (13 lines).
#ifndef KAVRA_WORLD_OBJECTS_POOL_H_
#define KAVRA_WORLD_OBJECTS_POOL_H_

#include "world/objects/ground_object.h"

class Pool : public GroundObject {
 public:
  static constexpr float kRadius = 0.025f;
  static constexpr float kHeight = 0.001f;
  static const char* const kCannotPlaceMessage;  // "Cannot place pool on terrain\n"

  Pool(const float colour[3], Terrain* terrain, Random* random)
      : GroundObject(colour, terrain, random) {}

  using GroundObject::load;
  using GroundObject::save;
  void load(ValueReader& in) override;
  void save(ValueWriter& out) const override;

 protected:
  const char* kindName() const override { return "pool"; }
};

#endif  // KAVRA_WORLD_OBJECTS_POOL_H_
