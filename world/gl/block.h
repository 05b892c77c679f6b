// The textured box every block of the terrain and the creature's body is
// made of: six quads, each with its outward normal and texture
// coordinates, wound counter-clockwise seen from outside (back faces are
// culled). Immediate mode; call inside a display list or a frame.
#ifndef KAVRA_WORLD_GL_BLOCK_H_
#define KAVRA_WORLD_GL_BLOCK_H_

void drawBlock(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax);
// The same six vertex lists as line loops.
void drawBlockOutline(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax);

#endif  // KAVRA_WORLD_GL_BLOCK_H_
