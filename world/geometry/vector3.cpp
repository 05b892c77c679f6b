/*
 * Computes lengths, distances and products of three-component vectors; normalize accepts a zero
 * vector, while normalizeVector relies on its caller for a non-zero one.
 */
#include "world/geometry/vector3.h"

#include <math.h>

namespace {

const float kTiny = 1e-10f;

}  // namespace

void Vector3::normalize() {
  float length = sqrtf(x * x + y * y + z * z);
  if (length <= kTiny) length = 1.0f;
  x /= length;
  y /= length;
  z /= length;
  // Flushes rounding residue: a component of 3e-11 after the division becomes exactly 0.
  if (fabsf(x) < kTiny) x = 0.0f;
  if (fabsf(y) < kTiny) y = 0.0f;
  if (fabsf(z) < kTiny) z = 0.0f;
}

float pointDistance(const float a[3], const float b[3]) {
  const float dx = a[0] - b[0];
  const float dy = a[1] - b[1];
  const float dz = a[2] - b[2];
  return sqrtf(dx * dx + dy * dy + dz * dz);
}

void normalizeVector(float v[3]) {
  const float length = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
}

float dotProduct(const float a[3], const float b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector3 subtractVectors(const Vector3& a, const Vector3& b) {
  return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Right-handed: x cross y gives z, and swapping the arguments flips the sign.
Vector3 crossVectors(const Vector3& a, const Vector3& b) {
  return Vector3(a.y * b.z - b.y * a.z, a.z * b.x - a.x * b.z,
                 a.x * b.y - a.y * b.x);
}
