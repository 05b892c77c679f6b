/*
 * Draws the world's models through bodies matched to its lists by index, and hands a camera's
 * matrices to GL. The bodies get their colours at construction, while each draw passes them the
 * world's current objects, so the world must outlive the views and keep its lists in order.
 */
#include "world/gl/world_views.h"

#include <GL/gl.h>

#include "world/geometry/camera.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"

WorldViews::WorldViews(const World& world) : world_(world), terrain_(*world.terrain) {
  for (const auto& jozz : world.jozzes) jozzes_.emplace_back(new JozzBody(jozz->colour));
  for (const auto& m : world.mushrooms) mushrooms_.emplace_back(new MushroomBody(m->colour));
  for (const auto& p : world.pools) pools_.emplace_back(new PoolBody(p->colour));
}

void WorldViews::drawObjects(int skip) const {
  glColor3f(1, 1, 1);
  glPolygonMode(GL_FRONT_AND_BACK, world_.wireframe ? GL_LINE : GL_FILL);
  glPushMatrix();
  terrain_.draw();
  // No body is added after construction, so both sizes bound the index.
  for (size_t i = 0; i < jozzes_.size() && i < world_.jozzes.size(); i++) {
    if (static_cast<int>(i) == skip) continue;
    glPushMatrix();
    // Creature 0 gets name 1. GL uses the name stack only in selection mode and ignores these
    // calls when rendering.
    glPushName(static_cast<GLuint>(i + 1));
    jozzes_[i]->draw(*world_.jozzes[i]);
    glPopName();
    glPopMatrix();
  }
  for (size_t i = 0; i < mushrooms_.size() && i < world_.mushrooms.size(); i++) {
    if (world_.mushrooms[i]->alive) mushrooms_[i]->draw(*world_.mushrooms[i]);
  }
  for (size_t i = 0; i < pools_.size() && i < world_.pools.size(); i++) {
    pools_[i]->draw(*world_.pools[i]);
  }
  glPopMatrix();
  // The polygon mode is not part of the matrix stack, so it is put back by hand.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void WorldViews::highlight(int i) const {
  if (i < 0 || i >= static_cast<int>(jozzes_.size()) ||
      i >= static_cast<int>(world_.jozzes.size())) {
    return;
  }
  jozzes_[i]->highlight(*world_.jozzes[i]);
}

void loadProjection(const Camera& camera) {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(camera.projection);
  glMatrixMode(GL_MODELVIEW);
}

void loadView(const Camera& camera) {
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(camera.view);
}
