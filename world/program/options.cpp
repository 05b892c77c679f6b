/*
 * Splits argv into window options and world options, then turns the latter into a CommandLine.
 * parseCommandLine does the split, and OptionReader walks what is left once, writing straight into
 * the result and noting in flags which options were given. Rules that involve several options wait
 * until the walk has ended, so they hold whatever order the options came in. A refusal stores its
 * action, text and exit status and returns false, which the callers pass straight up; values
 * stored before it stay in the result, so the action must be looked at first.
 */
#include "world/program/options.h"

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The version banner, then the usage lines; null-ended.
const char* const kUsageTable[] = {
    "Jozz world version 1.1\n",
    "Usage: jozz_world\n",
    "      [-cycles <number of cycles>]\n",
    "      [-initHunger (initial hunger)]\n",
    "      [-initThirst (initial thirst)]\n",
    "      [-numJozzes <number of jozzes>]\n",
    "      [-numMushrooms <number of mushrooms>]\n",
    "      [-numPools <number of pools>]\n",
    "      [-load <load file name>]\n",
    "      [-save <save file name>]\n",
    "      [-randomSeed <random seed>]\n",
    "      [-objectSeed <object placement seed>]\n",
    "      [-TmazeTerrain (create T-maze terrain)]\n",
    "      [-terrainSeed <terrain generation seed>]\n",
    "      [-terrainDimension <terrain size = dimension x dimension> (minimum=2)]\n",
    "      [-noGraphics (turn off graphics)]\n",
    "      [-pause (graphics only)]\n",
    "      [-numTrainingTrials <number of training trials>]\n",
    "          (Pauses when training trials are completed)\n",
    "      [-forcedResponseTrain (train correct responses by forcibly overriding them)]\n",
    "      [-attachConsole (attach to console)]\n",
    "      [-version (print version)]\n",
    NULL,
};

// The window system's options and whether each takes an argument.
struct WindowOption {
  const char* name;
  bool takesArgument;
};
// takesArgument must be right for each entry: were it false for an option with an argument, that
// argument would be left among the world options and refused there as unknown.
const WindowOption kWindowOptions[] = {
    {"-display", true},   {"-geometry", true}, {"-iconic", false}, {"-direct", false},
    {"-indirect", false}, {"-gldebug", false}, {"-sync", false},
};

// The whole name must match, case included; "-Display" is not found here and ends as an unknown
// option in readAll.
const WindowOption* findWindowOption(const char* arg) {
  for (const WindowOption& w : kWindowOptions) {
    if (strcmp(arg, w.name) == 0) return &w;
  }
  return NULL;
}

// Reads the options after the program name and checks them.
class OptionReader {
 public:
  // `out` must outlive the reader, since opt_ refers into it. args_ holds pointers to the argv
  // strings, not copies of them.
  OptionReader(std::vector<const char*> args, CommandLine* out)
      : args_(std::move(args)), out_(out), opt_(out->options) {}

  void run() {
    if (!readAll()) return;
    // Options after "-version" were not read, so the combinations are left unjudged: "-noGraphics
    // -pause -version" prints the version, though the first two alone are refused.
    if (out_->action == CommandLine::PRINT_VERSION) return;
    if (!checkCombinations()) return;
    if (!checkFileNames()) return;
    // A negative count can only mean that the option was not given, because readAll refuses
    // negative ones. "-cycles 0" therefore counts as given and turns animation off.
    opt_.animate = opt_.graphics && opt_.cycles < 0 && opt_.numTrainingTrials < 0;
  }

 private:
  // False after a refusal.
  bool refuse(const std::string& message) {
    out_->action = CommandLine::REFUSE;
    // The usage text follows directly, so a message has to bring its own newline.
    out_->error = message + usageText();
    out_->exitStatus = 1;
    return false;
  }

  // A refusal without the usage table.
  bool fail(const std::string& message) {
    out_->action = CommandLine::REFUSE;
    out_->error = message;
    out_->exitStatus = 1;
    return false;
  }

  // The argument of the option at args_[i_]; NULL (and a refusal) when it
  // stands last.
  const char* argument() {
    // The next word is taken whatever it looks like: "-load -pause" names a file "-pause" and does
    // not pause. Callers that get NULL just return false, as the refusal is already stored.
    if (i_ + 1 >= args_.size()) {
      refuse("");
      return NULL;
    }
    // Leaves i_ on the argument, so the loop step in readAll moves on to the next option.
    return args_[++i_];
  }

