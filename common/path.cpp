// File location under the KAVRA_HOME folder, the working directory and its
// parents (see fileio.h). The desktop look-up of edition 5.0 differs in
// three points, all tested on edition::kDesktopPaths: a KAVRA_HOME of the
// form /cygdrive/<drive>/... names a folder on drive c:, the working
// directory is no candidate, and a null folder gives a copy of the name.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "common/edition.h"
#include "common/fileio.h"

namespace {

bool folderExists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// `format` filled with a and b (a format with one %s ignores b), in a new
// string from malloc; ends the process when memory runs out.
char* format(const char* fmt, const char* a, const char* b = "") {
  int n = snprintf(NULL, 0, fmt, a, b);
  char* s = n < 0 ? NULL : static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
  if (s == NULL) {
    fputs("getPath: cannot malloc path memory\n", stderr);
    exit(1);
  }
  snprintf(s, static_cast<size_t>(n) + 1, fmt, a, b);
  return s;
}

char* copyOf(const char* name) { return format("%s", name); }

// `name` inside `folder` when the folder exists, otherwise NULL. Frees
// `folder`.
char* inFolder(char* folder, const char* name) {
  char* path = folderExists(folder) ? format("%s/%s", folder, name) : NULL;
  free(folder);
  return path;
}

// The KAVRA_HOME folder `dir`, or NULL when the variable is unset.
char* homeFolder(const char* dir) {
  const char* home = getenv("KAVRA_HOME");
  if (home == NULL) return NULL;
  if (edition::kDesktopPaths && strncmp(home, "/cygdrive/", 10) == 0 &&
      strlen(home) >= 11) {
    return format("c:%s/%s", home + 11, dir);
  }
  return format("%s/%s", home, dir);
}

}  // namespace

char* getPath(const char* dir, const char* name) {
  if (name == NULL || name[0] == '\0') return NULL;
  if (name[0] == '.' || name[0] == '/') return copyOf(name);
  if (dir == NULL) {
    if (edition::kDesktopPaths) return copyOf(name);
    dir = "";
  }

  if (char* home = homeFolder(dir)) {
    if (char* path = inFolder(home, name)) return path;
  }
  if (!edition::kDesktopPaths && folderExists(dir)) {
    return format("%s/%s", dir, name);
  }
  if (char* path = inFolder(format("../%s", dir), name)) return path;
  if (char* path = inFolder(format("../../%s", dir), name)) return path;
  return copyOf(name);
}

char* getResourcePath(const char* name) { return getPath("resource", name); }

char* getDataPath(const char* name) { return getPath("data", name); }
