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
//
// Values are formatted, and tokens scanned, in the stream's own buffer
// (common/stream_buffer.h): no stdio call per value or per character. The
// texts are those of printf's "%d" family (std::to_chars) and of its "%f"
// (an exact six-decimal formatter of its own, std::to_chars beyond its
// range); tokens are converted to the values strtod gives (directly for the
// writer's own six-decimal numbers, through std::from_chars or strtod
// itself otherwise). White space is that of the C locale.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "common/fileio.h"
#include "common/stream_buffer.h"

namespace {

// Widest numeric token: the float and double reads take at most this many
// characters; the character read at most kCharToken.
constexpr size_t kNumberToken = 103;
constexpr size_t kCharToken = 11;

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips white space; false when the input ends first.
bool skipSpace(FILE* fp) {
  const char *p, *end;
  while (stream_buffer::input(fp, &p, &end)) {
    const char* q = p;
    while (q < end && isSpace(*q)) q++;
    stream_buffer::consume(fp, static_cast<size_t>(q - p));
    if (q < end) return true;
  }
  return false;
}

// The next character, taken; EOF at the end of the input.
int takeChar(FILE* fp) {
  const char *p, *end;
  if (!stream_buffer::input(fp, &p, &end)) return EOF;
  stream_buffer::consume(fp, 1);
  return static_cast<unsigned char>(*p);
}

// Reads one white-space-delimited token of at most `max` characters, like
// scanf's "%<max>s": the character that ends the token stays in the stream,
// and a longer token is left to the next read. The token is copied into
// `buf` (max + 1 characters) and terminated, and *token points at it; a
// token that lies whole in the stream's buffer is read where it is instead,
// without a copy, *token pointing there (it stays valid until the stream is
// used again). Returns the token's length, or EOF when the input ends
// before a token.
int scanToken(FILE* fp, char* buf, size_t max, const char** token) {
  const char *p, *end;
  if (!skipSpace(fp) || !stream_buffer::input(fp, &p, &end)) return EOF;
  const char* q = p;
  const char* limit = static_cast<size_t>(end - p) > max ? p + max : end;
  while (q < limit && !isSpace(*q)) q++;
  if (q < end) {
    // Whole in the buffer: ended by white space, or by the bound.
    stream_buffer::consume(fp, static_cast<size_t>(q - p));
    *token = p;
    return static_cast<int>(q - p);
  }
  size_t n = 0;
  while (n < max && stream_buffer::input(fp, &p, &end)) {
    q = p;
    while (q < end && n < max && !isSpace(*q)) buf[n++] = *q++;
    stream_buffer::consume(fp, static_cast<size_t>(q - p));
    if (q < end) break;
  }
  buf[n] = '\0';
  *token = buf;
  return static_cast<int>(n);
}

// The same, always into `buf`.
int scanToken(FILE* fp, char* buf, size_t max) {
  const char* token;
  const int n = scanToken(fp, buf, max, &token);
  if (n != EOF && token != buf) {
    memcpy(buf, token, static_cast<size_t>(n));
    buf[n] = '\0';
  }
  return n;
}

// The quick reads look at most this far past where they start (a line end
// or two, a sign, up to 19 digits and what ends them) and are taken only
// where the stream's buffer holds that much, so that they need not test for
// its end as they go.
constexpr ptrdiff_t kQuickReach = 24;

#define KAVRA_QUICK inline __attribute__((always_inline))

// The start of the next token for a quick read: past the line end (or two)
// that the writer puts between values; null when the buffer is too short
// there or more white space follows.
KAVRA_QUICK const char* quickStart(const char* p, const char* end) {
  if (end - p < kQuickReach) return nullptr;
  if (*p == '\n') p++;
  if (*p == '\n') p++;
  return isSpace(*p) ? nullptr : p;
}

// The quick way to the integers the writer writes: a line end, a sign and
// up to 19 digits, then white space, read where they lie in the stream's
// buffer. False, with nothing taken, for any other token (or one too near
// the buffer's end), which the general reads below then take.
KAVRA_QUICK bool quickInteger(FILE* fp, bool* negative, uint64_t* magnitude) {
  const char *p, *end;
  if (!stream_buffer::input(fp, &p, &end)) return false;
  const char* q = quickStart(p, end);
  if (q == nullptr) return false;
  const bool minus = *q == '-';
  if (minus || *q == '+') q++;
  unsigned d = static_cast<unsigned char>(*q) - '0';
  if (d > 9) return false;
  uint64_t m = d;
  const char* last = q + 19;
  while (++q < last && (d = static_cast<unsigned char>(*q) - '0') <= 9) m = m * 10 + d;
  if (!isSpace(*q)) return false;
  stream_buffer::consume(fp, static_cast<size_t>(q - p));
  *negative = minus;
  *magnitude = m;
  return true;
}

// The same for reals written with six decimals and at most 15 digits (see
// sixDecimalValue below): their value, exactly as strtod reads them.
KAVRA_QUICK bool quickReal(FILE* fp, double* value) {
  const char *p, *end;
  if (!stream_buffer::input(fp, &p, &end)) return false;
  const char* q = quickStart(p, end);
  if (q == nullptr) return false;
  const bool minus = *q == '-';
  if (minus) q++;
  unsigned d = static_cast<unsigned char>(*q) - '0';
  if (d > 9) return false;
  uint64_t m = d;
  const char* last = q + 9;
  while (++q < last && (d = static_cast<unsigned char>(*q) - '0') <= 9) m = m * 10 + d;
  if (*q != '.') return false;
  const unsigned d1 = static_cast<unsigned char>(q[1]) - '0';
  const unsigned d2 = static_cast<unsigned char>(q[2]) - '0';
  const unsigned d3 = static_cast<unsigned char>(q[3]) - '0';
  const unsigned d4 = static_cast<unsigned char>(q[4]) - '0';
  const unsigned d5 = static_cast<unsigned char>(q[5]) - '0';
  const unsigned d6 = static_cast<unsigned char>(q[6]) - '0';
  if ((d1 > 9) | (d2 > 9) | (d3 > 9) | (d4 > 9) | (d5 > 9) | (d6 > 9) || !isSpace(q[7]))
    return false;
  m = m * 1000000 + (d1 * 100000 + d2 * 10000 + d3 * 1000) + (d4 * 100 + d5 * 10 + d6);
  stream_buffer::consume(fp, static_cast<size_t>(q + 7 - p));
  const double v = static_cast<double>(m) / 1e6;
  *value = minus ? -v : v;
  return true;
}

// Scans a decimal integer as one white-space-delimited token, the general
// way (the reads try quickInteger first): an optional sign, then digits up
// to the end of the token. Returns 1 with the sign and
// the magnitude (`overflow` when it exceeds 64 bits); 0 when the token holds
// anything else (a "0.000000" is no integer, and nothing of it is left for
// the next read); EOF when the input ends before a token, or after a lone
// sign, as a scan of "%d" would.
int scanInteger(FILE* fp, bool* negative, uint64_t* magnitude, bool* overflow) {
  *overflow = false;
  char buf[kNumberToken + 2];
  const char* token;
  const int length = scanToken(fp, buf, kNumberToken + 1, &token);
  if (length == EOF) return EOF;
  const char* p = token;
  const char* end = token + length;
  *negative = false;
  if (*p == '+' || *p == '-') {
    *negative = (*p == '-');
    p++;
    if (p == end && feof(fp)) return EOF;
  }
  if (p == end || static_cast<size_t>(length) > kNumberToken) return 0;
  uint64_t m = 0;
  *overflow = false;
  for (; p < end; p++) {
    if (*p < '0' || *p > '9') return 0;
    if (__builtin_mul_overflow(m, 10, &m) ||
        __builtin_add_overflow(m, static_cast<uint64_t>(*p - '0'), &m)) {
      *overflow = true;
    }
  }
  *magnitude = m;
  return 1;
}

// Scans a signed integer within [lo, hi]. A number outside the range does
// not match: the result is 0 and `value` is not set.
KAVRA_QUICK int scanSigned(FILE* fp, int64_t lo, int64_t hi, int64_t* value) {
  bool negative, overflow = false;
  uint64_t m = 0;
  const int r = quickInteger(fp, &negative, &m) ? 1 : scanInteger(fp, &negative, &m, &overflow);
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
KAVRA_QUICK int scanUnsigned(FILE* fp, uint64_t hi, uint64_t* value) {
  bool negative, overflow = false;
  uint64_t m = 0;
  const int r = quickInteger(fp, &negative, &m) ? 1 : scanInteger(fp, &negative, &m, &overflow);
  if (r != 1) return r;
  if (overflow || m > hi || (negative && m != 0)) return 0;
  *value = m;
  return 1;
}

// Whether `token` is a number as the writer writes one, with six decimals
// and at most 15 digits in all; then *value is it, exactly as strtod reads
// it: the digits make an integer that a double holds exactly, and the one
// division by 10^6 (also exact as a double) rounds as the conversion of the
// decimal does.
bool sixDecimalValue(const char* token, size_t length, double* value) {
  const char* p = token;
  const char* end = token + length;
  const bool negative = p < end && *p == '-';
  if (negative) p++;
  const char* point = end - 7;
  if (end - p < 8 || end - p > 16 || *point != '.') return false;
  uint64_t m = 0;
  for (; p < end; p++) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    if (d > 9) {
      if (p != point) return false;
    } else {
      m = m * 10 + d;
    }
  }
  const double v = static_cast<double>(m) / 1e6;
  *value = negative ? -v : v;
  return true;
}

// A real token as a double: its longest numeric prefix, 0 when it has none
// (as strtod converts it). The writer's own six-decimal numbers are read
// directly, other decimal tokens through std::from_chars, which rounds as
// strtod does; any other (a sign of "+", hexadecimal, text after the
// number, a value beyond the range, a NaN, whose payload strtod reads)
// through strtod itself, from a terminated copy.
double realOf(const char* token, size_t length) {
  double v = 0.0;
  if (sixDecimalValue(token, length, &v)) return v;
  const std::from_chars_result r = std::from_chars(token, token + length, v);
  if (r.ec == std::errc() && r.ptr == token + length && !isnan(v)) return v;
  char copy[kNumberToken + 1];
  memcpy(copy, token, length);
  copy[length] = '\0';
  return strtod(copy, nullptr);
}

// Room for the text of any value a write formats and its line end.
constexpr size_t kTextRoom = kNumberToken + 2;

// Writes the text that `format` puts into kTextRoom characters (returning
// its end, or null for a value it refuses), then a line end: in place in
// the stream's buffer when that has the room. Returns the number of
// characters written, negative on an error or a refused value.
template <typename Format>
int writeLine(FILE* fp, Format format) {
  char* room = stream_buffer::reserve(fp, kTextRoom);
  char text[kTextRoom];
  char* start = room != nullptr ? room : text;
  char* end = format(start);
  if (end == nullptr) return -1;
  *end++ = '\n';
  const size_t n = static_cast<size_t>(end - start);
  if (room != nullptr) {
    stream_buffer::commit(fp, n);
  } else if (!stream_buffer::write(fp, text, n)) {
    return -1;
  }
  return static_cast<int>(n);
}

// Writes `length` (at most kNumberToken) characters and a line end.
int writeLine(FILE* fp, const char* chars, size_t length) {
  return writeLine(fp, [&](char* text) {
    memcpy(text, chars, length);
    return text + length;
  });
}

// A number as text ("%d" and its kin for integers), then a line end.
template <typename T>
int writeNumber(FILE* fp, T value) {
  return writeLine(fp, [value](char* text) {
    return std::to_chars(text, text + kNumberToken, value).ptr;
  });
}

// Below this magnitude (2^32) a value times 10^6 is an integer of 52 bits
// or fewer once rounded.
constexpr double kExactSixDecimals = 4294967296.0;

// "00" to "99": the digits of two decimal places at a time.
const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// a times 10^6 rounded half to even, for 0 <= a < kExactSixDecimals: a is
// its 53-bit significand times a power of two, so the exact product is that
// significand times 10^6 (at most 73 bits) shifted right, and the bits
// shifted out say whether it lies below, on or above the half.
uint64_t sixDecimalUnits(double a) {
  uint64_t bits;
  memcpy(&bits, &a, sizeof(bits));
  const int exponent = static_cast<int>(bits >> 52);
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  // a = significand * 2^-shift, shift at least 20 below 2^32.
  const uint64_t significand = exponent == 0 ? fraction : fraction | (uint64_t(1) << 52);
  const int shift = exponent == 0 ? 1074 : 1075 - exponent;
  uint64_t n = 0;
  if (shift < 74) {
    const unsigned __int128 product = static_cast<unsigned __int128>(significand) * 1000000;
    n = static_cast<uint64_t>(product >> shift);
    const unsigned __int128 rest = product - (static_cast<unsigned __int128>(n) << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && n % 2 == 1)) n++;
  }
  return n;
}

