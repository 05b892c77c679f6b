// Helpers shared by the network tests.
#ifndef KAVRA_NETWORK_TESTS_TEST_UTIL_H_
#define KAVRA_NETWORK_TESTS_TEST_UTIL_H_

#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "network/kavra.h"

// A regular expression that matches `text` literally.
inline std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
      out += '\\';
    }
    out += c;
  }
  return out;
}

// The assertion message of `expr`, as a regular expression.
inline std::string AssertionOf(const std::string& expr) {
  return Literal("Assertion `" + expr + "' failed.");
}

// Everything written to `fp` so far (a tmpfile()).
inline std::string Contents(FILE* fp) {
  fflush(fp);
  long end = ftell(fp);
  std::string text(static_cast<size_t>(end), '\0');
  rewind(fp);
  size_t n = fread(&text[0], 1, text.size(), fp);
  text.resize(n);
  fseek(fp, 0, SEEK_END);
  return text;
}

// OpenPipeFedWith gives the read end of a pipe that a child process fills
// with `bytes` (a stream that cannot tell its size), opened with `mode`, and
// the child in `writer`; NULL when the pipe or the child cannot be made.
inline FILE* OpenPipeFedWith(const std::string& bytes, const char* mode,
                             pid_t* writer) {
  int fds[2];
  if (pipe(fds) != 0) return NULL;
  fflush(NULL);
  *writer = fork();
  if (*writer == 0) {
    close(fds[0]);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fds[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  if (*writer < 0) {
    close(fds[0]);
    return NULL;
  }
  return fdopen(fds[0], mode);
}

// Runs `read` on the read end of a pipe (a stream that cannot seek) that a
// child process fills with `bytes`, then returns everything `read` left in
// the stream.
template <typename Read>
std::string ReadThroughPipe(const std::string& bytes, Read read) {
  pid_t writer;
  FILE* fp = OpenPipeFedWith(bytes, "r", &writer);
  if (fp == NULL) abort();
  read(fp);
  std::string rest;
  int c;
  while ((c = getc(fp)) != EOF) rest.push_back(static_cast<char>(c));
  fclose(fp);
  waitpid(writer, NULL, 0);
  return rest;
}

// Builds whose memory checker reserves far more address space than the
// program uses, so that a limit on it cannot be tested.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRA_TEST_ADDRESS_SPACE_LIMIT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRA_TEST_ADDRESS_SPACE_LIMIT 0
#endif
#endif
#ifndef KAVRA_TEST_ADDRESS_SPACE_LIMIT
#define KAVRA_TEST_ADDRESS_SPACE_LIMIT 1
#endif

// For a death test: loads `bytes` into `net` from the read end of a pipe
// (a stream that cannot tell its size) filled by a child process, with the
// address space limited to `headroom` bytes above what the process maps
// now. Exits 0 when the load is refused, 1 when it succeeds; running out of
// memory ends the process otherwise.
inline void LoadFromPipeUnderLimit(Kavra& net, const std::string& bytes,
                                   size_t headroom) {
  pid_t writer;
  FILE* fp = OpenPipeFedWith(bytes, "rb", &writer);
  if (fp == NULL) exit(2);

  long pages = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm == NULL || fscanf(statm, "%ld", &pages) != 1) exit(2);
  fclose(statm);
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max =
      static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + headroom;
  if (setrlimit(RLIMIT_AS, &limit) != 0) exit(2);

  bool loaded = net.load(fp);
  fclose(fp);
  waitpid(writer, NULL, 0);
  exit(loaded ? 1 : 0);
}

#endif  // KAVRA_NETWORK_TESTS_TEST_UTIL_H_
