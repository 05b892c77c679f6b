/*
 * Checks cQuaternion: composing rotations, conversion to a matrix and to Euler angles, the saved
 * record, and the small vector helpers. Components are in the order x, y, z, w, and a cleared
 * object is the identity (0, 0, 0, 1). The composing methods write their product to a destination
 * but count the work in compositionCount of the object they are called on, which decides when a
 * product is normalised. Several tests therefore use a separate object, op, just to do the
 * composing.
 */
#include "common/quaternion.h"

#include <math.h>
#include <stdio.h>

#include <vector>

#include "gtest/gtest.h"

namespace {

const float kPi = 3.1415927f;

cQuaternion quat(float x, float y, float z, float w) {
  float q[4] = {x, y, z, w};
  return cQuaternion(q);
}

// An eps of 0 demands exact equality, which the tests use where no rounding is expected.
void expectQuat(const cQuaternion& q, float x, float y, float z, float w, float eps = 1e-6f) {
  EXPECT_NEAR(q.x, x, eps);
  EXPECT_NEAR(q.y, y, eps);
  EXPECT_NEAR(q.z, z, eps);
  EXPECT_NEAR(q.w, w, eps);
}

TEST(QuaternionTest, IdentityAndItsMatrix) {
  cQuaternion q;
  expectQuat(q, 0, 0, 0, 1, 0);
  EXPECT_EQ(q.compositionCount, 0);
  float m[4][4];
  q.build_rotmatrix(m);
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) EXPECT_EQ(m[r][c], r == c ? 1.0f : 0.0f);
  }
  cQuaternion other = quat(1, 2, 3, 4);
  other.compositionCount = 5;
  other.clear();
  expectQuat(other, 0, 0, 0, 1, 0);
  EXPECT_EQ(other.compositionCount, 0);
}

// For (0, 0, 0, 2) the sum of squares is 4, so w becomes 2 / 4 = 0.5. A unit quaternion has the
// sum 1 and stays unchanged.
TEST(QuaternionTest, NormalizeDividesBySumOfSquares) {
  cQuaternion q = quat(0, 0, 0, 2);
  q.normalize_quat();
  expectQuat(q, 0, 0, 0, 0.5f, 0);
  cQuaternion unit;
  unit.normalize_quat();
  expectQuat(unit, 0, 0, 0, 1, 0);
}

TEST(QuaternionTest, LoadRotationNormalisesTheCallersAxis) {
  float axis[3] = {0, 0, 2};
  cQuaternion q;
  // The axis is scaled to unit length in the caller's own array. The quaternion holds half the
  // angle, so a quarter turn gives sine and cosine of 45 degrees.
  q.loadRotation(kPi / 2, axis);
  EXPECT_EQ(axis[0], 0);
  EXPECT_EQ(axis[1], 0);
  EXPECT_EQ(axis[2], 1);
  expectQuat(q, 0, 0, sinf(kPi / 4), cosf(kPi / 4));

  // A quarter turn about z takes x to y.
  float m[4][4];
  q.build_rotmatrix(m);
  EXPECT_NEAR(m[0][0], 0, 1e-6);
  EXPECT_NEAR(m[1][0], 1, 1e-6);
  EXPECT_NEAR(m[0][1], -1, 1e-6);
  EXPECT_NEAR(m[2][2], 1, 1e-6);
}

TEST(QuaternionTest, ProductsComposeFirstQ1ThenQ2) {
  // j ⊗ i = -k
  cQuaternion i = quat(1, 0, 0, 0), j = quat(0, 1, 0, 0), viaMult, viaAdd;
  cQuaternion op;
  // The first operand becomes the right factor of the product, so passing i and j gives j ⊗ i, and
  // z is -1 instead of 1.
  op.mult_quats(&i, &j, &viaMult);
  op.add_quats(&i, &j, &viaAdd);
  expectQuat(viaMult, 0, 0, -1, 0, 0);
  expectQuat(viaAdd, 0, 0, -1, 0, 0);

  // Both formulas agree on general operands; add_quats may write an operand.
  cQuaternion a = quat(0.1f, -0.4f, 0.7f, 0.5f), b = quat(-0.3f, 0.2f, 0.6f, -0.8f);
  cQuaternion product;
  op.mult_quats(&a, &b, &product);
  // The destination is also an operand, so the whole product must be computed before a component
  // is stored.
  op.add_quats(&a, &b, &a);
  expectQuat(a, product.x, product.y, product.z, product.w);
  // Two mult_quats and two add_quats calls were made on op.
  EXPECT_EQ(op.compositionCount, 4);
  EXPECT_EQ(a.compositionCount, 0);  // counted on the invoking object only
}

