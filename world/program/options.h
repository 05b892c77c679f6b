// The command line of jozz_world.
//
// parseCommandLine turns argv into the world's options, or into the text
// and exit status of a refusal, without printing anything and without a
// display: the program prints what it returns. Options are read in order;
// "-version" acts where it stands (the options before it have been read and
// checked, those after it are not read); then the combinations are checked.
// Every refusal is a message (possibly empty) followed by the usage table,
// for standard error, with exit status 1; an empty "-load" or "-save" name,
// which names no file, is refused after the combination checks with the
// message the world gives for a file it cannot load or save, and no usage.
//
// Numbers read the way atoi and atof read them (text that is not a number
// reads as 0, a number may be followed by other text), except that a value
// outside the option's type, "nan" and quantities or dimensions above what
// a world can hold are refused with a message.
//
// The window system's own options (-display NAME, -geometry SPEC, -iconic,
// -direct, -indirect, -gldebug, -sync) are taken out before the option loop
// and handed back, in order, for the window to use.
#ifndef KAVRA_WORLD_PROGRAM_OPTIONS_H_
#define KAVRA_WORLD_PROGRAM_OPTIONS_H_

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "world/simulation/world_options.h"

struct CommandLine {
  enum Action {
    RUN,            // options read and checked
    PRINT_VERSION,  // "-version": print the two version lines, exit 0
    REFUSE,         // print `error` to standard error, exit `exitStatus`
  };
  Action action = RUN;
  WorldOptions options;
  std::string error;  // message and usage table, for REFUSE
  int exitStatus = 0;
  // The window system's options, in the order given.
  std::vector<std::string> windowArgs;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage table: 21 lines, each ending with a newline.
std::string usageText();
// "Jozz world version 1.1" and a newline.
void printWorldVersion(FILE* out);
// The usage table on standard error.
void printUsage();

#endif  // KAVRA_WORLD_PROGRAM_OPTIONS_H_
