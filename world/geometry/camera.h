// Camera: the one camera of the world's two 3-D panes.
//
// A world object whose pose is where it looks from: placeAtPose looks from
// the pose's position along its forward axis with its up axis up. The
// camera computes its matrices itself, in OpenGL's column-major layout, so
// that all of its arithmetic runs without a GL context: `projection` is
// what setPerspective sets (the perspective projection as GL's utility
// library builds it), `view` what placeAtPose and lookAt set (the look-at
// transform). A view (world/gl) loads them into GL's matrices.
//
// The six clip planes of the view volume, in eye coordinates, follow the
// projection: right, left, bottom, top, far, near, each (a, b, c, d) with
// (a, b, c) of length 1. Before the first setPerspective the projection is
// the identity, and the planes are those of the cube from -1 to 1.
#ifndef KAVRA_WORLD_GEOMETRY_CAMERA_H_
#define KAVRA_WORLD_GEOMETRY_CAMERA_H_

#include <vector>

#include "world/objects/object.h"

// The perspective projection of a vertical field of view `fovy` (degrees),
// column-major; the identity when the volume is degenerate (zNear equal to
// zFar, an aspect of 0, a field of view of 0 or 180 degrees).
void perspectiveMatrix(float fovy, float aspect, float zNear, float zFar, float m[16]);
// The look-at transform from `eye` toward `target` with `up` up,
// column-major. A zero direction or an up along it leaves the axes it cannot
// normalise at zero, as GL's utility library does.
void lookAtMatrix(const float eye[3], const float target[3], const float up[3], float m[16]);

class Camera : public WorldObject {
 public:
  enum Plane { RIGHT_PLANE = 0, LEFT_PLANE, BOTTOM_PLANE, TOP_PLANE, FAR_PLANE, NEAR_PLANE };

  // One view request: eye, target and up.
  struct Sample {
    float eye[3];
    float target[3];
    float up[3];
  };

  std::vector<Sample> samples;  // ring of recent view requests, one at first
  int sampleIndex = 0;          // ring position of the newest sample
  float frustum[6][4];
  float projection[16];
  float view[16];

  Camera();

  int sampleCount() const { return static_cast<int>(samples.size()); }

  // The projection of (fovy, aspect, zNear, zFar), then the frustum. The
  // world uses (60, the pane's aspect ratio, 0.01, 10).
  void setPerspective(float fovy, float aspect, float zNear, float zFar);
  // The view from the pose: eye at its position, target one unit along its
  // forward axis, its up axis up; then the frustum.
  void placeAtPose();
  // The view from a body's eye: the body's pose, raised `height` along its
  // up axis, then placeAtPose.
  void aimFrom(const WorldObject& body, float height);
  // Moves the pose to `eye` and turns it from the identity toward
  // `target`, sets the view of (eye, target, up), fills every sample with
  // it and computes the frustum.
  void lookAt(const float eye[3], const float target[3], const float up[3]);
  // As lookAt, but the view's target and up are the averages over the ring
  // after the request has been stored as its newest sample (the eye is not
  // averaged).
  void lookAtSmoothed(const float eye[3], const float target[3], const float up[3]);
  // Replaces the ring by n copies of the newest sample; ignored for n <= 0.
  void setSmoothing(int n);
  // Whether the point, carried through `modelView` (the view when null),
  // lies strictly inside all six planes.
  bool isVisible(const float point[3], const float* modelView = nullptr) const;
  // The planes of the projection, in eye coordinates.
  void computeFrustum();

 private:
  // Puts the pose at `eye` and turns it from the identity toward `target`.
  void orientToward(const float eye[3], const float target[3]);
};

#endif  // KAVRA_WORLD_GEOMETRY_CAMERA_H_
