// Assertions of the network library that stay active in every build type.
//
// KAVRA_ASSERT(expr) ends the process with the standard assertion message
//   <program>: <file>:<line>: <function>: Assertion `<expr>' failed.
// and abort(). The expression is macro-expanded before it is turned into
// text, so `p != NULL` is reported as "p != __null", as g++ spells it.
//
// Edition 5.0 (the world program's) checks no preconditions: there the
// macro evaluates nothing.
#ifndef KAVRA_COMMON_KAVRA_ASSERT_H_
#define KAVRA_COMMON_KAVRA_ASSERT_H_

#ifndef KAVRA_EDITION
#error "KAVRA_EDITION must be defined (52 or 50)"
#endif

#ifndef __FILE_NAME__
#define __FILE_NAME__ __FILE__
#endif

namespace kavra {
[[noreturn]] void assertFail(const char* expr, const char* file, unsigned line,
                             const char* function);
}  // namespace kavra

#define KAVRA_ASSERT_TEXT_(expr)                                              \
  ((expr) ? static_cast<void>(0)                                              \
          : ::kavra::assertFail(#expr, __FILE_NAME__, __LINE__,               \
                                __PRETTY_FUNCTION__))

#if KAVRA_EDITION == 50
#define KAVRA_ASSERT(expr) static_cast<void>(0)
#else
#define KAVRA_ASSERT(expr) KAVRA_ASSERT_TEXT_(expr)
#endif

#endif  // KAVRA_COMMON_KAVRA_ASSERT_H_
