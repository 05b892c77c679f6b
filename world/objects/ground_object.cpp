/*
 * Puts an object on a randomly drawn cell and keeps `position` and the inherited pose in step.
 * Placement runs from seed to cell to ground point, and syncPose then rebuilds the pose; loading
 * goes the other way, with takePose copying the pose's place into `position`.
 */
#include "world/objects/ground_object.h"

#include "network/value_stream.h"

GroundObject::GroundObject(const float colourIn[3], Terrain* terrain, Random* random)
    : colour{colourIn[0], colourIn[1], colourIn[2]},
      position{0, 0, 0},
      terrain(terrain),
      random(random),
      placed(false) {
  // An empty terrain has no cell to draw, so the object stays unplaced and the generator is not
  // touched.
  if (terrain->width <= 0 || terrain->depth <= 0) return;
  for (int t = 0; t < kPlacementTries && !placed; t++) {
    placeFromSeed(random->RAND());
    int i, j;
    // cellAt must come first: it fills i and j, and cells is indexed only when it succeeds.
    placed = terrain->cellAt(position[0], position[2], i, j) &&
             terrain->cells[i][j].kind == PLAIN;
  }
}

void GroundObject::placeFromSeed(kavra_ulong s) {
  random->RAND_PUSH();
  random->SRAND(s);
  const int i = random->RAND_CHOICE(terrain->width);
  const int j = random->RAND_CHOICE(terrain->depth);
  placeAtCell(i, j);
  random->RAND_POP();
}

void GroundObject::placeAtCell(int i, int j) {
  const float b = terrain->blockSize;
  // With blocks of size 2, cell 3 has its centre at 3 * 2 + 1 = 7.
  placeAt(i * b + 0.5f * b, j * b + 0.5f * b);
}

void GroundObject::placeAt(float x, float z) {
  float h;
  Vector3 normal;
  terrain->getHeight(x, z, h, normal);
  position[0] = x;
  position[1] = h;
  position[2] = z;
  syncPose();
}

void GroundObject::syncPose() {
  pose.reset();
  setPosition(position);
}

void GroundObject::getColour(float out[3]) const {
  for (int k = 0; k < 3; k++) out[k] = colour[k];
}

void GroundObject::setColour(const float in[3]) {
  for (int k = 0; k < 3; k++) colour[k] = in[k];
}

void GroundObject::readPose(ValueReader& in, Pose& poseOut) const {
  poseOut.load(in);
  int i, j;
  in.expect(terrain->cellAt(poseOut.x, poseOut.z, i, j));
}

void GroundObject::takePose(const Pose& loaded) {
  pose = loaded;
  // The height comes from the record here, not from the terrain as in placeAt.
  getPosition(position);
}

bool GroundObject::load(FILE* fp) {
  ValueReader in(fp);
  load(in);
  return in.ok();
}

bool GroundObject::save(FILE* fp) const {
  ValueWriter out(fp);
  save(out);
  return out.ok();
}

bool GroundObject::load(const char* path) {
  return loadRecordFile(path, kindName(), [this](FILE* fp) { return load(fp); });
}

bool GroundObject::save(const char* path) const {
  return saveRecordFile(path, kindName(), [this](FILE* fp) { return save(fp); });
}
