/*
 * Builds the projection and view matrices of a camera and tests points against the six planes of
 * its view volume. A change of projection is followed by computeFrustum, which reads nothing but
 * the projection, so the planes stay valid while the camera moves. The view comes either from the
 * pose (placeAtPose, aimFrom) or from an explicit eye and target (lookAt, lookAtSmoothed), which
 * also turn the pose to match. The two explicit ways share the ring of samples: lookAt fills it
 * and lookAtSmoothed replaces one entry and averages the whole.
 */
#include "world/geometry/camera.h"

#include <math.h>
#include <string.h>

namespace {

const float kTiny = 1e-10f;

void identity(float m[16]) {
  for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Normalises v in place unless it has length 0.
void normalizeNonZero(float v[3]) {
  const float length = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length == 0.0f) return;
  for (int k = 0; k < 3; k++) v[k] /= length;
}

void cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void copy3(const float in[3], float out[3]) { memcpy(out, in, 3 * sizeof(float)); }

}  // namespace

// The identity is written first, so a degenerate volume returns with a usable matrix. With zNear 1
// and zFar 3, m[10] is -2 and m[14] is -3: a point at z = -1 gets depth (2 - 3) / 1 = -1, one at z
// = -3 gets (6 - 3) / 3 = 1.
void perspectiveMatrix(float fovy, float aspect, float zNear, float zFar, float m[16]) {
  identity(m);
  const double radians = fovy / 2.0 * M_PI / 180.0;
  const double deltaZ = zFar - zNear;
  const double sine = sin(radians);
  if (deltaZ == 0 || sine == 0 || aspect == 0) return;
  const double cotangent = cos(radians) / sine;
  m[0] = static_cast<float>(cotangent / aspect);
  m[5] = static_cast<float>(cotangent);
  m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
  m[11] = -1.0f;
  m[14] = static_cast<float>(-2.0 * zNear * zFar / deltaZ);
  m[15] = 0.0f;
}

void lookAtMatrix(const float eye[3], const float target[3], const float up[3], float m[16]) {
  float forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  float upIn[3];
  copy3(up, upIn);
  normalizeNonZero(forward);
  float side[3];
  cross(forward, upIn, side);
  normalizeNonZero(side);
  float upOut[3];
  // Side and forward are perpendicular unit vectors here, so their product needs no normalising;
  // it replaces an `up` that was not square to the view direction.
  cross(side, forward, upOut);
  // Rows side, up and -forward, then the translation by -eye.
  identity(m);
  for (int c = 0; c < 3; c++) {
    m[c * 4 + 0] = side[c];
    m[c * 4 + 1] = upOut[c];
    m[c * 4 + 2] = -forward[c];
  }
  for (int r = 0; r < 3; r++) {
    // Minus the product of row r and the eye, which carries the eye to the origin. It reads the
    // axes stored just above, so it must follow them.
    m[12 + r] = -(m[r] * eye[0] + m[4 + r] * eye[1] + m[8 + r] * eye[2]);
  }
}

Camera::Camera() : samples(1) {
  identity(projection);
  identity(view);
  computeFrustum();
}

void Camera::setPerspective(float fovy, float aspect, float zNear, float zFar) {
  perspectiveMatrix(fovy, aspect, zNear, zFar, projection);
  computeFrustum();
}

void Camera::placeAtPose() {
  float eye[3], forward[3], up[3], target[3];
  getPosition(eye);
  getForward(forward);
  getUp(up);
  for (int k = 0; k < 3; k++) target[k] = eye[k] + forward[k];
  lookAtMatrix(eye, target, up, view);
  computeFrustum();
}

void Camera::aimFrom(const WorldObject& body, float height) {
  setPose(body.pose);
  float up[3], eye[3];
  getUp(up);
  // At length 1 the axis makes `height` a distance in world units.
  normalizeNonZero(up);
  getPosition(eye);
  for (int k = 0; k < 3; k++) eye[k] += up[k] * height;
  setPosition(eye);
  placeAtPose();
}

