// Text file primitives of the world program's edition.
//
// Every value is written as text ending with a line end; numeric reads skip
// leading white space, so values may be separated by any white space. The
// encodings below are the world program's file format (network files of
// format 8, world files): floats and doubles as "%f" (six decimals), bools as
// 1 or 0, bytes as lower-case hex pairs, strings between double quotes.
//
// Every read is bounded: tokens are read up to a fixed number of characters,
// integers are converted by hand (no overflowing conversion), and a read
// that fails leaves its destination unchanged. An integer read takes a whole
// token and refuses one that is not an integer, so that a value missing from
// a file is never made up from part of the next one.
#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <string>

#include "common/fileio.h"

namespace {

// Widest numeric token: the float and double reads take at most this many
// characters; the character read at most kCharToken.
constexpr size_t kNumberToken = 103;
constexpr size_t kCharToken = 11;

// Skips white space. Returns the first other character, or EOF.
int skipSpace(FILE* fp) {
  int c;
  do {
    c = getc(fp);
  } while (c != EOF && isspace(c));
  return c;
}

// Reads one white-space-delimited token of at most `max` characters into
// `buf` (max + 1 characters), like scanf's "%<max>s": the character that
// ends the token is pushed back, and a longer token is left to the next
// read. Returns 1, or EOF when the input ends before a token.
int scanToken(FILE* fp, char* buf, size_t max) {
  int c = skipSpace(fp);
  if (c == EOF) return EOF;
  size_t n = 0;
  while (c != EOF && !isspace(c) && n < max) {
    buf[n++] = static_cast<char>(c);
    if (n < max) c = getc(fp);
  }
  if (n < max && c != EOF) ungetc(c, fp);
  buf[n] = '\0';
  return 1;
}

// Scans a decimal integer as one white-space-delimited token: an optional
// sign, then digits up to the end of the token. Returns 1 with the sign and
// the magnitude (`overflow` when it exceeds 64 bits); 0 when the token holds
// anything else (a "0.000000" is no integer, and nothing of it is left for
// the next read); EOF when the input ends before a token, or after a lone
// sign, as a scan of "%d" would.
int scanInteger(FILE* fp, bool* negative, uint64_t* magnitude, bool* overflow) {
  char token[kNumberToken + 2];
  const int r = scanToken(fp, token, kNumberToken + 1);
  if (r != 1) return r;
  const char* p = token;
  *negative = false;
  if (*p == '+' || *p == '-') {
    *negative = (*p == '-');
    p++;
    if (*p == '\0' && feof(fp)) return EOF;
  }
  if (*p == '\0' || strlen(token) > kNumberToken) return 0;
  uint64_t m = 0;
  *overflow = false;
  for (; *p != '\0'; p++) {
    if (!isdigit(static_cast<unsigned char>(*p))) return 0;
    const uint64_t d = static_cast<uint64_t>(*p - '0');
    if (m > (std::numeric_limits<uint64_t>::max() - d) / 10) {
      *overflow = true;
    } else {
      m = m * 10 + d;
    }
  }
  *magnitude = m;
  return 1;
}

// Scans a signed integer within [lo, hi]. A number outside the range does
// not match: the result is 0 and `value` is not set.
int scanSigned(FILE* fp, int64_t lo, int64_t hi, int64_t* value) {
  bool negative, overflow;
  uint64_t m = 0;
  const int r = scanInteger(fp, &negative, &m, &overflow);
  if (r != 1) return r;
  if (overflow) return 0;
  if (negative) {
    if (m > static_cast<uint64_t>(-(lo + 1)) + 1) return 0;
    *value = (m == 0) ? 0 : -static_cast<int64_t>(m - 1) - 1;
  } else {
    if (m > static_cast<uint64_t>(hi)) return 0;
    *value = static_cast<int64_t>(m);
  }
  return 1;
}

// Scans an unsigned integer not above `hi`; a negative number does not match.
int scanUnsigned(FILE* fp, uint64_t hi, uint64_t* value) {
  bool negative, overflow;
  uint64_t m = 0;
  const int r = scanInteger(fp, &negative, &m, &overflow);
  if (r != 1) return r;
  if (overflow || m > hi || (negative && m != 0)) return 0;
  *value = m;
  return 1;
}

// Whether the six-decimal text of `v` fits a numeric token. Below 10^94 in
// magnitude (NaN included) it always does: at most 94 digits, a sign and
// seven more characters.
bool fitsNumberToken(double v) {
  if (!(fabs(v) >= 1e94)) return true;
  char text[kNumberToken + 2];
  const int n = snprintf(text, sizeof(text), "%f", v);
  return n >= 0 && static_cast<size_t>(n) <= kNumberToken;
}

// Value of one hexadecimal digit, -1 for any other character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int myfreadInt(int32_t* value, FILE* fp) {
  int64_t v;
  const int r = scanSigned(fp, INT32_MIN, INT32_MAX, &v);
  if (r == 1) *value = static_cast<int32_t>(v);
  return r;
}

int myfwriteInt(const int32_t* value, FILE* fp) {
  return fprintf(fp, "%d\n", static_cast<int>(*value));
}

int myfreadShort(int16_t* value, FILE* fp) {
  int64_t v;
  const int r = scanSigned(fp, INT16_MIN, INT16_MAX, &v);
  if (r == 1) *value = static_cast<int16_t>(v);
  return r;
}

int myfwriteShort(const int16_t* value, FILE* fp) {
  return fprintf(fp, "%hd\n", static_cast<short>(*value));
}

