// Vector3: three floats, and the small vector helpers of the world's
// geometry (poses, the polygon tree, creature movement).
//
// All arithmetic is in single precision.
#ifndef KAVRA_WORLD_GEOMETRY_VECTOR3_H_
#define KAVRA_WORLD_GEOMETRY_VECTOR3_H_

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3() = default;
  Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

  void set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
  }

  // Divides by the length, or by 1 when the length is at most 1e-10; then
  // every component below 1e-10 in magnitude becomes 0. A zero vector stays
  // zero.
  void normalize();
};

// Straight-line distance between two points.
float pointDistance(const float a[3], const float b[3]);

// Divides each component by the length, in place. The caller gives a vector
// that is not zero.
void normalizeVector(float v[3]);

float dotProduct(const float a[3], const float b[3]);

// a - b.
Vector3 subtractVectors(const Vector3& a, const Vector3& b);

// a x b.
Vector3 crossVectors(const Vector3& a, const Vector3& b);

#endif  // KAVRA_WORLD_GEOMETRY_VECTOR3_H_
