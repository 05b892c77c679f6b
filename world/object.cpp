/*
 * Copies poses and carries an object's record to and from named files; the path methods hand an
 * open stream to the FILE overloads.
 */
#include "world/object.h"

#include "common/file_replace.h"

void WorldObject::setPose(const Pose& other) {
  float pitch, yaw, roll;
  other.getAngles(pitch, yaw, roll);
  pose.init(pitch, yaw, roll, other.pitchRate, other.yawRate, other.rollRate,
            other.x, other.y, other.z, other.scale, other.speed);
}

bool WorldObject::load(const char* path) {
  FILE* fp = path == nullptr ? nullptr : fopen(path, "r");
  if (fp == nullptr) {
    fprintf(stderr, "Cannot load object from file %s\n", path ? path : "");
    return false;
  }
  const bool ok = load(fp);
  fclose(fp);
  return ok;
}

bool WorldObject::save(const char* path) const {
  // The lambda's result tells replaceFile whether the record was written whole, so a failed write
  // is reported here too.
  if (replaceFile(path, "w", [this](FILE* fp) { return save(fp); })) {
    return true;
  }
  fprintf(stderr, "Cannot save object to file %s\n", path ? path : "");
  return false;
}
