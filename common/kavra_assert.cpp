/*
 * Prints the failed assertion to standard error and aborts, first flushing standard output because
 * abort may drop buffered text.
 */
#include "common/kavra_assert.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

namespace kavra {

void assertFail(const char* expr, const char* file, unsigned line,
                const char* function) {
  fflush(stdout);
  fprintf(stderr, "%s: %s:%u: %s: Assertion `%s' failed.\n",
          program_invocation_short_name, file, line, function, expr);
  fflush(stderr);
  abort();
}

}  // namespace kavra
