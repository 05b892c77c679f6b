// Pose: axes, turning, transforms and the 13-line record.
#include "world/geometry/pose.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "common/tests/temp_dir.h"
#include "world/objects/object.h"
#include "world/tests/record_text.h"
#include "world/tests/value_text.h"

namespace {

// Tests how a Pose turns, moves, converts points and survives saving, then the WorldObject calls
// built on it. Most cases turn a pose with setYaw or init, read its axes back and compare them
// through expectVec within a small tolerance. The record cases use saved text as the measure of
// equality: a refused load or a change to a clone must leave the text as it was. That text
// includes the composition counter, so even a turn that changes no angle would show.
const float kEps = 1e-5f;

// Passing 0 as `eps` demands an exact match, for values that are copied or reset and not computed.
void expectVec(const float v[3], float x, float y, float z, float eps = kEps) {
  EXPECT_NEAR(v[0], x, eps);
  EXPECT_NEAR(v[1], y, eps);
  EXPECT_NEAR(v[2], z, eps);
}

TEST(Pose, ResetGivesTheIdentityAtTheOrigin) {
  Pose pose;
  // Distinct nonzero values go in first, so a field that reset forgets would show.
  pose.init(10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8);
  pose.reset();
  float v[3];
  pose.getRight(v);
  expectVec(v, 1, 0, 0, 0);
  pose.getUp(v);
  expectVec(v, 0, 1, 0, 0);
  pose.getForward(v);
  expectVec(v, 0, 0, 1, 0);
  EXPECT_EQ(pose.scale, 1);
  EXPECT_EQ(pose.speed, 0);
  EXPECT_EQ(pose.x, 0);
  EXPECT_EQ(pose.yawRate, 0);
}

TEST(Pose, UpdateMovesAlongTheForwardAxis) {
  Pose pose;
  pose.speed = 0.5f;
  const cQuaternion before = pose.orientation;
  pose.update();
  EXPECT_FLOAT_EQ(pose.x, 0);
  EXPECT_FLOAT_EQ(pose.y, 0);
  EXPECT_FLOAT_EQ(pose.z, 0.5f);
  EXPECT_FLOAT_EQ(pose.orientation.x, before.x);
  EXPECT_FLOAT_EQ(pose.orientation.w, before.w);
  // Three compositions per update, counted on the orientation.
  EXPECT_EQ(pose.orientation.compositionCount, before.compositionCount + 3);
}

TEST(Pose, SetYawTurnsAboutTheVerticalAxis) {
  // Positive yaw swings forward from +z toward -x, and right from +x toward +z. The rows for 270
  // and -90 expect the same axes, being the same turn.
  struct Case {
    float yaw;
    float forward[3];
    float right[3];
  } cases[] = {
      {90, {-1, 0, 0}, {0, 0, 1}},
      {180, {0, 0, -1}, {-1, 0, 0}},
      {270, {1, 0, 0}, {0, 0, -1}},
      {-90, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    Pose pose;
    pose.setYaw(c.yaw);
    float v[3];
    pose.getForward(v);
    expectVec(v, c.forward[0], c.forward[1], c.forward[2]);
    pose.getRight(v);
    expectVec(v, c.right[0], c.right[1], c.right[2]);
    pose.getUp(v);
    expectVec(v, 0, 1, 0);
  }
  Pose pose;
  pose.setYaw(90);
  EXPECT_NEAR(pose.getYaw(), 90, 1e-3);
}

TEST(Pose, SetYawKeepsTheOtherRatesInForce) {
  // A pose with a pitch rate is pitched by it during setYaw's update too.
  Pose pose;
  pose.pitchRate = 90;
  // The yaw is 0, so any change in the axes comes from the pitch rate. A pitch of 90 degrees lays
  // the up axis level, which makes its y zero.
  pose.setYaw(0);
  float up[3];
  pose.getUp(up);
  EXPECT_NEAR(fabsf(up[1]), 0, kEps);
  EXPECT_EQ(pose.pitchRate, 90);
  EXPECT_EQ(pose.speed, 0);
}

TEST(Pose, RotationBetween) {
  // The result holds the axis in its first three floats and the angle in degrees in the fourth.
  // For (0, 1, 0) and (0, 1, 1) the cross product is (1, 0, 0) and the angle 45.
  struct Case {
    float a[3];
    float b[3];
    float out[4];
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1, 90}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1, 90}},
      {{2, 0, 0}, {5, 0, 0}, {0, 0, 0, 0}},  // parallel: no axis, angle 0
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0, 0}},  // a zero vector
      {{1, 0, 0}, {1e-11f, 0, 0}, {0, 0, 0, 0}},
      {{0, 1, 0}, {0, 1, 1}, {1, 0, 0, 45}},
  };
  for (const Case& c : cases) {
    float out[4];
    Pose::rotationBetween(c.a, c.b, out);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(out[i], c.out[i], 1e-3) << i;
  }
}

