// The camera's matrices, clip planes and orientation, computed without GL.
#include "world/geometry/camera.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

const float kEps = 1e-5f;

void expectPlane(const float plane[4], float a, float b, float c, float d) {
  EXPECT_NEAR(plane[0], a, kEps);
  EXPECT_NEAR(plane[1], b, kEps);
  EXPECT_NEAR(plane[2], c, kEps);
  EXPECT_NEAR(plane[3], d, kEps);
}

void expectVec(const float v[3], float x, float y, float z, float eps = kEps) {
  EXPECT_NEAR(v[0], x, eps);
  EXPECT_NEAR(v[1], y, eps);
  EXPECT_NEAR(v[2], z, eps);
}

// m (column-major) x (p, 1), first three components.
void transform(const float m[16], const float p[3], float out[3]) {
  for (int r = 0; r < 3; r++) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

TEST(Camera, PerspectiveClipPlanesInEyeCoordinates) {
  Camera camera;
  camera.setPerspective(60, 1, 0.01f, 10);
  expectPlane(camera.frustum[Camera::NEAR_PLANE], 0, 0, -1, -0.01f);
  expectPlane(camera.frustum[Camera::FAR_PLANE], 0, 0, 1, 10);
  // The side planes pass through the eye, 30 degrees off the view axis.
  const float c = cosf(30 * M_PI / 180), s = sinf(30 * M_PI / 180);
  expectPlane(camera.frustum[Camera::RIGHT_PLANE], -c, 0, -s, 0);
  expectPlane(camera.frustum[Camera::LEFT_PLANE], c, 0, -s, 0);
  expectPlane(camera.frustum[Camera::BOTTOM_PLANE], 0, c, -s, 0);
  expectPlane(camera.frustum[Camera::TOP_PLANE], 0, -c, -s, 0);
  // A wide pane widens the horizontal angle only.
  camera.setPerspective(60, 2, 0.01f, 10);
  const float tanHalf = tanf(30 * M_PI / 180) * 2;
  const float h = 1 / sqrtf(1 + tanHalf * tanHalf);
  expectPlane(camera.frustum[Camera::RIGHT_PLANE], -h, 0, -tanHalf * h, 0);
  expectPlane(camera.frustum[Camera::TOP_PLANE], 0, -c, -s, 0);
}

TEST(Camera, DegenerateVolumesLeaveTheIdentity) {
  const float volumes[][4] = {{60, 0, 0.01f, 10}, {60, 1, 1, 1}, {0, 1, 0.01f, 10}};
  for (const auto& v : volumes) {
    float m[16];
    perspectiveMatrix(v[0], v[1], v[2], v[3], m);
    for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], i % 5 == 0 ? 1 : 0) << i;
  }
  // The planes of the cube from -1 to 1.
  Camera camera;
  camera.setPerspective(60, 0, 0.01f, 10);
  expectPlane(camera.frustum[Camera::RIGHT_PLANE], -1, 0, 0, 1);
  expectPlane(camera.frustum[Camera::TOP_PLANE], 0, -1, 0, 1);
  expectPlane(camera.frustum[Camera::NEAR_PLANE], 0, 0, 1, 1);
}