// The six-decimal text of `v`, as "%f" gives it, into text (kTextRoom
// characters); its end, or null when it is longer than a numeric token.
// printf rounds the exact binary value to six decimals, half to even. For a
// magnitude below kExactSixDecimals that is done here, in integers
// (sixDecimalUnits); any other value goes to std::to_chars, which rounds as
// printf does.
char* sixDecimals(double v, char* text) {
  const double a = fabs(v);
  if (!(a < kExactSixDecimals)) {
    const std::to_chars_result r =
        std::to_chars(text, text + kNumberToken, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? r.ptr : nullptr;
  }
  char* p = text;
  if (signbit(v)) *p++ = '-';
  // A whole number (0 and 1 are most of a network's reals) has six zeros.
  uint64_t whole = static_cast<uint64_t>(a);
  uint32_t decimals = 0;
  if (static_cast<double>(whole) != a) {
    const uint64_t n = sixDecimalUnits(a);
    whole = n / 1000000;
    decimals = static_cast<uint32_t>(n % 1000000);
  }
  if (whole < 10) {
    *p++ = static_cast<char>('0' + whole);
  } else {
    p = std::to_chars(p, p + 24, whole).ptr;
  }
  *p++ = '.';
  memcpy(p, kDigitPairs + 2 * (decimals / 10000), 2);
  memcpy(p + 2, kDigitPairs + 2 * (decimals / 100 % 100), 2);
  memcpy(p + 4, kDigitPairs + 2 * (decimals % 100), 2);
  return p + 6;
}

// Whether the six-decimal text of `v` fits a numeric token. Below 10^94 in
// magnitude (NaN included) it always does: at most 94 digits, a sign and
// seven more characters.
bool fitsNumberToken(double v) {
  if (!(fabs(v) >= 1e94)) return true;
  char text[kTextRoom];
  return sixDecimals(v, text) != nullptr;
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

int myfwriteInt(const int32_t* value, FILE* fp) { return writeNumber(fp, *value); }

int myfreadShort(int16_t* value, FILE* fp) {
  int64_t v;
  const int r = scanSigned(fp, INT16_MIN, INT16_MAX, &v);
  if (r == 1) *value = static_cast<int16_t>(v);
  return r;
}

int myfwriteShort(const int16_t* value, FILE* fp) { return writeNumber(fp, *value); }

int myfreadLong(kavra_ulong* value, FILE* fp) {
  uint64_t v;
  const int r = scanUnsigned(fp, std::numeric_limits<kavra_ulong>::max(), &v);
  if (r == 1) *value = static_cast<kavra_ulong>(v);
  return r;
}

int myfwriteLong(const kavra_ulong* value, FILE* fp) { return writeNumber(fp, *value); }

int myfreadLongLong(uint64_t* value, FILE* fp) {
  uint64_t v;
  const int r = scanUnsigned(fp, std::numeric_limits<uint64_t>::max(), &v);
  if (r == 1) *value = v;
  return r;
}

int myfwriteLongLong(const uint64_t* value, FILE* fp) { return writeNumber(fp, *value); }

// A float or double token converts by its longest numeric prefix, 0 when it
// has none (the token was read, so the result is still 1). A float is
// converted as a double first and then stored, so its rounding is that of
// the double value.
int myfreadFloat(float* value, FILE* fp) {
  double quick;
  if (quickReal(fp, &quick)) {
    *value = static_cast<float>(quick);
    return 1;
  }
  char buf[kNumberToken + 1];
  const char* token;
  const int length = scanToken(fp, buf, kNumberToken, &token);
  if (length == EOF) return EOF;
  *value = static_cast<float>(realOf(token, static_cast<size_t>(length)));
  return 1;
}

// (The text of a float always fits: at most 39 digits before the point.)
int myfwriteFloat(const float* value, FILE* fp) {
  const double v = static_cast<double>(*value);
  return writeLine(fp, [v](char* text) { return sixDecimals(v, text); });
}

// A double whose six-decimal text is longer than a numeric read takes (a
// magnitude of about 10^96 or more) is a value no record can hold: the
// writer refuses it, and so the reader, so that whatever is loaded can be
// saved again. A token of such a value does not match.
int myfreadDouble(double* value, FILE* fp) {
  if (quickReal(fp, value)) return 1;
  char buf[kNumberToken + 1];
  const char* token;
  const int length = scanToken(fp, buf, kNumberToken, &token);
  if (length == EOF) return EOF;
  const double v = realOf(token, static_cast<size_t>(length));
  if (!fitsNumberToken(v)) return 0;
  *value = v;
  return 1;
}

int myfwriteDouble(const double* value, FILE* fp) {
  const double v = *value;
  return writeLine(fp, [v](char* text) { return sixDecimals(v, text); });
}

// True exactly when the number read is 1.
int myfreadBool(bool* value, FILE* fp) {
  int32_t n;
  const int r = myfreadInt(&n, fp);
  if (r == 1) *value = (n == 1);
  return r;
}

int myfwriteBool(const bool* value, FILE* fp) { return writeLine(fp, *value ? "1" : "0", 1); }

// The first character of the next token; a blank written by myfwriteChar is
// therefore skipped as white space when read back.
int myfreadChar(unsigned char* value, FILE* fp) {
  char token[kCharToken + 1];
  const int length = scanToken(fp, token, kCharToken);
  if (length == EOF) return EOF;
  *value = static_cast<unsigned char>(token[0]);
  return 1;
}

int myfwriteChar(const unsigned char* value, FILE* fp) {
  const char c = static_cast<char>(*value);
  return writeLine(fp, &c, 1);
}

// One token of up to 2 * len hex digits, decoded by pairs. A shorter token
// (a damaged record) decodes its digits and sets the remaining bytes to 0; a
// token with a character that is not a hex digit does not match and leaves
// the buffer unchanged.
int myfreadBytes(unsigned char* buf, int len, FILE* fp) {
  if (len <= 0 || static_cast<size_t>(len) > (SIZE_MAX - 1) / 2) return 0;
  const size_t digits = 2 * static_cast<size_t>(len);
  std::string token(digits + 1, '\0');
  const int n = scanToken(fp, &token[0], digits);
  if (n == EOF) return EOF;
  std::string bytes(static_cast<size_t>(len), '\0');
  for (size_t i = 0; i < static_cast<size_t>(n); i++) {
    const int d = hexValue(token[i]);
    if (d < 0) return 0;
    bytes[i / 2] = static_cast<char>(bytes[i / 2] | (i % 2 == 0 ? d << 4 : d));
  }
  memcpy(buf, bytes.data(), bytes.size());
  return 1;
}

int myfwriteBytes(const unsigned char* buf, int len, FILE* fp) {
  static const char kDigits[] = "0123456789abcdef";
  char text[512];
  size_t n = 0;
  int count = 0;
  for (int i = 0; i < len; i++) {
    text[n++] = kDigits[buf[i] >> 4];
    text[n++] = kDigits[buf[i] & 15];
    if (n == sizeof(text)) {
      if (!stream_buffer::write(fp, text, n)) return -1;
      count += static_cast<int>(n);
      n = 0;
    }
  }
  text[n++] = '\n';
  if (!stream_buffer::write(fp, text, n)) return -1;
  return count + static_cast<int>(n);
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
    c = takeChar(fp);
    if (c == EOF) return 0;
  } while (c != '"');
  for (int i = 0; i < len; i++) {
    c = takeChar(fp);
    if (c == EOF || c == '"') {
      buf[i] = '\0';
      return i;
    }
    buf[i] = static_cast<char>(c);
  }
  buf[len] = '\0';
  takeChar(fp);
  return len;
}

// Writes buf between double quotes: up to len characters, stopping at a
// terminator; double quotes inside are dropped. Returns the number of
// characters between the quotes, negative on a write error.
int myfwriteString(const char* buf, int len, FILE* fp) {
  char text[512];
  size_t n = 0;
  int count = 0;
  text[n++] = '"';
  for (int i = 0; i < len && buf[i] != '\0'; i++) {
    if (buf[i] == '"') continue;
    text[n++] = buf[i];
    count++;
    if (n == sizeof(text)) {
      if (!stream_buffer::write(fp, text, n)) return -1;
      n = 0;
    }
  }
  if (n + 2 > sizeof(text)) {
    if (!stream_buffer::write(fp, text, n)) return -1;
    n = 0;
  }
  text[n++] = '"';
  text[n++] = '\n';
  return stream_buffer::write(fp, text, n) ? count : -1;
}
