// POSIX file replacement: a temporary file beside the target, fsync and
// rename.
#include "common/file_replace.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "common/stream_buffer.h"

namespace {

// The content has reached the stream's file: buffered writes fail late, so
// only the flush tells whether all of it arrived.
bool flushed(FILE* fp) { return fflush(fp) == 0 && !ferror(fp); }

// Creates a new file beside `path` with the mode (and, where it may be
// given, the owner) of the file it replaces, if any. -1 when none can be
// made, with errno telling why.
int createTemporary(const std::string& path, const struct stat* replaced,
                    std::string* tempPath) {
  static std::atomic<unsigned> counter(0);  // callers may be on several threads
  for (int attempt = 0; attempt < 100; attempt++) {
    *tempPath = path + ".tmp" + std::to_string(getpid()) + "-" +
                std::to_string(counter++);
    int fd =
        open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (replaced != NULL) {
        // Giving the file away fails for a process that may not; it then
        // stays this process's.
        int given = fchown(fd, replaced->st_uid, replaced->st_gid);
        (void)given;
        fchmod(fd, replaced->st_mode & 07777);
      }
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Whether a new file could not be made beside a name because the folder
// takes none from this process or the name leaves no room for a suffix:
// the name itself may still be written. Any other reason (no space, no
// inodes, no file handles, an I/O error) would fail a write in place too,
// after it had truncated the file.
bool folderTakesNoNewFile(int error) {
  return error == EACCES || error == EPERM || error == ENAMETOOLONG;
}

// Writes the content to the new file `fd` at `tempPath` and renames it over
// `target`; removes it on any failure.
bool writeAndRename(int fd, const std::string& tempPath,
                    const std::string& target, const char* mode,
                    const std::function<bool(FILE*)>& write) {
  FILE* fp = fdopen(fd, mode);
  if (fp == NULL) {
    close(fd);
    unlink(tempPath.c_str());
    return false;
  }
  stream_buffer::FileBuffer buffer(fp);
  bool ok = write(fp) && flushed(fp);
  if (ok && fsync(fd) != 0) ok = false;
  if (fclose(fp) != 0) ok = false;
  if (ok && rename(tempPath.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) unlink(tempPath.c_str());
  return ok;
}

}  // namespace

bool writeInPlace(const char* path, const char* mode,
                  const std::function<bool(FILE*)>& write) {
  if (path == NULL) return false;
  FILE* fp = fopen(path, mode);
  if (fp == NULL) return false;
  stream_buffer::FileBuffer buffer(fp);
  bool ok = write(fp) && flushed(fp);
  if (fclose(fp) != 0) ok = false;
  return ok;
}

bool replaceFile(const char* path, const char* mode,
                 const std::function<bool(FILE*)>& write) {
  if (path == NULL) return false;
  struct stat st;
  bool exists = stat(path, &st) == 0;
  struct stat link;
  if (!exists && lstat(path, &link) == 0) {
    // A link to a file yet to be made: the file is made where it points.
    return writeInPlace(path, mode, write);
  }
  if (exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1)) {
    return writeInPlace(path, mode, write);
  }

  std::string target(path);
  if (exists) {
    if (access(path, W_OK) != 0) return false;
    char* real = realpath(path, NULL);  // replace the file a link names
    if (real == NULL) return false;
    target = real;
    free(real);
  }
  std::string tempPath;
  int fd = createTemporary(target, exists ? &st : NULL, &tempPath);
  if (fd < 0) {
    return folderTakesNoNewFile(errno) && writeInPlace(path, mode, write);
  }
  return writeAndRename(fd, tempPath, target, mode, write);
}