void Camera::orientToward(const float eye[3], const float target[3]) {
  setPosition(eye);
  // Turned from the identity, so that the forward axis ends on the
  // direction whatever the pose looked at before.
  pose.orientation.clear();
  pose.rebuildRotation();
  const float dir[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  float rotation[4];
  pose.rotationToward(dir, rotation);
  // A rotation axis of nearly zero length names no axis to turn about: the direction already lies
  // along z. Forward needs no turn, and backward (negative z) takes a half turn by yaw.
  if (fabsf(rotation[0]) >= kTiny || fabsf(rotation[1]) >= kTiny || fabsf(rotation[2]) >= kTiny) {
    float axis[3] = {rotation[0], rotation[1], rotation[2]};
    setOrientation(rotation[3], axis);
  } else if (dir[2] < 0) {
    setYaw(180);
  }
}

void Camera::lookAt(const float eye[3], const float target[3], const float up[3]) {
  orientToward(eye, target);
  lookAtMatrix(eye, target, up, view);
  // Filling the whole ring drops the older requests, so the next lookAtSmoothed averages from this
  // view alone.
  for (Sample& s : samples) {
    copy3(eye, s.eye);
    copy3(target, s.target);
    copy3(up, s.up);
  }
  sampleIndex = 0;
  computeFrustum();
}

// With a ring of 4 filled by lookAt at target x = 0, one request at x = 4 gives a mean of 1, and
// three more like it bring the mean to 4. A ring of one sample does not smooth.
void Camera::lookAtSmoothed(const float eye[3], const float target[3], const float up[3]) {
  orientToward(eye, target);
  const int n = sampleCount();
  sampleIndex = (sampleIndex + 1) % n;
  Sample& newest = samples[sampleIndex];
  copy3(eye, newest.eye);
  copy3(target, newest.target);
  copy3(up, newest.up);

  float meanTarget[3] = {0, 0, 0}, meanUp[3] = {0, 0, 0};
  for (int k = 0; k < n; k++) {
    const Sample& s = samples[(sampleIndex + k) % n];
    for (int c = 0; c < 3; c++) {
      meanTarget[c] += s.target[c];
      meanUp[c] += s.up[c];
    }
  }
  for (int c = 0; c < 3; c++) {
    meanTarget[c] /= n;
    meanUp[c] /= n;
  }
  orientToward(eye, meanTarget);
  lookAtMatrix(eye, meanTarget, meanUp, view);
  computeFrustum();
}

void Camera::setSmoothing(int n) {
  if (n <= 0) return;
  // Copied by value, since assign overwrites the element it came from.
  const Sample newest = samples[sampleIndex];
  samples.assign(n, newest);
  sampleIndex = 0;
}

bool Camera::isVisible(const float point[3], const float* modelView) const {
  const float* m = modelView != nullptr ? modelView : view;
  float q[3];
  for (int r = 0; r < 3; r++) {
    q[r] = m[r] * point[0] + m[4 + r] * point[1] + m[8 + r] * point[2] + m[12 + r];
  }
  for (const float* plane : frustum) {
    // A point exactly on a plane counts as outside.
    if (plane[0] * q[0] + plane[1] * q[1] + plane[2] * q[2] + plane[3] <= 0) return false;
  }
  return true;
}

void Camera::computeFrustum() {
  // The clip matrix is the projection times the identity model-view, so the
  // planes come out in eye coordinates.
  const float* c = projection;
  // Each plane is row 3 of the clip matrix plus or minus row 0, 1 or 2.
  static const int kRow[6] = {0, 0, 1, 1, 2, 2};
  static const float kSign[6] = {-1, 1, 1, -1, -1, 1};
  for (int p = 0; p < 6; p++) {
    float* plane = frustum[p];
    // A clip-space point is inside when each of x, y and z lies between -w and w. The right plane
    // is therefore w - x, row 3 minus row 0; for the identity projection that is (-1, 0, 0, 1),
    // positive while x is below 1.
    for (int k = 0; k < 4; k++) plane[k] = c[k * 4 + 3] + kSign[p] * c[k * 4 + kRow[p]];
    const float length = sqrtf(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length > 0) {
      for (int k = 0; k < 4; k++) plane[k] /= length;
    }
  }
}
