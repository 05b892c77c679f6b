// TerrainView: draws a Terrain.
//
// Four display lists compiled once (a unit block, a ramp's slope with its
// black chevrons, and the ramp's two grey sides) and the 27 block textures,
// "images/A.bmp" to "images/Z.bmp" and "images/gray.bmp" found through the
// resource path. draw() stacks one textured block per letter of every cell
// and lays a slope piece over the two cells of every ramp. Made only when
// graphics are on; needs the GL context for its whole life.
#ifndef KAVRA_WORLD_GL_TERRAIN_VIEW_H_
#define KAVRA_WORLD_GL_TERRAIN_VIEW_H_

#include <string>

#include "world/terrain/terrain.h"

class TerrainView {
 public:
  static const int kTextureCount = kLetterCount + 1;

  explicit TerrainView(const Terrain& terrain);
  ~TerrainView();
  TerrainView(const TerrainView&) = delete;
  TerrainView& operator=(const TerrainView&) = delete;

  // Loads the textures. A picture whose path cannot be formed, or that
  // cannot be read, ends the loading with false and the message in *error
  // ("Cannot get texture path for NAME" or "Cannot load texture for PATH",
  // with a newline), except "images/A.bmp", whose failure is only reported
  // on standard error: its blocks are then drawn untextured.
  bool loadTextures(std::string* error);

  void draw() const;

  unsigned texture(int letter) const { return textures_[letter]; }
  unsigned firstList() const { return blockList_; }

 private:
  void compileLists();

  const Terrain& terrain_;
  unsigned blockList_, slopeList_, leftSideList_, rightSideList_;
  unsigned textures_[kTextureCount];  // 0: none (drawn untextured)
};

#endif  // KAVRA_WORLD_GL_TERRAIN_VIEW_H_
