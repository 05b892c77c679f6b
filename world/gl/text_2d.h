// Drawing in pixels over the 3-D panes: bitmap text and lines with the
// origin at the top left of the current viewport, and the widget overlay.
#ifndef KAVRA_WORLD_GL_TEXT_2D_H_
#define KAVRA_WORLD_GL_TEXT_2D_H_

#include <string>
#include <vector>

#include "world/window/pane_texts.h"

// A pixel projection of the current viewport, origin at its top left, for
// white text and lines that nothing drawn before can hide. endText2D puts
// back what beginText2D changed.
void beginText2D();
void endText2D();
// The text from raster position (x, y) on, in GLUT's 9 x 15 bitmap font.
void drawString(int x, int y, const std::string& text);
void drawTextLines(const std::vector<TextLine>& lines);
void drawFrameLines(const std::vector<FrameLine>& lines);

// A pixel projection of width x height (the viewport's size when either is
// 0 or less), origin at the top left, with depth test and face culling off
// for the widgets; endOverlay2D turns them back on.
void beginOverlay2D(int width, int height);
void endOverlay2D();

#endif  // KAVRA_WORLD_GL_TEXT_2D_H_