TEST(Pose, RotationBetweenOppositeVectorsIsAFiniteHalfTurn) {
  const float a[3] = {0.3f, 0.4f, 0.5f};
  const float b[3] = {-0.3f, -0.4f, -0.5f};
  float out[4];
  Pose::rotationBetween(a, b, out);
  // Rounding can push the cosine of opposite vectors just below -1, where acos gives NaN. The axis
  // goes unchecked because the cross product vanishes and any perpendicular would do.
  EXPECT_TRUE(isfinite(out[3]));
  EXPECT_NEAR(out[3], 180, 0.1);
}

TEST(Pose, RotationTowardZeroIsZero) {
  Pose pose;
  const float zero[3] = {0, 0, 0};
  // Filled with 9 so that zeros afterwards prove the call wrote all four values.
  float out[4] = {9, 9, 9, 9};
  pose.rotationToward(zero, out);
  for (float v : out) EXPECT_EQ(v, 0);
  const float left[3] = {-1, 0, 0};
  pose.rotationToward(left, out);
  EXPECT_NEAR(out[3], 90, 1e-3);
}

TEST(Pose, LocalToWorldUsesThePoseAlone) {
  Pose pose;
  pose.setYaw(90);  // forward -x, right +z
  pose.x = 1;
  pose.y = 2;
  pose.z = 3;
  pose.scale = 2;
  const float local[3] = {0.5f, 1, 0.25f};
  float world[3];
  pose.localToWorld(local, world);
  // x along right (+z), y along up, z along forward (-x), all scaled by 2.
  expectVec(world, 1 - 0.5f, 2 + 2, 3 + 1);
  // worldToLocal converts in place, so it gets a copy of the point.
  float back[3] = {world[0], world[1], world[2]};
  ASSERT_TRUE(pose.worldToLocal(back));
  expectVec(back, local[0], local[1], local[2]);

  float m[16];
  pose.getModelTransform(m);
  // The matrix is column-major, with row r of column c at m[c * 4 + r], so the fourth column
  // starts at m[12] and the third at m[8].
  EXPECT_EQ(m[12], 1);  // translation in the last column
  EXPECT_EQ(m[13], 2);
  EXPECT_EQ(m[14], 3);
  EXPECT_NEAR(m[8], -2, kEps);  // local z maps to 2 x forward
}

TEST(Pose, WorldToLocalRefusesAZeroScale) {
  Pose pose;
  // A scale of 0 squashes every point into one, so there is no way back. The point must then stay
  // as it was.
  pose.scale = 0;
  float p[3] = {1, 2, 3};
  EXPECT_FALSE(pose.worldToLocal(p));
  expectVec(p, 1, 2, 3, 0);
}

TEST(Pose, RecordIsThirteenLines) {
  Pose pose;
  const std::vector<std::string> reset = textLines(recordText(pose));
  ASSERT_EQ(reset.size(), 13u);
  EXPECT_EQ(reset[6], "1.000000");   // scale
  EXPECT_EQ(reset[11], "1.000000");  // quaternion w
  // init clears the quaternion, then setPitch, setYaw and setRoll each make
  // one update of three compositions.
  EXPECT_EQ(reset[12], "9");

  pose.init(10, 200, -15, 0.5f, 0, 0, 0.125f, -2, 3.5f, 1, 0.25f);
  const std::string text = recordText(pose);
  const std::vector<std::string> l = textLines(text);
  ASSERT_EQ(l.size(), 13u);
  EXPECT_EQ(l[0], "0.500000");
  EXPECT_EQ(l[3], "0.125000");
  EXPECT_EQ(l[4], "-2.000000");
  EXPECT_EQ(l[7], "0.250000");

  Pose loaded;
  ASSERT_TRUE(loadsRecord(loaded, text));
  EXPECT_EQ(recordText(loaded), text);
  EXPECT_EQ(loaded.pitchRate, 0.5f);
  EXPECT_EQ(loaded.z, 3.5f);
  // The rotation is rebuilt from the loaded orientation.
  float f1[3], f2[3];
  loaded.getForward(f1);
  pose.getForward(f2);
  expectVec(f1, f2[0], f2[1], f2[2], 1e-5f);
}

