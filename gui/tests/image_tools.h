// Helpers for the image tests: finding the command-line tools that serve as
// oracles (ImageMagick, cjpeg, djpeg), running them, byte buffers, and pipes
// holding given bytes.
#ifndef KAVRA_GUI_TESTS_IMAGE_TOOLS_H_
#define KAVRA_GUI_TESTS_IMAGE_TOOLS_H_

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace imagetest {

typedef std::vector<unsigned char> Bytes;

// The full path of a program: /usr/bin first (the Debian package), then
// PATH; "" when it is missing.
inline std::string findTool(const std::string& name) {
  std::string direct = "/usr/bin/" + name;
  if (access(direct.c_str(), X_OK) == 0) return direct;
  const char* env = getenv("PATH");
  std::string paths = env ? env : "";
  size_t start = 0;
  while (start <= paths.size()) {
    size_t end = paths.find(':', start);
    if (end == std::string::npos) end = paths.size();
    std::string candidate = paths.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Runs a shell command; its standard output goes to `out`. True on exit 0.
inline bool run(const std::string& command, Bytes* out = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
    if (out) out->insert(out->end(), buf, buf + n);
  return pclose(pipe) == 0;
}

inline Bytes readBytes(const std::string& path) {
  Bytes out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}

inline bool writeBytes(const std::string& path, const Bytes& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  size_t n = bytes.empty() ? 0 : fwrite(bytes.data(), 1, bytes.size(), f);
  return fclose(f) == 0 && n == bytes.size();
}

inline Bytes bytesOf(const unsigned char* data, size_t size) {
  return data ? Bytes(data, data + size) : Bytes();
}

// An uncompressed 24-bit TGA of w x h pixels whose pixel bytes count up
// from `first` (mod 256).
inline Bytes uncompressedTga(int w, int h, int first = 0) {
  Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h),
             uint8_t(h >> 8), 24, 0};
  for (int i = 0; i < w * h * 3; ++i) b.push_back(uint8_t(first + i));
  return b;
}

// The index of the first byte where two buffers differ, or -1 when equal.
inline long firstDifference(const Bytes& a, const Bytes& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return long(i);
  return a.size() == b.size() ? -1 : long(n);
}

// Rows of `rowBytes` bytes in reverse order.
inline Bytes reverseRows(const Bytes& in, size_t rowBytes) {
  Bytes out(in.size());
  size_t rows = in.size() / rowBytes;
  for (size_t r = 0; r < rows; ++r)
    std::copy(in.begin() + r * rowBytes, in.begin() + (r + 1) * rowBytes,
              out.begin() + (rows - 1 - r) * rowBytes);
  return out;
}

// Swaps the first and third byte of every pixel of `components` bytes.
inline Bytes swapRedBlue(Bytes in, int components) {
  for (size_t i = 0; i + 2 < in.size(); i += components) std::swap(in[i], in[i + 2]);
  return in;
}

// Pipes whose bytes a thread writes: streams that cannot tell their size.
class Pipes {
 public:
  Pipes() { signal(SIGPIPE, SIG_IGN); }  // a reader may stop early
  ~Pipes() {
    for (std::thread& t : writers_) t.join();
  }
  // A fresh pipe that will hold `bytes`, for every call.
  FILE* open(const Bytes& bytes) {
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    writers_.emplace_back([bytes, fd = fds[1]] {
      size_t done = 0;
      while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += size_t(n);
      }
      close(fd);
    });
    return fdopen(fds[0], "rb");
  }

 private:
  std::vector<std::thread> writers_;
};

}  // namespace imagetest

#endif  // KAVRA_GUI_TESTS_IMAGE_TOOLS_H_
