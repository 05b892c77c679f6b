// cQuaternion: an orientation kept as a rotation quaternion (x, y, z, w),
// with conversions to a rotation matrix and from an axis and angle, and to
// and from Euler angles.
//
// Rotation angles are in radians; Euler angles in degrees (pitch about x,
// yaw about y, roll about z). Compositions through add_quats / mult_quats
// are counted on the object they are invoked on; every 101st renormalises
// that call's destination.
//
// Record: x, y, z, w through myfwriteFloat, then the counter through
// myfwriteInt.
#ifndef KAVRA_COMMON_QUATERNION_H_
#define KAVRA_COMMON_QUATERNION_H_

#include <stdio.h>

class cQuaternion {
 public:
  cQuaternion();                   // identity, counter 0
  explicit cQuaternion(float q[4]);  // x, y, z, w; counter 0

  void init(float q[4]);  // copies the components; the counter stays
  void clear();           // identity, counter 0
  // A new heap copy of the components with counter 0; the caller deletes it.
  cQuaternion* clone();

  // Reads a record; on a short read nothing changes and false is returned.
  bool load(FILE* fp);
  // Returns true when every value was written.
  bool save(FILE* fp);

  // 3-vector helpers; they do not use the object.
  void vzero(float* v);
  void vset(float* v, float x, float y, float z);
  void vsub(const float* a, const float* b, float* out);
  void vcopy(const float* a, float* out);
  void vcross(const float* a, const float* b, float* out);  // out may alias
  float vlength(const float* v);
  void vscale(float* v, float s);
  void vnormal(float* v);
  float vdot(const float* a, const float* b);
  void vadd(const float* a, const float* b, float* out);

  // Divides each component by x² + y² + z² + w² (no square root).
  void normalize_quat();
  // dest = q2 ⊗ q1 by the vector formula; dest may be q1 or q2.
  void add_quats(cQuaternion* q1, cQuaternion* q2, cQuaternion* dest);
  // dest = q2 ⊗ q1 by the expanded formula; dest must differ from q1, q2.
  void mult_quats(cQuaternion* q1, cQuaternion* q2, cQuaternion* dest);
  void build_rotmatrix(float m[4][4]);
  // Normalises `axis` in place, then sets this rotation.
  void loadRotation(float angle, float axis[3]);
  // this = this ⊗ rotation(angle, axis), then renormalised.
  void mergeRotation(float angle, float axis[3]);
  void makeQFromEulerAngles(float pitch, float yaw, float roll);
  void getEulerAngles(float& pitch, float& yaw, float& roll);

  float x, y, z;
  float w;
  int compositionCount;

 private:
  void countComposition(cQuaternion* dest);
};

#endif  // KAVRA_COMMON_QUATERNION_H_