TEST(Camera, ResetPoseSeesAlongPlusZ) {
  Camera camera;
  camera.setPerspective(60, 1, 0.01f, 10);
  camera.reset();
  camera.placeAtPose();
  const struct {
    float p[3];
    bool visible;
  } cases[] = {
      {{0, 0, 1}, true},    {{0, 0, -1}, false},    {{0, 0, 9.9f}, true},
      {{0, 0, 10.5f}, false}, {{0, 0, 0.005f}, false}, {{0.5f, 0, 1}, true},
      {{0.6f, 0, 1}, false},  {{0, -0.6f, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(camera.isVisible(c.p), c.visible) << c.p[0] << " " << c.p[1] << " " << c.p[2];
  }
  // An explicit model-view moves the point first.
  float shifted[16];
  for (int i = 0; i < 16; i++) shifted[i] = camera.view[i];
  shifted[14] -= 20;  // 20 units further away: beyond the far plane
  const float ahead[3] = {0, 0, 1};
  EXPECT_FALSE(camera.isVisible(ahead, shifted));
}

TEST(Camera, PlaceAtPoseLooksAlongTheForwardAxis) {
  // The terrain view: above the centre, pitched down and rolled over.
  Camera camera;
  const float above[3] = {0.1f, 0.5f, 0.1f};
  camera.setPosition(above);
  camera.setPitch(-90);
  camera.setRoll(180);
  float v[3];
  camera.getForward(v);
  expectVec(v, 0, -1, 0);
  camera.placeAtPose();
  // The ground below the camera is straight ahead, +x to the right, +z down
  // the screen.
  const float centre[3] = {0.1f, 0, 0.1f}, east[3] = {0.2f, 0, 0.1f}, south[3] = {0.1f, 0, 0.2f};
  transform(camera.view, centre, v);
  expectVec(v, 0, 0, -0.5f);
  transform(camera.view, east, v);
  expectVec(v, 0.1f, 0, -0.5f);
  transform(camera.view, south, v);
  expectVec(v, 0, -0.1f, -0.5f);
}

TEST(Camera, AimFromABodyLooksFromAboveItsOrigin) {
  WorldObject body;
  const float at[3] = {0.2f, 0.1f, 0.3f};
  body.setPosition(at);
  body.setYaw(90);   // facing -x
  body.setRoll(90);  // up axis along the world's horizontal
  float up[3];
  body.getUp(up);
  Camera camera;
  camera.aimFrom(body, 0.015f);
  float eye[3], f[3], bodyForward[3];
  camera.getPosition(eye);
  expectVec(eye, 0.2f + up[0] * 0.015f, 0.1f + up[1] * 0.015f, 0.3f + up[2] * 0.015f);
  camera.getForward(f);
  body.getForward(bodyForward);
  expectVec(f, bodyForward[0], bodyForward[1], bodyForward[2]);
  // A point ahead of the body's eye lies on the view axis.
  const float ahead[3] = {eye[0] + f[0], eye[1] + f[1], eye[2] + f[2]};
  float v[3];
  transform(camera.view, ahead, v);
  expectVec(v, 0, 0, -1);
}

TEST(Camera, LookAtTurnsTheForwardAxisOntoTheTarget) {
  Camera camera;
  const float eye[3] = {1, 2, 3}, up[3] = {0, 1, 0};
  const float directions[][3] = {{1, 0, 0}, {0, 1, 1}, {0, 0, 1}, {0, 0, -1},
                                 {-1, 0, 0}, {0.3f, -0.4f, 0.5f}, {-2, 1, -2}};
  // In turn, so that each starts from the orientation the last one left.
  for (const auto& d : directions) {
    SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2]);
    const float target[3] = {eye[0] + d[0], eye[1] + d[1], eye[2] + d[2]};
    camera.lookAt(eye, target, up);
    const float length = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float f[3], p[3];
    camera.getForward(f);
    expectVec(f, d[0] / length, d[1] / length, d[2] / length, 1e-4f);
    camera.getPosition(p);
    expectVec(p, 1, 2, 3, 0);
    // The view puts the target on the eye's -z axis.
    transform(camera.view, target, p);
    expectVec(p, 0, 0, -length, 1e-4f);
    for (const Camera::Sample& s : camera.samples) {
      expectVec(s.target, target[0], target[1], target[2], 0);
    }
  }
}

TEST(Camera, SmoothingAveragesTargetsAndUpsOfTheRing) {
  Camera camera;
  const float eye[3] = {0, 0, 0}, up[3] = {0, 1, 0}, tilted[3] = {1, 1, 0};
  const float a[3] = {0, 0, 1}, b[3] = {1, 0, 0};
  camera.lookAt(eye, a, up);
  camera.setSmoothing(0);
  EXPECT_EQ(camera.sampleCount(), 1);
  camera.setSmoothing(2);
  ASSERT_EQ(camera.sampleCount(), 2);
  EXPECT_EQ(camera.sampleIndex, 0);
  expectVec(camera.samples[1].target, 0, 0, 1, 0);

  camera.lookAtSmoothed(eye, b, tilted);
  EXPECT_EQ(camera.sampleIndex, 1);
  expectVec(camera.samples[1].target, 1, 0, 0, 0);
  // The view looks at (0.5, 0, 0.5) with up (0.5, 1, 0).
  float f[3], v[3];
  camera.getForward(f);
  expectVec(f, sqrtf(0.5f), 0, sqrtf(0.5f));
  const float mean[3] = {0.5f, 0, 0.5f};
  transform(camera.view, mean, v);
  expectVec(v, 0, 0, -sqrtf(0.5f));
  float expected[16];
  const float meanUp[3] = {0.5f, 1, 0};
  lookAtMatrix(eye, mean, meanUp, expected);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(camera.view[i], expected[i], kEps) << i;

  camera.lookAtSmoothed(eye, b, up);  // the ring now holds b twice
  camera.getForward(f);
  expectVec(f, 1, 0, 0);
}

}  // namespace
