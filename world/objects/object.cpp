/*
 * Wraps a caller's record callback in the opening, closing and error message that every record
 * file needs, and copies one object's pose into another.
 */
#include "world/objects/object.h"

#include "common/file_replace.h"

bool loadRecordFile(const char* path, const char* what,
                    const std::function<bool(FILE*)>& read) {
  FILE* fp = path == nullptr ? nullptr : fopen(path, "r");
  bool ok = fp != nullptr && read(fp);
  // Closed after a failed read too, but skipped when nothing was opened, because fclose must not
  // be given null.
  if (fp != nullptr) fclose(fp);
  if (!ok) fprintf(stderr, "Cannot load %s from file %s\n", what, path ? path : "");
  return ok;
}

bool saveRecordFile(const char* path, const char* what,
                    const std::function<bool(FILE*)>& write) {
  if (replaceFile(path, "w", write)) return true;
  fprintf(stderr, "Cannot save %s to file %s\n", what, path ? path : "");
  return false;
}

void WorldObject::setPose(const Pose& other) {
  float pitch, yaw, roll;
  other.getAngles(pitch, yaw, roll);
  pose.init(pitch, yaw, roll, other.pitchRate, other.yawRate, other.rollRate,
            other.x, other.y, other.z, other.scale, other.speed);
}
