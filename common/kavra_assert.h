// Assertions of the network library that stay active in every build type.
//
// KAVRA_ASSERT(expr) ends the process with the standard assertion message
//   <program>: <file>:<line>: <function>: Assertion `<expr>' failed.
// and abort(). The expression is macro-expanded before it is turned into
// text, so `p != NULL` is reported as "p != __null", as g++ spells it.
// KAVRA_ASSERT_AS(expr, text) does the same with `text` in the message, for
// the checks whose message names the value otherwise than the code does.
//
// Edition 5.0 (the world program's) checks no preconditions
// (edition::kChecksPreconditions): there neither macro evaluates anything.
#ifndef KAVRA_COMMON_KAVRA_ASSERT_H_
#define KAVRA_COMMON_KAVRA_ASSERT_H_

#include "common/edition.h"

#ifndef __FILE_NAME__
#define __FILE_NAME__ __FILE__
#endif

namespace kavra {
[[noreturn]] void assertFail(const char* expr, const char* file, unsigned line,
                             const char* function);
}  // namespace kavra

#define KAVRA_ASSERT_AS(expr, text)                                           \
  ((!::edition::kChecksPreconditions || (expr))                               \
       ? static_cast<void>(0)                                                 \
       : ::kavra::assertFail(text, __FILE_NAME__, __LINE__,                   \
                             __PRETTY_FUNCTION__))

#define KAVRA_ASSERT_TEXT_(expr) KAVRA_ASSERT_AS(expr, #expr)
#define KAVRA_ASSERT(expr) KAVRA_ASSERT_TEXT_(expr)

#endif  // KAVRA_COMMON_KAVRA_ASSERT_H_
