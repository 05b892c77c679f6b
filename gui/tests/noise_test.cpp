/*
 * Tests 1-D, 2-D and 3-D gradient noise, whose lookup tables are built for one process-wide table
 * size. Some tests check properties that hold at several sizes, such as zeros at integer points
 * and a period equal to the size; others pin exact values for sizes 4 and 8. The octave sums are
 * checked against sums of the base functions, and a refused size must leave the current tables in
 * use.
 */
#include "gui/noise.h"

#include <math.h>

#include <cmath>
#include <limits>

#include "gtest/gtest.h"

namespace {

// The process-wide size is put back to its initial 4 around every test.
class NoiseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(setNoiseTableSize(4)); }
  void TearDown() override { setNoiseTableSize(4); }
};

TEST_F(NoiseTest, ZeroAtEveryIntegerPoint) {
  for (int size : {1, 4, 16, 256}) {
    ASSERT_TRUE(setNoiseTableSize(size));
    for (int i = -20; i <= 20; i += 3) {
      for (int j = -7; j <= 7; j += 2) {
        double v2[2] = {double(i), double(j)};
        double v3[3] = {double(j), double(i), double(i + j)};
        // Exact equality is meant: at an integer point the distance to the lattice point is 0, so
        // the result carries no rounding error.
        EXPECT_EQ(noise1D(i), 0) << size;
        EXPECT_EQ(noise2D(v2), 0) << size;
        EXPECT_EQ(noise3D(v3), 0) << size;
      }
    }
  }
}

TEST_F(NoiseTest, PeriodicInTheTableSize) {
  for (int size : {4, 8, 32}) {
    ASSERT_TRUE(setNoiseTableSize(size));
    for (double x : {0.3, 1.7, 2.25, -3.6}) {
      EXPECT_NEAR(noise1D(x), noise1D(x + size), 1e-9) << size << " " << x;
      double a[2] = {x, 0.4}, b[2] = {x + size, 0.4 + size};
      EXPECT_NEAR(noise2D(a), noise2D(b), 1e-9);
      // The axes repeat independently: x stays, y moves by one period and z by two.
      double c[3] = {x, 0.4, 2.9}, d[3] = {x, 0.4 + size, 2.9 + 2 * size};
      EXPECT_NEAR(noise3D(c), noise3D(d), 1e-9);
    }
  }
}

// Values worked out by hand from the table rules for size 4 (permutation
// 0 3 1 2, 1-D gradients 0.5 0.25 0.5 0.75) and checked with a separate model.
TEST_F(NoiseTest, ValuesOfTheInitialTables) {
  // The gradient at 0 is 0.5 and at 1 is 0.75, giving 0.5 * 0.5 = 0.25 and 0.75 * -0.5 = -0.375;
  // halfway between them is -0.0625.
  EXPECT_EQ(noise1D(0.5), -0.0625);
  EXPECT_EQ(noise1D(1.25), 0.12890625);
  // Cell -1 wraps to entry 3 with gradient 0.5, so the two sides give 0.25 and -0.25 and cancel.
  EXPECT_EQ(noise1D(-0.5), 0);
  double v2[2] = {0.5, 0.5};
  EXPECT_NEAR(noise2D(v2), 0.09568306621021337, 1e-12);
  double v3[3] = {0.5, 0.25, 0.75};
  EXPECT_NEAR(noise3D(v3), 0.15881727938727885, 1e-12);
  ASSERT_TRUE(setNoiseTableSize(8));
  EXPECT_NEAR(noise1D(0.3), 0.063, 1e-9);
  double w2[2] = {1.7, 2.2};
  EXPECT_NEAR(noise2D(w2), -0.20379866740228855, 1e-12);
  double w3[3] = {0.1, 5.5, 3.3};
  EXPECT_NEAR(noise3D(w3), 0.0016854563080794457, 1e-12);
}

TEST_F(NoiseTest, SizeChangesRebuildTheSameTables) {
  double before = noise1D(0.7);
  double v[3] = {0.2, 0.9, 1.6};
  double before3 = noise3D(v);
  ASSERT_TRUE(setNoiseTableSize(8));
  EXPECT_NE(noise1D(0.7), before);
  ASSERT_TRUE(setNoiseTableSize(4));
  // Exact equality shows that the tables depend on the size alone, not on the sizes set before.
  EXPECT_EQ(noise1D(0.7), before);
  EXPECT_EQ(noise3D(v), before3);
}

TEST_F(NoiseTest, BadTableSizesAreRefused) {
  // The list mixes non-positive values, values that are not powers of two, and the powers 512 and
  // 1 << 30, which lie above the largest size accepted here, 256.
  for (int bad : {0, -4, 3, 6, 100, 257, 512, 1 << 30}) {
    EXPECT_FALSE(setNoiseTableSize(bad)) << bad;
    EXPECT_EQ(getNoiseTableSize(), 4);
  }
  EXPECT_EQ(noise1D(0.5), -0.0625);
}

