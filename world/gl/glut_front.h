// The world's window through GLUT: "Jozz World", by default 850 x 690, with
// the panes of PaneDrawer, and every window event handed to WorldWindow.
//
// runWorldWindow creates the window (the window system's own options, such
// as -display, go to GLUT), sets up GL, the extension layer, the media
// paths "images/" and "GUI/" under the resource folder, the views with
// their letter pictures and the control panel, then enters GLUT's main
// loop. It returns only when the window cannot be set up, with the message
// already on standard error and the exit status 1. The program ends from
// the loop: by "q", the "exit" button, closing the window or the end of the
// cycles given, each saving the world first when asked (status 0, or 1
// when that save fails).
#ifndef KAVRA_WORLD_GL_GLUT_FRONT_H_
#define KAVRA_WORLD_GL_GLUT_FRONT_H_

#include <string>
#include <vector>

#include "world/simulation/world.h"

int runWorldWindow(World& world, const char* programName,
                   const std::vector<std::string>& windowArgs);

#endif  // KAVRA_WORLD_GL_GLUT_FRONT_H_