  // An int the way atoi reads it; out-of-range values are refused.
  bool readInt(const char* option, int* value) {
    const char* text = argument();
    if (text == NULL) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // taken for this call's.
    errno = 0;
    long v = strtol(text, NULL, 10);
    // Both tests are needed: 3000000000 fits a 64-bit long and is caught by INT_MAX, while a
    // 32-bit long clamps it and reports ERANGE.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) {
      return refuse(std::string(option) + " value " + text + " is out of range\n");
    }
    *value = static_cast<int>(v);
    return true;
  }

  // A seed: any int, or an unsigned 32-bit value; kept to 32 bits.
  bool readSeed(const char* option, kavra_ulong* value) {
    const char* text = argument();
    if (text == NULL) return false;
    errno = 0;
    // long long holds the negative ints and the unsigned 32-bit values alike. "-1" and
    // "4294967295" both pass the range test and end as the same seed.
    long long v = strtoll(text, NULL, 10);
    if (errno == ERANGE || v < INT_MIN || v > static_cast<long long>(UINT32_MAX)) {
      return refuse(std::string(option) + " value " + text + " is out of range\n");
    }
    *value = static_cast<kavra_ulong>(static_cast<uint32_t>(v));
    return true;
  }

  // A real the way atof reads it; NaN is refused.
  bool readReal(const char* option, double* value) {
    const char* text = argument();
    if (text == NULL) return false;
    double v = strtod(text, NULL);
    // NaN has to be stopped here, since both comparisons in readNeed are false for it and would
    // let it through. Infinity passes here and fails those bounds.
    if (isnan(v)) return refuse(std::string(option) + " value " + text + " is not a number\n");
    *value = v;
    return true;
  }

  // A count of objects: below 0 is a usage error, above `max` refused.
  bool readQuantity(const char* option, int max, int* value) {
    if (!readInt(option, value)) return false;
    if (*value < 0) return refuse("");
    if (*value > max) {
      // args_[i_] is the number's own text, because argument() has moved i_ onto it.
      return refuse(std::string(option) + " value " + args_[i_] + " is above the maximum of " +
                    std::to_string(max) + "\n");
    }
    // Set even for a count of 0, so "-load f -numPools 0" is still refused in checkCombinations.
    quantityGiven_ = true;
    return true;
  }

  bool readNeed(const char* option, double* value) {
    if (!readReal(option, value)) return false;
    if (*value < 0.0 || *value > 1.0) return refuse("");
    return true;
  }

  bool readAll() {
    // The index is a member because argument() advances it too, past the words that options
    // consume.
    for (i_ = 0; i_ < args_.size(); i_++) {
      const char* a = args_[i_];
      if (strcmp(a, "-cycles") == 0) {
        if (!readInt(a, &opt_.cycles)) return false;
        if (opt_.cycles < 0) return refuse("");
      } else if (strcmp(a, "-initHunger") == 0) {
        if (!readNeed(a, &opt_.initHunger)) return false;
      } else if (strcmp(a, "-initThirst") == 0) {
        if (!readNeed(a, &opt_.initThirst)) return false;
      } else if (strcmp(a, "-numJozzes") == 0) {
        if (!readQuantity(a, kMaxJozzes, &opt_.numJozzes)) return false;
      } else if (strcmp(a, "-numMushrooms") == 0) {
        if (!readQuantity(a, kMaxWorldObjects, &opt_.numMushrooms)) return false;
      } else if (strcmp(a, "-numPools") == 0) {
        if (!readQuantity(a, kMaxWorldObjects, &opt_.numPools)) return false;
      } else if (strcmp(a, "-load") == 0) {
        const char* name = argument();
        if (name == NULL) return false;
        opt_.loadFile = name;
        loadGiven_ = true;
      } else if (strcmp(a, "-save") == 0) {
        const char* name = argument();
        if (name == NULL) return false;
        opt_.saveFile = name;
        saveGiven_ = true;
      } else if (strcmp(a, "-randomSeed") == 0) {
        if (!readSeed(a, &opt_.randomSeed)) return false;
        // A second "-randomSeed" finds the generator made by the first.
        if (opt_.randomSeed == kSeedNotGiven || randomSeedGiven_) return refuse("");
        randomSeedGiven_ = true;
      } else if (strcmp(a, "-objectSeed") == 0) {
        if (!readSeed(a, &opt_.objectSeed)) return false;
      } else if (strcmp(a, "-TmazeTerrain") == 0) {
        opt_.tmazeTerrain = 1;
      } else if (strcmp(a, "-terrainSeed") == 0) {
        if (!readSeed(a, &opt_.terrainSeed)) return false;
      } else if (strcmp(a, "-terrainDimension") == 0) {
        if (!readInt(a, &opt_.terrainDimension)) return false;
        if (opt_.terrainDimension < 2) return refuse("Invalid terrain dimension\n");
        if (opt_.terrainDimension > kMaxTerrainDimension) {
          return refuse(
              "Invalid terrain dimension (maximum=" + std::to_string(kMaxTerrainDimension) + ")\n");
        }
        dimensionGiven_ = true;
      } else if (strcmp(a, "-noGraphics") == 0) {
        opt_.graphics = false;
      } else if (strcmp(a, "-pause") == 0) {
        opt_.pause = true;
      } else if (strcmp(a, "-numTrainingTrials") == 0) {
        if (!readInt(a, &opt_.numTrainingTrials)) return false;
        if (opt_.numTrainingTrials < 0) return refuse("Invalid number of training trials\n");
      } else if (strcmp(a, "-forcedResponseTrain") == 0) {
        opt_.forcedResponseTrain = true;
      } else if (strcmp(a, "-attachConsole") == 0) {
        opt_.attachConsole = true;
      } else if (strcmp(a, "-version") == 0) {
        out_->action = CommandLine::PRINT_VERSION;
        // True because nothing was refused; run() sees the action and stops there.
        return true;
      } else {
        // There are no positional arguments, so a bare word ends here as well as a misspelt
        // option.
        return refuse("");
      }
    }
    return true;
  }

  // The first rule broken supplies the message, so the order of the tests decides what the user
  // reads when several are broken.
  bool checkCombinations() {
    const bool loading = loadGiven_;
    if (!opt_.graphics && opt_.pause) return refuse("Pause option invalid without graphics\n");
    // A number of training trials does not stand in for "-cycles" here.
    if (!opt_.graphics && opt_.cycles == kNoLimit) {
      return refuse("Cycles option required when graphics is turned off\n");
    }
    if (loading && quantityGiven_) return refuse("Object quantities are loaded from file\n");
    // Seeds are compared by value, without a given flag, so one equal to kSeedNotGiven counts as
    // not given.
    if (loading && (opt_.randomSeed != kSeedNotGiven || opt_.objectSeed != kSeedNotGiven ||
                    opt_.terrainSeed != kSeedNotGiven)) {
      return refuse("Random seeds are loaded from file\n");
    }
    if (loading && (dimensionGiven_ || opt_.tmazeTerrain == 1)) {
      return refuse("Terrain parameters are loaded from file\n");
    }
    // "-load" with a T-maze was refused above, so these counts come from the command line or the
    // defaults. A default that differs from the required count must be overridden explicitly.
    if (opt_.tmazeTerrain == 1) {
      if (opt_.numJozzes != 1) return refuse("numJozzes must equal 1 for T-maze terrain\n");
      if (opt_.numMushrooms != 1) return refuse("numMushrooms must equal 1 for T-maze terrain\n");
      if (opt_.numPools != 0) return refuse("numPools must equal 0 for T-maze terrain\n");
    }
    // Zero trials is still a training run, hence >= 0; only a negative count means no training.
    if (opt_.numTrainingTrials >= 0 && opt_.numJozzes != 1) {
      return refuse("Number of jozzes must equal 1 for training\n");
    }
    if (opt_.forcedResponseTrain && opt_.numTrainingTrials < 0) {
      return refuse(
          "Forced response training option invalid without number of training trials option\n");
    }
    return true;
  }

  // An empty name is given but names no file: the world could neither be
  // read from it nor saved to it, so the run is refused as it would fail.
  bool checkFileNames() {
    // The flags separate an empty name from an option left out, which the string alone could not
    // do.
    if (loadGiven_ && opt_.loadFile.empty()) return fail("Cannot load from file \n");
    if (saveGiven_ && opt_.saveFile.empty()) return fail("Cannot save to file \n");
    return true;
  }

  std::vector<const char*> args_;
  CommandLine* out_;
  WorldOptions& opt_;
  size_t i_ = 0;
  bool quantityGiven_ = false;
  bool dimensionGiven_ = false;
  bool randomSeedGiven_ = false;
  bool loadGiven_ = false;
  bool saveGiven_ = false;
};

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine out;
  // The window system's options go first, wherever they stand.
  std::vector<const char*> args;
  // This scan does not know which world options take arguments. In "-save -display x" the pair
  // "-display x" is taken out, "-save" is left standing last, and OptionReader refuses it.
  for (int i = 1; i < argc; i++) {
    const WindowOption* w = findWindowOption(argv[i]);
    if (w == NULL) {
      args.push_back(argv[i]);
      continue;
    }
    out.windowArgs.push_back(argv[i]);
    if (w->takesArgument) {
      // This refusal comes before any world option is read, so "-version -display" is refused and
      // prints no version.
      if (i + 1 >= argc) {
        out.action = CommandLine::REFUSE;
        out.error = usageText();
        out.exitStatus = 1;
        return out;
      }
      out.windowArgs.push_back(argv[++i]);
    }
  }
  // The temporary reader fills `out` through the pointer and is gone before `out` is returned.
  OptionReader(std::move(args), &out).run();
  return out;
}

std::string usageText() {
  std::string text;
  // Starts at 1 to skip the version banner and stops at the NULL, so the banner must stay first
  // and the NULL last in kUsageTable.
  for (int i = 1; kUsageTable[i] != NULL; i++) text += kUsageTable[i];
  return text;
}

// Passing the text through "%s" keeps a percent sign in the table from being read as a format.
void printWorldVersion(FILE* out) { fprintf(out, "%s", kUsageTable[0]); }

void printUsage() {
  for (int i = 1; kUsageTable[i] != NULL; i++) fprintf(stderr, "%s", kUsageTable[i]);
}
