// Vector3 helpers and the 4 x 4 matrix.
#include <gtest/gtest.h>
#include <math.h>

#include "world/geometry/matrix4.h"
#include "world/geometry/vector3.h"

namespace {

TEST(Vector3Normalize, ScalesToUnitAndFlushesTinyComponents) {
  struct Case {
    Vector3 in;
    Vector3 out;
  } cases[] = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -2, 0}, {0, -1, 0}},
      // Length at most 1e-10: divided by 1, then every tiny component is 0.
      {{1e-11f, 0, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      // A component that falls below 1e-10 after dividing becomes 0.
      {{1, 1e-12f, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 v = c.in;
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, c.out.x);
    EXPECT_FLOAT_EQ(v.y, c.out.y);
    EXPECT_FLOAT_EQ(v.z, c.out.z);
  }
}

TEST(Vector3Helpers, CrossDotDistance) {
  const Vector3 c = crossVectors(Vector3(1, 0, 0), Vector3(0, 1, 0));
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.z, 1);
  const Vector3 c2 = crossVectors(Vector3(0, 0, 1), Vector3(1, 0, 0));
  EXPECT_EQ(c2.y, 1);
  const Vector3 d = subtractVectors(Vector3(1, 2, 3), Vector3(3, 2, 1));
  EXPECT_EQ(d.x, -2);
  EXPECT_EQ(d.y, 0);
  EXPECT_EQ(d.z, 2);
  const float a[3] = {1, 2, 2}, b[3] = {0, 0, 0}, e[3] = {2, -1, 3};
  EXPECT_FLOAT_EQ(pointDistance(a, b), 3);
  EXPECT_FLOAT_EQ(dotProduct(a, e), 2 - 2 + 6);
  float v[3] = {0, 3, 4};
  normalizeVector(v);
  EXPECT_FLOAT_EQ(v[1], 0.6f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST(Matrix4, ColumnMajorLayoutAndProduct) {
  float gl[16];
  for (int i = 0; i < 16; i++) gl[i] = static_cast<float>(i);
  const Matrix4 m = Matrix4::fromColumnMajor(gl);
  EXPECT_EQ(m(1, 0), 1);   // column 0, row 1
  EXPECT_EQ(m(0, 1), 4);   // column 1, row 0
  EXPECT_EQ(m(3, 3), 15);
  float back[16];
  m.toColumnMajor(back);
  for (int i = 0; i < 16; i++) EXPECT_EQ(back[i], gl[i]);

  const float column[4] = {1, 0, 0, 1};
  float out[4];
  m.multiply(column, out);  // column 0 plus column 3
  EXPECT_EQ(out[0], 0 + 12);
  EXPECT_EQ(out[1], 1 + 13);
  EXPECT_EQ(out[3], 3 + 15);
}

TEST(Matrix4, InverseOfAGeneralMatrix) {
  // An invertible matrix with no zero and no special structure; the product
  // with its inverse must be the identity.
  Matrix4 m;
  const float v[4][4] = {{2, -1, 0.5f, 3}, {1, 4, -2, 0.25f},
                         {-3, 0.5f, 1, 2}, {0.5f, 1, 1, -1}};
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) m(r, c) = v[r][c];
  }
  Matrix4 inv;
  ASSERT_TRUE(m.inverse(inv));
  const Matrix4 p = m * inv;
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) EXPECT_NEAR(p(r, c), r == c ? 1 : 0, 1e-5);
  }
  // A matrix whose first row must be swapped away (zero pivot).
  Matrix4 swap;
  swap(0, 0) = 0;
  swap(0, 1) = 1;
  swap(1, 0) = 1;
  swap(1, 1) = 0;
  ASSERT_TRUE(swap.inverse(inv));
  EXPECT_EQ(inv(0, 1), 1);
  EXPECT_EQ(inv(1, 0), 1);
}

TEST(Matrix4, SingularOrNonFiniteMatricesAreRefused) {
  Matrix4 marker;
  marker(0, 3) = 7;
  Matrix4 singular;
  singular(2, 2) = 0;
  Matrix4 out = marker;
  EXPECT_FALSE(singular.inverse(out));
  EXPECT_EQ(out(0, 3), 7);
  Matrix4 nan;
  nan(1, 2) = NAN;
  EXPECT_FALSE(nan.inverse(out));
  Matrix4 rankTwo;  // row 3 is the sum of rows 0 and 1
  for (int c = 0; c < 4; c++) rankTwo(3, c) = rankTwo(0, c) + rankTwo(1, c);
  EXPECT_FALSE(rankTwo.inverse(out));
}

}  // namespace
