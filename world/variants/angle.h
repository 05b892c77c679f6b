// Degree and radian conversions of the world program's edition.
//
// Both use the single-precision value of pi (3.1415927f); the product and
// quotient are formed in double precision and the result is rounded to float,
// so the conversions give the same floats wherever they are used.
#ifndef KAVRA_WORLD_VARIANTS_ANGLE_H_
#define KAVRA_WORLD_VARIANTS_ANGLE_H_

// x degrees in radians: x * 3.1415927 / 180.
float degreesToRadians(float x);

// x radians in degrees: x * 180 / 3.1415927.
float radiansToDegrees(float x);

#endif  // KAVRA_WORLD_VARIANTS_ANGLE_H_