int myfreadLong(kavra_ulong* value, FILE* fp) {
  uint64_t v;
  const int r = scanUnsigned(fp, std::numeric_limits<kavra_ulong>::max(), &v);
  if (r == 1) *value = static_cast<kavra_ulong>(v);
  return r;
}

int myfwriteLong(const kavra_ulong* value, FILE* fp) {
  return fprintf(fp, "%lu\n", static_cast<unsigned long>(*value));
}

int myfreadLongLong(uint64_t* value, FILE* fp) {
  uint64_t v;
  const int r = scanUnsigned(fp, std::numeric_limits<uint64_t>::max(), &v);
  if (r == 1) *value = v;
  return r;
}

int myfwriteLongLong(const uint64_t* value, FILE* fp) {
  return fprintf(fp, "%llu\n", static_cast<unsigned long long>(*value));
}

// A float or double token converts by its longest numeric prefix, 0 when it
// has none (the token was read, so the result is still 1). A float is
// converted as a double first and then stored, so its rounding is that of
// the double value.
int myfreadFloat(float* value, FILE* fp) {
  char token[kNumberToken + 1];
  const int r = scanToken(fp, token, kNumberToken);
  if (r == 1) *value = static_cast<float>(strtod(token, nullptr));
  return r;
}

int myfwriteFloat(const float* value, FILE* fp) {
  return fprintf(fp, "%f\n", static_cast<double>(*value));
}

// A double whose six-decimal text is longer than a numeric read takes (a
// magnitude of about 10^96 or more) is a value no record can hold: the
// writer refuses it, and so the reader, so that whatever is loaded can be
// saved again. A token of such a value does not match.
int myfreadDouble(double* value, FILE* fp) {
  char token[kNumberToken + 1];
  const int r = scanToken(fp, token, kNumberToken);
  if (r != 1) return r;
  const double v = strtod(token, nullptr);
  if (!fitsNumberToken(v)) return 0;
  *value = v;
  return 1;
}

int myfwriteDouble(const double* value, FILE* fp) {
  if (!fitsNumberToken(*value)) return -1;
  return fprintf(fp, "%f\n", *value);
}

// True exactly when the number read is 1.
int myfreadBool(bool* value, FILE* fp) {
  int32_t n;
  const int r = myfreadInt(&n, fp);
  if (r == 1) *value = (n == 1);
  return r;
}

int myfwriteBool(const bool* value, FILE* fp) {
  return fprintf(fp, "%d\n", *value ? 1 : 0);
}

// The first character of the next token; a blank written by myfwriteChar is
// therefore skipped as white space when read back.
int myfreadChar(unsigned char* value, FILE* fp) {
  char token[kCharToken + 1];
  const int r = scanToken(fp, token, kCharToken);
  if (r == 1) *value = static_cast<unsigned char>(token[0]);
  return r;
}

int myfwriteChar(const unsigned char* value, FILE* fp) {
  return fprintf(fp, "%c\n", *value);
}

// One token of up to 2 * len hex digits, decoded by pairs. A shorter token
// (a damaged record) decodes its digits and sets the remaining bytes to 0; a
// token with a character that is not a hex digit does not match and leaves
// the buffer unchanged.
int myfreadBytes(unsigned char* buf, int len, FILE* fp) {
  if (len <= 0 || static_cast<size_t>(len) > (SIZE_MAX - 1) / 2) return 0;
  const size_t digits = 2 * static_cast<size_t>(len);
  std::string token(digits + 1, '\0');
  const int r = scanToken(fp, &token[0], digits);
  if (r != 1) return r;
  const size_t n = strlen(token.c_str());
  std::string bytes(static_cast<size_t>(len), '\0');
  for (size_t i = 0; i < n; i++) {
    const int d = hexValue(token[i]);
    if (d < 0) return 0;
    bytes[i / 2] = static_cast<char>(bytes[i / 2] | (i % 2 == 0 ? d << 4 : d));
  }
  memcpy(buf, bytes.data(), bytes.size());
  return 1;
}

int myfwriteBytes(const unsigned char* buf, int len, FILE* fp) {
  int count = 0;
  for (int i = 0; i < len; i++) {
    const int n = fprintf(fp, "%02x", buf[i]);
    if (n < 0) return n;
    count += n;
  }
  if (putc('\n', fp) == EOF) return -1;
  return count + 1;
}

// Reads a quoted string into buf (len + 1 characters): characters up to the
// closing quote, at most len of them. The stored text is always terminated,
// also when it fills all len characters or the file ends inside it. After
// len characters without a closing quote one more character is dropped (the
// closing quote of a string of exactly len characters). Returns the number
// of characters stored; 0 without storing anything when no opening quote
// is found.
int myfreadString(char* buf, int len, FILE* fp) {
  if (len < 0) return 0;
  int c;
  do {
    c = getc(fp);
    if (c == EOF) return 0;
  } while (c != '"');
  for (int i = 0; i < len; i++) {
    c = getc(fp);
    if (c == EOF || c == '"') {
      buf[i] = '\0';
      return i;
    }
    buf[i] = static_cast<char>(c);
  }
  buf[len] = '\0';
  getc(fp);
  return len;
}

// Writes buf between double quotes: up to len characters, stopping at a
// terminator; double quotes inside are dropped. Returns the number of
// characters between the quotes, negative on a write error.
int myfwriteString(const char* buf, int len, FILE* fp) {
  if (putc('"', fp) == EOF) return -1;
  int count = 0;
  for (int i = 0; i < len && buf[i] != '\0'; i++) {
    if (buf[i] == '"') continue;
    if (putc(buf[i], fp) == EOF) return -1;
    count++;
  }
  if (fputs("\"\n", fp) < 0) return -1;
  return count;
}
