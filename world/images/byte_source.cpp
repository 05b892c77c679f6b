/*
 * Gives the image readers one way to take bytes from a stdio stream or from memory. Readers go
 * through read, seek, position and size, and readGrowing uses read alone, so it works for both
 * sources.
 */
#include "world/images/byte_source.h"

#include <stdlib.h>
#include <string.h>

bool FileSource::read(void* buf, size_t n) { return n == 0 || fread(buf, 1, n, fp_) == n; }

bool FileSource::seek(uint64_t pos) {
  if (pos > static_cast<uint64_t>(INT64_MAX)) return false;
  return fseeko(fp_, static_cast<off_t>(pos), SEEK_SET) == 0;
}

uint64_t FileSource::position() {
  off_t pos = ftello(fp_);
  return pos < 0 ? 0 : static_cast<uint64_t>(pos);
}

uint64_t FileSource::size() {
  off_t pos = ftello(fp_);
  if (pos < 0 || fseeko(fp_, 0, SEEK_END) != 0) return kUnknownSize;
  // The old position is restored before `end` is tested, so a failed ftello still puts the stream
  // back.
  off_t end = ftello(fp_);
  if (fseeko(fp_, pos, SEEK_SET) != 0 || end < 0) return kUnknownSize;
  return static_cast<uint64_t>(end);
}

bool MemorySource::read(void* buf, size_t n) {
  // Testing pos_ first keeps size_ - pos_ from wrapping after a seek past the end.
  if (pos_ > size_ || n > size_ - pos_) {
    pos_ = size_;
    return false;
  }
  if (n > 0) memcpy(buf, data_ + pos_, n);
  pos_ += n;
  return true;
}

bool MemorySource::seek(uint64_t pos) {
  // Like a file, a source may be positioned past its end; reads then fail.
  pos_ = pos;
  return true;
}

uint8_t* readGrowing(ByteSource& in, size_t n) {
  const size_t kFirst = size_t(1) << 16;
  uint8_t* data = NULL;
  size_t got = 0;
  do {
    // For n = 200000 the buffer grows to 65536, 131072, then 200000 bytes.
    size_t want = got == 0 ? kFirst : 2 * got;
    if (want > n) want = n;
    uint8_t* more = static_cast<uint8_t*>(realloc(data, want == 0 ? 1 : want));
    if (more == NULL || !in.read(more + got, want - got)) {
      free(more == NULL ? data : more);
      return NULL;
    }
    data = more;
    got = want;
  } while (got < n);
  return data;
}