TEST(Pose, DamagedRecordsAreRefusedAndLeaveThePose) {
  Pose source;
  source.init(0, 30, 0, 0, 0, 0, 1, 2, 3, 1, 0);
  const std::vector<std::string> good = textLines(recordText(source));
  std::vector<std::string> damaged;
  // Keeps 0 to 12 lines, so the empty text is tried and the full record is not.
  for (size_t n = 0; n < good.size(); n++) {  // every truncation
    damaged.push_back(joinLines(std::vector<std::string>(good.begin(), good.begin() + n)));
  }
  const struct {
    int line;
    const char* value;
  } replacements[] = {
      {3, "nan"}, {4, "inf"}, {6, "-inf"},  // non-finite floats
      {11, "1e30"},                         // far from a unit quaternion
      {12, "-1"}, {12, "101"}, {12, "x"},   // composition counter
  };
  for (const auto& r : replacements) {
    std::vector<std::string> l = good;
    l[r.line] = r.value;
    damaged.push_back(joinLines(l));
  }
  {
    std::vector<std::string> l = good;  // a zero quaternion
    // All four parts are finite here, but a quaternion of length zero cannot be normalised into a
    // rotation.
    l[8] = l[9] = l[10] = l[11] = "0";
    damaged.push_back(joinLines(l));
  }
  Pose target;
  // The target differs from the source in angles, position and scale, so a partly applied record
  // would show in its text.
  target.init(5, 6, 7, 0, 0, 0, 9, 9, 9, 1, 0);
  const std::string before = recordText(target);
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(loadsRecord(target, text));
    // A load has to read and check everything before it stores anything: with only the counter
    // line missing, the twelve good values before it must not reach the pose.
    EXPECT_EQ(recordText(target), before);
  }
}

TEST(Pose, TurningACloneLeavesTheOriginal) {
  Pose pose;
  pose.setYaw(30);
  pose.x = 4;
  const std::string before = recordText(pose);
  Pose copy = pose.clone();
  // A clone takes over the orientation's values but starts its own composition count.
  EXPECT_EQ(copy.orientation.compositionCount, 0);
  EXPECT_EQ(copy.orientation.y, pose.orientation.y);
  EXPECT_EQ(copy.x, 4);
  copy.setYaw(120);
  copy.x = 1;
  EXPECT_EQ(recordText(pose), before);
}

TEST(WorldObject, SetPoseCopiesAnglesPositionAndRates) {
  WorldObject source;
  source.pose.init(0, 45, 0, 0, 0, 0, 1, 2, 3, 1, 0);
  source.pose.speed = 0.5f;
  WorldObject target;
  target.setPose(source.pose);
  float a[3], b[3];
  source.getForward(a);
  target.getForward(b);
  // The forward axis is compared with a tolerance, the position below exactly.
  expectVec(b, a[0], a[1], a[2]);
  target.getPosition(b);
  expectVec(b, 1, 2, 3, 0);
  EXPECT_EQ(target.pose.speed, 0.5f);
}

TEST(WorldObject, PathFormsSaveAndLoad) {
  TempDir dir;
  WorldObject a;
  a.pose.init(0, 60, 0, 0, 0, 0, 0.5f, 0, 0.25f, 1, 0);
  const std::string path = dir.file("object.txt");
  ASSERT_TRUE(a.save(path.c_str()));
  WorldObject b;
  ASSERT_TRUE(b.load(path.c_str()));
  EXPECT_EQ(recordText(b.pose), recordText(a.pose));
  // Both failing calls must come before GetCapturedStderr, which ends the capture and returns
  // their messages together.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(b.load(dir.file("missing.txt").c_str()));
  EXPECT_FALSE(a.save(dir.file("no/such/folder.txt").c_str()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot load object from file " + dir.file("missing.txt")),
            std::string::npos);
  EXPECT_NE(err.find("Cannot save object to file"), std::string::npos);
}

}  // namespace
