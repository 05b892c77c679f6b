// Reading and writing through a stdio stream's own buffer.
//
// The file primitives move a few bytes per value. A locked stdio call per
// value (fread, fwrite, fprintf) or per character (getc) costs far more than
// the bytes themselves; these helpers copy into and out of the buffer the
// stream already has, as the C library's own getc and putc macros do, and
// leave refilling, flushing, positioning and the error and end-of-file
// flags to stdio. The stream stays an ordinary stream: anything may read or
// write it before and after, and a read takes exactly the bytes it uses, so
// a stream that holds more after a record is left where the record ends.
// Values may also be formatted in place in the buffer (reserve, commit).
// Line-buffered and unbuffered streams expose no buffer and go through the
// plain calls, with their usual flushing. Where the C library keeps its
// buffer private, every helper is the plain stdio call.
//
// Nothing is locked: a stream is used by one thread at a time.
#ifndef KAVRA_COMMON_STREAM_BUFFER_H_
#define KAVRA_COMMON_STREAM_BUFFER_H_

#include <stddef.h>
#include <stdio.h>
#include <string.h>

namespace stream_buffer {

// A buffer for a stream that reads or writes a whole file, larger than the
// C library's default so that a file of some megabytes takes few calls to
// the system. Made right after the stream is opened, before any I/O on it;
// the stream is closed before the buffer goes.
class FileBuffer {
 public:
  static constexpr size_t kSize = 1 << 16;

  explicit FileBuffer(FILE* fp) : data_(fp != NULL ? new char[kSize] : NULL) {
    if (fp != NULL) setvbuf(fp, data_, _IOFBF, kSize);
  }
  ~FileBuffer() { delete[] data_; }
  FileBuffer(const FileBuffer&) = delete;
  FileBuffer& operator=(const FileBuffer&) = delete;

 private:
  char* data_;
};

#if defined(__GLIBC__)

// The bytes the stream holds for reading, the buffer refilled first when it
// is empty: [*begin, *end), never empty. False at the end of the input or on
// a read error.
inline bool input(FILE* fp, const char** begin, const char** end) {
  if (fp->_IO_read_ptr >= fp->_IO_read_end) {
    // A refill hands out the first byte of the new data; it goes back.
    const int c = __uflow(fp);
    if (c == EOF || ungetc(c, fp) == EOF) return false;
  }
  *begin = fp->_IO_read_ptr;
  *end = fp->_IO_read_end;
  return true;
}

// Takes the first n bytes that input() gave.
inline void consume(FILE* fp, size_t n) { fp->_IO_read_ptr += n; }

// Room in the stream's buffer for writing without a flush.
inline size_t room(FILE* fp) {
  return fp->_IO_write_ptr < fp->_IO_write_end
             ? static_cast<size_t>(fp->_IO_write_end - fp->_IO_write_ptr)
             : 0;
}

// Writes n bytes; false on a write error.
inline bool write(FILE* fp, const void* data, size_t n) {
  if (room(fp) >= n) {
    memcpy(fp->_IO_write_ptr, data, n);
    fp->_IO_write_ptr += n;
    return true;
  }
  return fwrite_unlocked(data, 1, n, fp) == n;
}

// Room to write n bytes in place: where they go in the stream's buffer, or
// null when it has less room (a flush is due first).
inline char* reserve(FILE* fp, size_t n) { return room(fp) >= n ? fp->_IO_write_ptr : NULL; }

// The first n bytes of the room that reserve() gave are written.
inline void commit(FILE* fp, size_t n) { fp->_IO_write_ptr += n; }

// Reads exactly n bytes into out; false, with what there was read, at the
// end of the input or on an error.
inline bool read(FILE* fp, void* out, size_t n) {
  if (static_cast<size_t>(fp->_IO_read_end - fp->_IO_read_ptr) >= n) {
    memcpy(out, fp->_IO_read_ptr, n);
    fp->_IO_read_ptr += n;
    return true;
  }
  return fread_unlocked(out, 1, n, fp) == n;
}

#else  // a C library without a visible buffer: one byte at a time

inline bool input(FILE* fp, const char** begin, const char** end) {
  static thread_local char next;
  const int c = getc(fp);
  if (c == EOF || ungetc(c, fp) == EOF) return false;
  next = static_cast<char>(c);
  *begin = &next;
  *end = &next + 1;
  return true;
}

inline void consume(FILE* fp, size_t n) {
  while (n-- > 0) getc(fp);
}

inline bool write(FILE* fp, const void* data, size_t n) {
  return fwrite(data, 1, n, fp) == n;
}

inline char* reserve(FILE* fp, size_t n) { return NULL; }
inline void commit(FILE* fp, size_t n) {}

inline bool read(FILE* fp, void* out, size_t n) { return fread(out, 1, n, fp) == n; }

#endif

}  // namespace stream_buffer

#endif  // KAVRA_COMMON_STREAM_BUFFER_H_