TEST(QuaternionTest, EveryHundredAndFirstCompositionRenormalises) {
  cQuaternion op, two = quat(0, 0, 0, 2), one;
  cQuaternion dest;
  // The identity leaves w at 2. The hundredth product still passes unchanged, while the next one
  // is divided by its sum of squares, 2 / 4 = 0.5, and sets the counter back to 0.
  for (int k = 0; k < 100; k++) op.mult_quats(&two, &one, &dest);
  EXPECT_EQ(op.compositionCount, 100);
  expectQuat(dest, 0, 0, 0, 2, 0);
  op.mult_quats(&two, &one, &dest);
  EXPECT_EQ(op.compositionCount, 0);
  expectQuat(dest, 0, 0, 0, 0.5f, 0);

  cQuaternion adder;
  for (int k = 0; k < 101; k++) adder.add_quats(&two, &one, &dest);
  EXPECT_EQ(adder.compositionCount, 0);
  expectQuat(dest, 0, 0, 0, 0.5f, 0);
}

TEST(QuaternionTest, MergeRotationAppliesAfterTheCurrentOrientation) {
  float z[3] = {0, 0, 1};
  cQuaternion q, quarter;
  q.mergeRotation(kPi / 2, z);
  quarter.loadRotation(kPi / 2, z);
  expectQuat(q, quarter.x, quarter.y, quarter.z, quarter.w);
  q.mergeRotation(kPi / 2, z);
  // Two quarter turns make a half turn. Its half angle is 90 degrees, so z is 1 and w is 0.
  expectQuat(q, 0, 0, 1, 0);
  EXPECT_EQ(q.compositionCount, 2);

  float x[3] = {1, 0, 0};
  cQuaternion rx, expected;
  rx.loadRotation(kPi / 2, x);
  cQuaternion merged = quarter;
  merged.mergeRotation(kPi / 2, x);
  cQuaternion op;
  // Turns about x and z do not commute, so this fixes the new rotation as the right factor.
  op.mult_quats(&rx, &quarter, &expected);  // quarter ⊗ rx
  expectQuat(merged, expected.x, expected.y, expected.z, expected.w);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  // The angles go in and come out in degrees.
  const struct {
    float pitch, yaw, roll;
  } cases[] = {{30, 20, 10}, {0, 0, 0}, {-45, 10, 170}, {5, -60, -30}};
  for (const auto& c : cases) {
    cQuaternion q;
    q.makeQFromEulerAngles(c.pitch, c.yaw, c.roll);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);
    float p, y, r;
    q.getEulerAngles(p, y, r);
    EXPECT_NEAR(p, c.pitch, 1e-3) << c.pitch << " " << c.yaw << " " << c.roll;
    EXPECT_NEAR(y, c.yaw, 1e-3) << c.pitch << " " << c.yaw << " " << c.roll;
    EXPECT_NEAR(r, c.roll, 1e-3) << c.pitch << " " << c.yaw << " " << c.roll;
  }
}

TEST(QuaternionTest, EulerAnglesOfPureYaw) {
  cQuaternion q;
  q.makeQFromEulerAngles(0, 90, 0);
  // p starts at 1, so the exact 0 below must have been written by the call.
  float p = 1, y = 0, r = 1;
  q.getEulerAngles(p, y, r);
  EXPECT_EQ(p, 0);
  EXPECT_NEAR(y, 90, 1e-4);
  q.makeQFromEulerAngles(0, -90, 0);
  q.getEulerAngles(p, y, r);
  EXPECT_EQ(p, 0);
  EXPECT_NEAR(y, -90, 1e-4);
  // A yaw of 90 degrees turns +z toward +x.
  q.makeQFromEulerAngles(0, 90, 0);
  float m[4][4];
  q.build_rotmatrix(m);
  // Matrix columns hold the images of the axes; the third column is where +z goes, and its first
  // entry is the x part.
  EXPECT_NEAR(m[0][2], 1, 1e-6);
}

