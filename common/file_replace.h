// Writing a file by name so that a failed write never costs the old file,
// or in place with every failure reported.
//
// replaceFile(path, mode, write) has `write` write the whole content to a
// new file beside `path` (opened with `mode`, "w" or "wb"), checks every
// write, the flush, an fsync and the close, and only then renames the new
// file over `path`. On any failure the new file is removed and `path` is
// left as it was. The new file takes the mode of the file it replaces and,
// where the process may give it away, its owner.
//
// Some names are written in place instead, truncating what is there: a
// device or a pipe, a file with several names (replacing it would split it
// from its other names), a symbolic link to a file yet to be made, and a
// name beside which no new file may be made (a name too long for a suffix,
// a folder this process may not add files to). A link to an existing file
// replaces the file it names. An existing file that this process may not
// write is refused: nothing is written. Where the new file cannot be made
// for want of space, inodes or file handles, nothing is written either: a
// write in place would lose the old file to the same shortage.
//
// False for a null path, when the file cannot be written, or when `write`
// returns false. Threads may replace different paths at once.
#ifndef KAVRA_COMMON_FILE_REPLACE_H_
#define KAVRA_COMMON_FILE_REPLACE_H_

#include <stdio.h>

#include <functional>

bool replaceFile(const char* path, const char* mode,
                 const std::function<bool(FILE*)>& write);

// Writes `path` itself, created or truncated, through `write`, checking the
// writes, the flush and the close as replaceFile does; for output that a
// failed write may leave cut short, such as dumps and prints. False for a
// null path, a file that cannot be opened, or any failed write.
bool writeInPlace(const char* path, const char* mode,
                  const std::function<bool(FILE*)>& write);

#endif  // KAVRA_COMMON_FILE_REPLACE_H_
