/*
 * Converts angles by multiplying before dividing in double, so 180 degrees gives exactly the float
 * pi, 3.1415927f.
 */
#include "world/variants/angle.h"

namespace {
// pi as a float, widened: 3.14159274101257...
constexpr double kPi = static_cast<double>(3.1415927f);
}  // namespace

float degreesToRadians(float x) {
  return static_cast<float>(static_cast<double>(x) * kPi / 180.0);
}

float radiansToDegrees(float x) {
  return static_cast<float>(static_cast<double>(x) * 180.0 / kPi);
}