TEST(QuaternionTest, CloneCopiesComponentsAndResetsCounter) {
  cQuaternion q = quat(0.1f, 0.2f, 0.3f, 0.9f);
  q.compositionCount = 57;
  // The clone lives on the heap and belongs to the caller, who deletes it.
  cQuaternion* c = q.clone();
  ASSERT_NE(c, nullptr);
  expectQuat(*c, 0.1f, 0.2f, 0.3f, 0.9f, 0);
  EXPECT_EQ(c->compositionCount, 0);
  delete c;
}

TEST(QuaternionTest, InitKeepsCounter) {
  cQuaternion q;
  q.compositionCount = 9;
  float v[4] = {1, 2, 3, 4};
  // Unlike clear(), init() replaces the components and leaves the counter alone.
  q.init(v);
  expectQuat(q, 1, 2, 3, 4, 0);
  EXPECT_EQ(q.compositionCount, 9);
}

TEST(QuaternionTest, SaveLoadIsExactAndShortReadChangesNothing) {
  FILE* fp = tmpfile();
  cQuaternion q = quat(0.1f, -0.2f, 1e-30f, 0.97f);
  q.compositionCount = 42;
  ASSERT_TRUE(q.save(fp));
  // Four floats and a 32-bit counter take 4 * 4 + 4 = 20 bytes.
  EXPECT_EQ(ftell(fp), 20);
  rewind(fp);
  std::vector<unsigned char> bytes(20);
  ASSERT_EQ(fread(bytes.data(), 1, 20, fp), 20u);
  EXPECT_EQ(bytes[16], 42);  // the counter follows the four floats
  // Bytes 12 to 15 are w, low byte first; 0x3f7851ec is the bit pattern of 0.97f.
  EXPECT_EQ(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24, 0x3f7851ec);

  rewind(fp);
  cQuaternion back;
  ASSERT_TRUE(back.load(fp));
  EXPECT_EQ(back.x, q.x);
  EXPECT_EQ(back.y, q.y);
  EXPECT_EQ(back.z, q.z);
  EXPECT_EQ(back.w, q.w);
  EXPECT_EQ(back.compositionCount, 42);
  fclose(fp);

  // The cuts fall before the record, inside the floats, right before the counter and one byte from
  // the end. load() must have the full record before it changes the object.
  for (long keep : {0L, 7L, 16L, 19L}) {
    FILE* part = tmpfile();
    fwrite(bytes.data(), 1, static_cast<size_t>(keep), part);
    rewind(part);
    cQuaternion untouched = quat(1, 2, 3, 4);
    untouched.compositionCount = 3;
    EXPECT_FALSE(untouched.load(part)) << keep;
    expectQuat(untouched, 1, 2, 3, 4, 0);
    EXPECT_EQ(untouched.compositionCount, 3);
    fclose(part);
  }
}

TEST(QuaternionTest, VectorHelpers) {
  cQuaternion q;
  float a[3], b[3], out[3];
  q.vset(a, 1, 2, 3);
  q.vset(b, -2, 0, 5);
  EXPECT_EQ(q.vdot(a, b), 13);
  q.vadd(a, b, out);
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(out[2], 8);
  q.vsub(a, b, out);
  EXPECT_EQ(out[0], 3);
  // (2*5 - 3*0, 3*(-2) - 1*5, 1*0 - 2*(-2)) = (10, -11, 4). Storing a result early would spoil the
  // inputs still needed.
  q.vcross(a, b, a);  // result may replace an input
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[1], -11);
  EXPECT_EQ(a[2], 4);
  q.vset(a, 3, 0, 4);
  EXPECT_EQ(q.vlength(a), 5);
  q.vnormal(a);
  EXPECT_NEAR(a[0], 0.6f, 1e-7);
  q.vscale(a, 10);
  EXPECT_NEAR(a[2], 8, 1e-6);
  q.vcopy(a, out);
  EXPECT_EQ(out[2], a[2]);
  q.vzero(out);
  EXPECT_EQ(out[0] + out[1] + out[2], 0);
}

}  // namespace
