// What the two editions of the library do differently, each named once.
//
// Edition 5.2 (KAVRA_EDITION 52) is the Java binding's, edition 5.0 (50)
// the world program's; a build compiles exactly one of them. Code that
// differs by edition tests one of these names, with `if constexpr` where a
// body differs, so that every place a difference matters can be found by
// its name. Besides these, the editions differ in:
//   - the network's parameters (network/parameters.h);
//   - whole source files: the file primitives (common/fileio.cpp with the
//     inline common/binary_values.h, binary, or
//     world/variants/text_fileio.cpp, text), the clock (common/gettime.cpp
//     or world/variants/tick_clock.cpp), the respond phase
//     (network/respond.cpp or world/variants/respond50.cpp), and what only
//     one edition has (common/log.cpp, network/goal_values.cpp;
//     world/variants/graph.cpp and inhibitors.cpp), as the CMake lists
//     KAVRA_COMMON_52_ONLY and KAVRA_NETWORK_52_ONLY say;
//   - operations that only one edition offers, declared under
//     `#if KAVRA_EDITION` in the headers that offer them.
#ifndef KAVRA_COMMON_EDITION_H_
#define KAVRA_COMMON_EDITION_H_

#ifndef KAVRA_EDITION
#error "KAVRA_EDITION must be defined (52 or 50)"
#endif

namespace edition {

constexpr bool kWorldProgram = KAVRA_EDITION == 50;

// "@(#)Kavra version 5.2" or "@(#)Kavra version 5.0".
constexpr const char* kVersionBanner =
    kWorldProgram ? "@(#)Kavra version 5.0" : "@(#)Kavra version 5.2";

// Broken preconditions end the process with an assertion (5.2). Edition 5.0
// checks none; where 5.2's assertion would end the process, it carries on
// with a sound value instead (an index out of range reads 0, a sensor
// vector of another length is cut or padded).
constexpr bool kChecksPreconditions = !kWorldProgram;

// ---- Files. ----

// Record files (networks, trees, homeostats): binary in 5.2, text in 5.0.
constexpr const char* kRecordReadMode = kWorldProgram ? "r" : "rb";
constexpr const char* kRecordWriteMode = kWorldProgram ? "w" : "wb";

// The format number of network files, also given in the dump.
constexpr int kNetworkFileFormat = kWorldProgram ? 8 : 10;

// Tags of the dump that the editions spell differently.
constexpr const char* kEventClockTag = kWorldProgram ? "event_clock" : "eventClock";
constexpr const char* kGoalValueTag = kWorldProgram ? "goal_value" : "goalValue";

// The desktop path look-up (5.0): a /cygdrive/ home maps to drive c:, the
// working directory is no candidate, a null folder gives the name itself.
constexpr bool kDesktopPaths = kWorldProgram;

// ---- The network. ----

// Goal-value learning (5.2): receptors and mediators learn goal values from
// the changes of the needs. With it come what it learns from and keeps,
// each saved and dumped: the need snapshot of every enabling, learning
// event and generalization event, every neuron's goal update count, and the
// homeostats' need deltas. Edition 5.0 saves and dumps none of them.
constexpr bool kLearnsGoalValues = !kWorldProgram;

// Goal-value subsumption in the drive phase (5.2): a mediator whose goal
// values its chain of effects already meets is no seed and adds nothing.
constexpr bool kSubsumesGoals = !kWorldProgram;

// Sensor modes (5.2): adding a mode identical to an existing one returns
// that one, and a network without modes gets its default mode from the
// sense phase or from any masking. In 5.0 every addition makes a new mode,
// and only masking in place with mode 0 adds the default mode.
constexpr bool kMergesIdenticalModes = !kWorldProgram;
constexpr bool kSensingAddsDefaultMode = !kWorldProgram;

// The homeostats' sensory goal check runs once before the receptors fire
// (5.2), or after each mode's receptor has fired (5.0).
constexpr bool kGoalCheckAfterEachMode = kWorldProgram;

// The cause begin of a firing effect (5.2): the latest cause begin among
// the enablings that still hold a value. In 5.0: the earliest among all of
// them, and the current event clock when that is earlier.
constexpr bool kCauseBeginFromLatestEnabling = !kWorldProgram;

// A motor's learning events age by the limit of the highest level that has
// responses (5.2); in 5.0 by that of level 0, like the receptors' events.
constexpr bool kMotorEventsAgeAtResponseLevel = !kWorldProgram;

// A new goal replaces the need's goals that rest on its receptor (5.0); in
// 5.2 they stay beside it.
constexpr bool kNewGoalReplacesReceptorGoals = kWorldProgram;

// Setting a periodic need starts its period anew (5.2); in 5.0 the count of
// respond phases goes on.
constexpr bool kPeriodicNeedRestartsTimer = !kWorldProgram;

// Response inhibitors (5.0), saved with the network.
constexpr bool kResponseInhibitors = kWorldProgram;

}  // namespace edition

#endif  // KAVRA_COMMON_EDITION_H_
