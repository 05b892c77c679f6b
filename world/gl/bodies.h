// The bodies of the world's objects: one display list each, made of a box
// and GLU quadrics, drawn at the object's pose.
//
// JozzBody: the creature, a white box with black edge bars and a head of
// its own colour with grey eyes; highlight() wraps the selected creature in
// a translucent sphere of its colour. MushroomBody: stalk, cap and band in
// the mushroom's colour. PoolBody: a flat disc with a rim in the pool's
// colour. Made only when graphics are on; need the GL context for their
// whole life.
#ifndef KAVRA_WORLD_GL_BODIES_H_
#define KAVRA_WORLD_GL_BODIES_H_

#include <GL/glu.h>

#include <functional>

class WorldObject;

class Body {
 public:
  virtual ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  // At the object's position, turned by its rotation and scaled by its
  // scale, untextured. In GL's selection mode the body is drawn without its
  // list: Mesa's software renderer faults on display lists of some GLU
  // quadrics (spheres, discs) played back in selection mode.
  void draw(const WorldObject& object) const;
  unsigned list() const { return list_; }

 protected:
  Body() = default;
  GLUquadric* newQuadric();  // filled, smooth normals; deleted with the body
  // Keeps `shape` and compiles it into the body's list.
  void compile(std::function<void()> shape);

  unsigned list_ = 0;
  std::function<void()> shape_;

 private:
  static const int kMaxQuadrics = 6;
  GLUquadric* quadrics_[kMaxQuadrics] = {};
  int quadricCount_ = 0;
};

class JozzBody : public Body {
 public:
  static constexpr float kSize = 0.025f;  // the box's edge

  explicit JozzBody(const float colour[3]);
  // A sphere of radius kSize in the creature's colour at half opacity.
  void highlight(const WorldObject& object) const;

 private:
  float colour_[3];
};

class MushroomBody : public Body {
 public:
  explicit MushroomBody(const float colour[3]);
};

class PoolBody : public Body {
 public:
  explicit PoolBody(const float colour[3]);
};

#endif  // KAVRA_WORLD_GL_BODIES_H_
