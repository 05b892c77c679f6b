// GroundObject: a world object that stands at the centre of a plain cell of
// the terrain (mushrooms and pools).
//
// Construction places it: up to 1000 tries, each taking exactly one draw
// from the world's placement generator and using it to seed that generator
// between a push and a pop of its state, so the cell draws leave the
// generator's own sequence untouched. Only plain cells are accepted. When
// no try succeeds, `placed` is false and the world reports it.
#ifndef KAVRA_WORLD_OBJECTS_GROUND_OBJECT_H_
#define KAVRA_WORLD_OBJECTS_GROUND_OBJECT_H_

#include "common/kavra_types.h"
#include "common/random.h"
#include "world/objects/object.h"
#include "world/terrain/terrain.h"

class ValueReader;
class ValueWriter;

class GroundObject : public WorldObject {
 public:
  static const int kPlacementTries = 1000;

  float colour[3];
  float position[3];  // cell centre x, ground height, cell centre z
  Terrain* terrain;   // not owned
  Random* random;     // the placement generator, not owned
  bool placed;

  GroundObject(const float colour[3], Terrain* terrain, Random* random);

  // The object's record. The reader fails, and the object is left as it
  // was, unless the record is whole and the object stands on the terrain.
  virtual void load(ValueReader& in) = 0;
  virtual void save(ValueWriter& out) const = 0;
  // The same on a stream; true when the whole record was read or written.
  bool load(FILE* fp);
  bool save(FILE* fp) const;
  // By path, see loadRecordFile.
  bool load(const char* path);
  bool save(const char* path) const;

  // Seeds the generator with s between a push and a pop of its state and
  // draws a cell (i from the width, then j from the depth).
  void placeFromSeed(kavra_ulong s);
  void placeAtCell(int i, int j);  // at the cell's centre
  // On the ground at (x, z); the pose follows.
  void placeAt(float x, float z);
  // Reset pose at `position`.
  void syncPose();

  void getColour(float out[3]) const;
  void setColour(const float in[3]);

 protected:
  // "mushroom" or "pool", for messages.
  virtual const char* kindName() const = 0;
  // Reads a Pose record into `poseOut`; the reader fails unless it is
  // whole and stands on the terrain.
  void readPose(ValueReader& in, Pose& poseOut) const;
  // Takes a pose read by readPose; `position` follows it.
  void takePose(const Pose& loaded);
};

#endif  // KAVRA_WORLD_OBJECTS_GROUND_OBJECT_H_
