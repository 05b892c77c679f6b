// Mushroom: food. A ground object in its own colour that is alive until a
// creature eats it; the world brings it back at every reset.
//
// Record: the alive flag, then the Pose record (14 lines).
#ifndef KAVRA_WORLD_OBJECTS_MUSHROOM_H_
#define KAVRA_WORLD_OBJECTS_MUSHROOM_H_

#include "world/objects/ground_object.h"

class Mushroom : public GroundObject {
 public:
  static constexpr float kRadius = 0.01f;
  static constexpr float kHeight = 0.01f;
  static const char* const kCannotPlaceMessage;  // "Cannot place mushroom on terrain\n"

  bool alive = true;

  Mushroom(const float colour[3], Terrain* terrain, Random* random)
      : GroundObject(colour, terrain, random) {}

  using GroundObject::load;
  using GroundObject::save;
  void load(ValueReader& in) override;
  void save(ValueWriter& out) const override;

 protected:
  const char* kindName() const override { return "mushroom"; }
};

#endif  // KAVRA_WORLD_OBJECTS_MUSHROOM_H_