TEST_F(NoiseTest, OctaveSums) {
  EXPECT_EQ(fractalNoise1D(0.37, 2, 2, 1), noise1D(0.37));
  EXPECT_EQ(fractalNoise1D(0.37, 2, 2, 0), 0);
  EXPECT_EQ(fractalNoise1D(0.37, 2, 2, -3), 0);
  double expected = noise1D(0.37) + noise1D(0.37 * 3) / 2 + noise1D(0.37 * 9) / 4;
  // Octave k samples at x times the third argument to the power k and is divided by the second
  // argument to the power k; the last argument counts octaves, and zero or fewer give 0.
  EXPECT_DOUBLE_EQ(fractalNoise1D(0.37, 2, 3, 3), expected);
  double p0[2] = {0.3, 0.6}, p1[2] = {0.6, 1.2};
  EXPECT_DOUBLE_EQ(fractalNoise2D(0.3, 0.6, 4, 2, 2), noise2D(p0) + noise2D(p1) / 4);
  double q0[3] = {0.3, 0.6, 0.9}, q1[3] = {0.15, 0.3, 0.45};
  // Dividing by 0.5 doubles the second octave, while the frequency factor 0.5 halves its
  // coordinates.
  EXPECT_DOUBLE_EQ(fractalNoise3D(0.3, 0.6, 0.9, 0.5, 0.5, 2), noise3D(q0) + noise3D(q1) * 2);
}

TEST_F(NoiseTest, ExtremeAxisValuesStayFiniteAndBounded) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {inf, -inf, nan}) {
    EXPECT_EQ(noise1D(x), 0);
    double v2[2] = {0.5, x};
    double v3[3] = {x, 0.5, 0.5};
    EXPECT_EQ(noise2D(v2), 0);
    EXPECT_EQ(noise3D(v3), 0);
  }
  ASSERT_TRUE(setNoiseTableSize(256));
  // 9.3e18 and 1e19 lie beyond the signed 64-bit range, so a plain conversion of the cell number
  // to an integer would overflow.
  for (double x : {1e300, -1e300, 1e19, -1e19, -5000.5, -4096.25, 9.3e18}) {
    double n = noise1D(x);
    EXPECT_TRUE(std::isfinite(n)) << x;
    EXPECT_LE(fabs(n), 1.0) << x;
    double v3[3] = {x, -x, x / 3};
    EXPECT_TRUE(std::isfinite(noise3D(v3))) << x;
  }
  // Below -4096 the cell is the floor, so the curve keeps its period there.
  EXPECT_NEAR(noise1D(-5000.5), noise1D(-5000.5 + 256 * 4), 1e-9);
}

TEST_F(NoiseTest, GradientsComeFromTheSizesGrid) {
  // Near a lattice point noise grows along its gradient: with size 4 the 1-D
  // gradients are among -1, -0.75 .. 0.75 and the 2-D and 3-D ones have unit
  // length.
  const double h = 1e-6;
  for (int i = 0; i < 4; ++i) {
    // The blending curve starts flat, so this close to a lattice point the noise is nearly
    // gradient times h, and dividing by h recovers the gradient.
    double g = noise1D(i + h) / h;
    EXPECT_NEAR(g * 4, std::round(g * 4), 1e-4) << i;
    EXPECT_GE(g, -1 - 1e-4);
    EXPECT_LE(g, 0.75 + 1e-4);
    for (int j = 0; j < 4; ++j) {
      double ax[2] = {i + h, double(j)}, ay[2] = {double(i), j + h};
      double gx = noise2D(ax) / h, gy = noise2D(ay) / h;
      EXPECT_NEAR(gx * gx + gy * gy, 1, 1e-4) << i << "," << j;
      double bx[3] = {i + h, double(j), 1}, by[3] = {double(i), j + h, 1}, bz[3] = {double(i), double(j), 1 + h};
      double g3x = noise3D(bx) / h, g3y = noise3D(by) / h, g3z = noise3D(bz) / h;
      EXPECT_NEAR(g3x * g3x + g3y * g3y + g3z * g3z, 1, 1e-4) << i << "," << j;
    }
  }
  double v[2] = {3, 4};
  normalize2D(v);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[1], 0.8);
  double w[3] = {2, 3, 6};
  normalize3D(w);
  // The length is sqrt(4 + 9 + 36) = 7, so the last component becomes 6 / 7.
  EXPECT_DOUBLE_EQ(w[2], 6.0 / 7);
}

}  // namespace
