/*
 * Tests standard output's file type with fstat; attaching is a no-op.
 */
#include "world/program/console.h"

#include <sys/stat.h>
#include <unistd.h>

bool standardOutputIsCharacterDevice() {
  struct stat st;
  return fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
}

bool attachParentConsole() { return false; }
