// What the two editions of the library do differently, each named once.
//
// Edition 5.2 (KAVRA_EDITION 52) is the Java binding's, edition 5.0 (50)
// the world program's; a build compiles exactly one of them. Code that
// differs by edition tests one of these names (with `if constexpr` where a
// body differs), so that every place a difference matters can be found by
// its name.
#ifndef KAVRA_COMMON_EDITION_H_
#define KAVRA_COMMON_EDITION_H_

#ifndef KAVRA_EDITION
#error "KAVRA_EDITION must be defined (52 or 50)"
#endif

namespace edition {

constexpr bool kWorldProgram = KAVRA_EDITION == 50;

// Record files (networks, trees, homeostats): binary in 5.2, text in 5.0.
constexpr const char* kRecordReadMode = kWorldProgram ? "r" : "rb";
constexpr const char* kRecordWriteMode = kWorldProgram ? "w" : "wb";

// The desktop path look-up (5.0): a /cygdrive/ home maps to drive c:, the
// working directory is no candidate, a null folder gives the name itself.
constexpr bool kDesktopPaths = kWorldProgram;

}  // namespace edition

#endif  // KAVRA_COMMON_EDITION_H_
