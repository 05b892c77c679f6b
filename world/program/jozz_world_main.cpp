// jozz_world: the world program's entry.
//
// The command line is read and checked before anything else, so "-version"
// and every option error need no display; the window system is started only
// for a run with graphics.
#include <stdio.h>
#include <string.h>

#include <string>

#include "network/kavra.h"
#include "world/gl/glut_front.h"
#include "world/program/console.h"
#include "world/program/options.h"
#include "world/simulation/world.h"
#include "world/simulation/world_setup.h"

namespace {

bool hasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], name) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (standardOutputIsCharacterDevice() && hasArgument(argc, argv, "-attachConsole")) {
    attachParentConsole();
  }
  CommandLine line = parseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::REFUSE:
      fputs(line.error.c_str(), stderr);
      return line.exitStatus;
    case CommandLine::PRINT_VERSION:
      printWorldVersion(stdout);
      Kavra::printVersion(stdout);
      return 0;
    case CommandLine::RUN:
      break;
  }
  World world(line.options);
  std::string error;
  if (!initWorld(world, &error)) {
    fputs(error.c_str(), stderr);
    return 1;
  }
  if (world.graphics) return runWorldWindow(world, argv[0], line.windowArgs);
  runWorld(world);
  if (!shutdownWorld(world, &error)) {
    fputs(error.c_str(), stderr);
    return 1;
  }
  return 0;
}
