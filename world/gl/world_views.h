// WorldViews: everything that draws the world's models, made once the world
// is set up and the window's GL context exists: the terrain's view and one
// body per creature, mushroom and pool.
//
// drawObjects draws the terrain and the objects as the 3-D panes show them:
// white, filled or (in wireframe) as lines; each creature inside its own
// name (its index + 1) so that a pick can tell which one was hit; only the
// mushrooms still alive.
#ifndef KAVRA_WORLD_GL_WORLD_VIEWS_H_
#define KAVRA_WORLD_GL_WORLD_VIEWS_H_

#include <memory>
#include <string>
#include <vector>

#include "world/gl/bodies.h"
#include "world/gl/terrain_view.h"
#include "world/simulation/world.h"

class Camera;

class WorldViews {
 public:
  explicit WorldViews(const World& world);

  // Loads the terrain's textures; see TerrainView::loadTextures.
  bool loadTextures(std::string* error) { return terrain_.loadTextures(error); }

  // Everything but creature `skip` (kNoIndex: none).
  void drawObjects(int skip) const;
  // The translucent sphere around creature i.
  void highlight(int i) const;

  const TerrainView& terrain() const { return terrain_; }

 private:
  const World& world_;
  TerrainView terrain_;
  std::vector<std::unique_ptr<JozzBody>> jozzes_;
  std::vector<std::unique_ptr<MushroomBody>> mushrooms_;
  std::vector<std::unique_ptr<PoolBody>> pools_;
};

// Loads the camera's projection into GL's projection matrix and leaves the
// model-view matrix selected.
void loadProjection(const Camera& camera);
// Loads the camera's view into the model-view matrix.
void loadView(const Camera& camera);

#endif  // KAVRA_WORLD_GL_WORLD_VIEWS_H_
