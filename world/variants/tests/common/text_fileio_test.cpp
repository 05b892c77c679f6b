// The text primitives of the world program's edition: their exact encodings
// and how reads treat damaged, short and overlong input.
#include <math.h>
#include <string.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fileio.h"
#include "world/variants/tests/common/temp_text.h"

namespace {

struct WriteCase {
  const char* name;
  std::function<int(FILE*)> write;
  const char* text;
};

TEST(TextWrite, EncodesOneValuePerLine) {
  static const unsigned char kBytes[] = {0x0A, 0xFF};
  const std::vector<WriteCase> cases = {
      {"int", [](FILE* f) { int32_t v = -42; return myfwriteInt(&v, f); }, "-42\n"},
      {"short", [](FILE* f) { int16_t v = -32768; return myfwriteShort(&v, f); },
       "-32768\n"},
      {"long", [](FILE* f) { kavra_ulong v = 4294967295u; return myfwriteLong(&v, f); },
       "4294967295\n"},
      {"long long",
       [](FILE* f) { uint64_t v = 18446744073709551615ull; return myfwriteLongLong(&v, f); },
       "18446744073709551615\n"},
      {"float", [](FILE* f) { float v = 0.1f; return myfwriteFloat(&v, f); }, "0.100000\n"},
      {"tiny float", [](FILE* f) { float v = 4e-7f; return myfwriteFloat(&v, f); },
       "0.000000\n"},
      {"tiny negative float", [](FILE* f) { float v = -4e-7f; return myfwriteFloat(&v, f); },
       "-0.000000\n"},
      {"double", [](FILE* f) { double v = 1234.5678916; return myfwriteDouble(&v, f); },
       "1234.567892\n"},
      {"true", [](FILE* f) { bool v = true; return myfwriteBool(&v, f); }, "1\n"},
      {"false", [](FILE* f) { bool v = false; return myfwriteBool(&v, f); }, "0\n"},
      {"char", [](FILE* f) { unsigned char v = 'x'; return myfwriteChar(&v, f); }, "x\n"},
      {"blank char", [](FILE* f) { unsigned char v = ' '; return myfwriteChar(&v, f); },
       " \n"},
      {"bytes", [](FILE* f) { return myfwriteBytes(kBytes, 2, f); }, "0aff\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempText file;
    // These writes return the number of characters including the line end, so -42 gives 4 and the
    // two bytes 0aff give 5.
    EXPECT_EQ(static_cast<int>(strlen(c.text)), c.write(file.fp));
    EXPECT_EQ(c.text, file.text());
  }
}

// The writes give exactly the text of printf's "%f" and "%d" families, and
// the real reads exactly strtod's values: random bit patterns of every
// magnitude, values that tie at the sixth decimal, negative zero, the
// largest values, NaN and infinities.
TEST(TextWrite, NumbersAreTheTextOfPrintfAndReadAsStrtod) {
  std::mt19937_64 rng(7);
  std::vector<double> doubles = {0.0, -0.0, 0.5e-6, -0.5e-6, 1.5e-6, 2.5e-6, 0.0078125,
                                 -0.0000005, 1e95, -9.99e94, 5e-324,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 -std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < 20000; i++) {
    uint64_t bits = rng();
    double d;
    memcpy(&d, &bits, sizeof d);
    if (fabs(d) < 1e90) doubles.push_back(d);
    doubles.push_back(ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 90)) *
                      (rng() % 2 ? 1 : -1));
    doubles.push_back(static_cast<double>(rng() % 4000000) / 128.0);
  }
  TempText file;
  std::string expected;
  char text[200];
  for (double d : doubles) {
    snprintf(text, sizeof text, "%f\n", d);
    expected += text;
    ASSERT_EQ(static_cast<int>(strlen(text)), myfwriteDouble(&d, file.fp)) << text;
    const float f = static_cast<float>(d);
    snprintf(text, sizeof text, "%f\n", static_cast<double>(f));
    expected += text;
    ASSERT_EQ(static_cast<int>(strlen(text)), myfwriteFloat(&f, file.fp)) << text;
    const int32_t i = static_cast<int32_t>(rng());
    const uint64_t u = rng();
    snprintf(text, sizeof text, "%d\n%llu\n", static_cast<int>(i),
             static_cast<unsigned long long>(u));
    expected += text;
    myfwriteInt(&i, file.fp);
    myfwriteLongLong(&u, file.fp);
  }
  ASSERT_TRUE(expected == file.text());

  rewind(file.fp);
  const std::vector<std::string> tokens = [&] {
    std::vector<std::string> all;
    size_t start = 0;
    for (size_t end; (end = expected.find('\n', start)) != std::string::npos; start = end + 1)
      all.push_back(expected.substr(start, end - start));
    return all;
  }();
  for (size_t k = 0; k < tokens.size(); k += 4) {
    double d = 0;
    float f = 0;
    ASSERT_EQ(1, myfreadDouble(&d, file.fp));
    ASSERT_EQ(1, myfreadFloat(&f, file.fp));
    const double sd = strtod(tokens[k].c_str(), nullptr);
    const float sf = static_cast<float>(strtod(tokens[k + 1].c_str(), nullptr));
    EXPECT_EQ(0, memcmp(&d, &sd, sizeof d)) << tokens[k];
    EXPECT_EQ(0, memcmp(&f, &sf, sizeof f)) << tokens[k + 1];
    int32_t i = 0;
    uint64_t u = 0;
    ASSERT_EQ(1, myfreadInt(&i, file.fp));
    ASSERT_EQ(1, myfreadLongLong(&u, file.fp));
    EXPECT_EQ(tokens[k + 2], std::to_string(i));
    EXPECT_EQ(tokens[k + 3], std::to_string(u));
  }
  // Tokens the writer never makes still convert as strtod converts them.
  for (const char* odd : {"+2.5", "0x1p3", "1.5xyz", "abc", "-", "1e400", "-1e-400", "INF",
                          "nan(12)", ".5", "5.", "1e5"}) {
    SCOPED_TRACE(odd);
    TempText in(odd);
    double d = 9;
    ASSERT_EQ(1, myfreadDouble(&d, in.fp));
    const double sd = strtod(odd, nullptr);
    EXPECT_EQ(0, memcmp(&d, &sd, sizeof d));
  }
}

// Values read the same whatever the stream's buffer holds of them: whole,
// cut at every place by a buffer of a few characters, or spread by other
// white space than the line ends the writer puts between them.
TEST(TextRead, ValuesReadTheSameWhateverTheBufferHolds) {
  const std::string lines =
      "7\n-12\n18446744073709551615\n0.000000\n-0.500000\n123456789.000001\n"
      "4294967295\n1234567890123.123456\n99999999999999999999\n1.5\n";
  std::string spread = lines;
  for (char& c : spread) {
    if (c == '\n') c = ' ';
  }
  spread = " \t " + spread + "\n\n";
  for (const std::string& text : {lines, spread}) {
    for (size_t bufferSize : {size_t(0), size_t(3), size_t(7), size_t(11)}) {
      SCOPED_TRACE(bufferSize);
      TempText file(text);
      std::vector<char> buffer(bufferSize + 1);
      if (bufferSize > 0) setvbuf(file.fp, buffer.data(), _IOFBF, bufferSize);
      int32_t i = 0;
      uint64_t u = 0;
      double d = 0;
      float f = 0;
      kavra_ulong l = 0;
      EXPECT_EQ(1, myfreadInt(&i, file.fp));
      EXPECT_EQ(7, i);
      EXPECT_EQ(1, myfreadInt(&i, file.fp));
      EXPECT_EQ(-12, i);
      EXPECT_EQ(1, myfreadLongLong(&u, file.fp));
      EXPECT_EQ(18446744073709551615ull, u);
      EXPECT_EQ(1, myfreadDouble(&d, file.fp));
      EXPECT_EQ(0.0, d);
      EXPECT_EQ(1, myfreadDouble(&d, file.fp));
      EXPECT_EQ(-0.5, d);
      EXPECT_EQ(1, myfreadDouble(&d, file.fp));
      EXPECT_EQ(strtod("123456789.000001", nullptr), d);
      EXPECT_EQ(1, myfreadLong(&l, file.fp));
      EXPECT_EQ(4294967295u, l);
      EXPECT_EQ(1, myfreadFloat(&f, file.fp));
      EXPECT_EQ(static_cast<float>(strtod("1234567890123.123456", nullptr)), f);
      EXPECT_EQ(0, myfreadLongLong(&u, file.fp));  // beyond 64 bits
      EXPECT_EQ(1, myfreadDouble(&d, file.fp));
      EXPECT_EQ(1.5, d);
      EXPECT_GT(0, myfreadInt(&i, file.fp));  // end of file
    }
  }
}

// Every double a write accepts reads back from its text; one whose text
// would not fit a numeric read is refused and writes nothing.
TEST(TextWrite, DoublesWrittenAreDoublesThatReadBack) {
  // With six decimals -9.99e94 takes 1 sign, 95 digits and 7 more characters for the point and
  // decimals: 103, the most one numeric read takes in. 123456.75 fits in six decimals, so nothing
  // is lost; for -0.0 the comparison accepts either sign, as -0.0 == 0.0.
  const double fits[] = {-9.99e94, 1e95, std::numeric_limits<double>::infinity(),
                         -0.0, 123456.75};
  for (double v : fits) {
    SCOPED_TRACE(v);
    TempText file;
    ASSERT_GT(myfwriteDouble(&v, file.fp), 0);
    rewind(file.fp);
    double back = 0;
    ASSERT_EQ(1, myfreadDouble(&back, file.fp));
    EXPECT_EQ(v, back);
  }
  // 1e96 has 97 digits before the point, so its text would be 97 + 7 = 104 characters, one too
  // many.
  const double tooLong[] = {1e96, -1e96, std::numeric_limits<double>::max()};
  for (double v : tooLong) {
    SCOPED_TRACE(v);
    TempText file;
    EXPECT_LT(myfwriteDouble(&v, file.fp), 0);
    // The refusal must come before the first character is written, so that no partial number is
    // left in the file.
    EXPECT_EQ("", file.text());
  }
}

// A double the writer would refuse is refused by the reader too, so that
// whatever a file gives can be written again.
TEST(TextRead, DoublesTheWriterRefusesDoNotMatch) {
  const char* const tooLong[] = {"1e96", "-1e96", "1.7e308", "-9.99e95",
                                 "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"};
  for (const char* text : tooLong) {
    SCOPED_TRACE(text);
    TempText file(text);
    double d = 5;
    EXPECT_EQ(0, myfreadDouble(&d, file.fp));
    EXPECT_EQ(5.0, d);
  }
  const char* const fits[] = {"9.99e95", "-9.99e94", "1e95", "inf", "-1e-300"};
  for (const char* text : fits) {
    SCOPED_TRACE(text);
    TempText file(text);
    double d = 5;
    ASSERT_EQ(1, myfreadDouble(&d, file.fp));
    TempText out;
    EXPECT_GT(myfwriteDouble(&d, out.fp), 0);
  }
}

TEST(TextWrite, StringIsQuotedWithoutItsQuotes) {
  struct Case {
    const char* buf;
    int len;
    const char* text;
    int count;
  };
  const Case cases[] = {
      {"ab", 40, "\"ab\"\n", 2},          // stops at the terminator
      {"a\"b\"c", 40, "\"abc\"\n", 3},    // quotes are dropped
      {"abcdef", 3, "\"abc\"\n", 3},      // at most len characters
      {"", 10, "\"\"\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buf);
    char buf[40] = {};
    memcpy(buf, c.buf, strlen(c.buf));
    TempText file;
    EXPECT_EQ(c.count, myfwriteString(buf, c.len, file.fp));
    EXPECT_EQ(c.text, file.text());
  }
}

TEST(TextRead, NumbersSkipAnyWhiteSpace) {
  TempText file(" 7\t-3\n\n 65535 4294967295\n 18446744073709551615 -12  \n");
  int32_t i = 0;
  int16_t s = 0;
  kavra_ulong l = 0;
  uint64_t ll = 0;
  EXPECT_EQ(1, myfreadInt(&i, file.fp));
  EXPECT_EQ(7, i);
  EXPECT_EQ(1, myfreadShort(&s, file.fp));
  EXPECT_EQ(-3, s);
  EXPECT_EQ(1, myfreadInt(&i, file.fp));
  EXPECT_EQ(65535, i);
  EXPECT_EQ(1, myfreadLong(&l, file.fp));
  EXPECT_EQ(4294967295u, l);
  EXPECT_EQ(1, myfreadLongLong(&ll, file.fp));
  EXPECT_EQ(18446744073709551615ull, ll);
  EXPECT_EQ(1, myfreadInt(&i, file.fp));
  EXPECT_EQ(-12, i);
  EXPECT_GT(0, myfreadInt(&i, file.fp));  // end of file
  EXPECT_EQ(-12, i);
}

// An integer is a whole token: one that holds anything but a sign and
// digits does not match, and nothing of it is left to pass for the next
// value (a real number where an integer stands is a damaged record).
TEST(TextRead, IntegerIsAWholeToken) {
  const char* const notIntegers[] = {"12abc", "0.000000", "-3.500000", "1e5", "7-", "--1",
                                     "0x10", "+-2"};
  for (const char* text : notIntegers) {
    SCOPED_TRACE(text);
    TempText file(std::string(text) + "\n9\n");
    int32_t i = 5;
    int16_t s = 5;
    uint64_t u = 5;
    bool b = true;
    EXPECT_EQ(0, myfreadInt(&i, file.fp));
    EXPECT_EQ(5, i);
    EXPECT_EQ("\n9\n", file.rest());
    for (auto read : {std::function<int(FILE*)>([&](FILE* f) { return myfreadShort(&s, f); }),
                      std::function<int(FILE*)>([&](FILE* f) { return myfreadLongLong(&u, f); }),
                      std::function<int(FILE*)>([&](FILE* f) { return myfreadBool(&b, f); })}) {
      TempText again(text);
      EXPECT_EQ(0, read(again.fp));
    }
    EXPECT_EQ(5, s);
    EXPECT_EQ(5u, u);
    EXPECT_TRUE(b);
  }
  // A sign belongs to its digits; values may stand on the same line.
  TempText file("+12 -0 7\t8");
  int32_t i = 0;
  for (int expected : {12, 0, 7, 8}) {
    EXPECT_EQ(1, myfreadInt(&i, file.fp));
    EXPECT_EQ(expected, i);
  }
}

// Every read that fails, by mismatch, range or end of file, keeps the value.
TEST(TextRead, FailedScanLeavesTheValueUnchanged) {
  struct Case {
    const char* text;
    int result;  // 0 no match, -1 end of file
  };
  // A lone sign shows the difference between the results: in "-\n" a character follows that is no
  // digit, so it is a mismatch (0), while after "+" the input ends (-1).
  const Case cases[] = {{"x1\n", 0}, {"", -1}, {"  \n\t", -1}, {"-\n", 0}, {"+", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto expectResult = [&](int r) {
      if (c.result < 0) {
        EXPECT_GT(0, r);
      } else {
        EXPECT_EQ(c.result, r);
      }
    };
    {
      TempText f(c.text);
      int32_t v = 5;
      expectResult(myfreadInt(&v, f.fp));
      EXPECT_EQ(5, v);
    }
    {
      TempText f(c.text);
      int16_t v = 5;
      expectResult(myfreadShort(&v, f.fp));
      EXPECT_EQ(5, v);
    }
    {
      TempText f(c.text);
      kavra_ulong v = 5;
      expectResult(myfreadLong(&v, f.fp));
      EXPECT_EQ(5u, v);
    }
    {
      TempText f(c.text);
      uint64_t v = 5;
      expectResult(myfreadLongLong(&v, f.fp));
      EXPECT_EQ(5u, v);
    }
    {
      TempText f(c.text);
      // Starting from true makes a store of false by a failed read visible.
      bool v = true;
      expectResult(myfreadBool(&v, f.fp));
      EXPECT_TRUE(v);
    }
  }
  // Token reads fail only at the end of the input.
  TempText f(" \n");
  float fv = 5;
  double dv = 5;
  unsigned char cv = 'q';
  unsigned char bytes[2] = {1, 2};
  // The first read uses up the blanks and the other three start at the end of the file; each must
  // fail and leave its value alone.
  EXPECT_GT(0, myfreadFloat(&fv, f.fp));
  EXPECT_GT(0, myfreadDouble(&dv, f.fp));
  EXPECT_GT(0, myfreadChar(&cv, f.fp));
  EXPECT_GT(0, myfreadBytes(bytes, 2, f.fp));
  EXPECT_EQ(5.0f, fv);
  EXPECT_EQ(5.0, dv);
  EXPECT_EQ('q', cv);
  EXPECT_EQ(1, bytes[0]);
  EXPECT_EQ(2, bytes[1]);
}

// Numbers beyond the width of the value do not match, instead of wrapping.
TEST(TextRead, OutOfRangeNumbersDoNotMatch) {
  struct Case {
    const char* text;
    std::function<int(FILE*)> read;
  };
  // Most cases are one step outside the type: 2^31, -2^31 - 1, 2^15, 2^32 and 2^64. The long run
  // of nines overflows 64 bits too, and -1 must not wrap to 4294967295 when read as unsigned.
  const Case cases[] = {
      {"2147483648", [](FILE* f) { int32_t v = 5; int r = myfreadInt(&v, f); EXPECT_EQ(5, v); return r; }},
      {"-2147483649", [](FILE* f) { int32_t v = 5; int r = myfreadInt(&v, f); EXPECT_EQ(5, v); return r; }},
      {"99999999999999999999999", [](FILE* f) { int32_t v = 5; int r = myfreadInt(&v, f); EXPECT_EQ(5, v); return r; }},
      {"32768", [](FILE* f) { int16_t v = 5; int r = myfreadShort(&v, f); EXPECT_EQ(5, v); return r; }},
      {"4294967296", [](FILE* f) { kavra_ulong v = 5; int r = myfreadLong(&v, f); EXPECT_EQ(5u, v); return r; }},
      {"-1", [](FILE* f) { kavra_ulong v = 5; int r = myfreadLong(&v, f); EXPECT_EQ(5u, v); return r; }},
      {"18446744073709551616", [](FILE* f) { uint64_t v = 5; int r = myfreadLongLong(&v, f); EXPECT_EQ(5u, v); return r; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempText file(c.text);
    EXPECT_EQ(0, c.read(file.fp));
  }
  // The extremes themselves are read.
  TempText file("-2147483648 -32768 0000000000000000000000042");
  int32_t i = 0;
  int16_t s = 0;
  EXPECT_EQ(1, myfreadInt(&i, file.fp));
  EXPECT_EQ(INT32_MIN, i);
  EXPECT_EQ(1, myfreadShort(&s, file.fp));
  EXPECT_EQ(INT16_MIN, s);
  EXPECT_EQ(1, myfreadInt(&i, file.fp));
  EXPECT_EQ(42, i);
}

TEST(TextRead, BoolIsTrueOnlyForOne) {
  TempText file("1 2 0 -1");
  const bool expected[] = {true, false, false, false};
  for (bool e : expected) {
    // Starting from the opposite value proves that each read stores something, also for 2 and -1,
    // which match as integers but give false.
    bool v = !e;
    EXPECT_EQ(1, myfreadBool(&v, file.fp));
    EXPECT_EQ(e, v);
  }
}

TEST(TextRead, FloatsTakeTheNumericPrefixOfOneToken) {
  // A token runs to the next white space and is used up whole, so after 1.5xyz the next read sees
  // abc, not xyz; the integer reads leave such a tail in place.
  TempText file("0.100000 1.5xyz abc -0.000000 2.500000");
  float f = 9;
  EXPECT_EQ(1, myfreadFloat(&f, file.fp));
  EXPECT_EQ(0.1f, f);
  EXPECT_EQ(1, myfreadFloat(&f, file.fp));
  EXPECT_EQ(1.5f, f);
  EXPECT_EQ(1, myfreadFloat(&f, file.fp));  // a token without a number is 0
  EXPECT_EQ(0.0f, f);
  EXPECT_EQ(1, myfreadFloat(&f, file.fp));
  EXPECT_EQ(0.0f, f);
  double d = 9;
  EXPECT_EQ(1, myfreadDouble(&d, file.fp));
  EXPECT_EQ(2.5, d);
}

// The token is converted as a double and the double stored as float: a
// decimal just above the midpoint of two floats, which the double rounds
// onto that midpoint, then goes to the even float.
TEST(TextRead, FloatIsTheDoubleValueRounded) {
  // The midpoint 1 + 2^-24 is 1.000000059604644775..., and this decimal lies about 2.5e-17 above
  // it, less than half a double step. Converting straight to float would round up to 1 + 2^-23;
  // through the double it is a tie and gives 1.0.
  TempText file("1.0000000596046448");
  float f = 9;
  EXPECT_EQ(1, myfreadFloat(&f, file.fp));
  EXPECT_EQ(1.0f, f);
}

TEST(TextRead, TokensAreBounded) {
  // A token of 150 digits: the first read takes 103 of them, the next the
  // remaining 47.
  const std::string digits = std::string(102, '0') + "1" + std::string(46, '0') + "7";
  TempText file(digits);
  double d = 0;
  EXPECT_EQ(1, myfreadDouble(&d, file.fp));
  EXPECT_EQ(1.0, d);
  EXPECT_EQ(1, myfreadDouble(&d, file.fp));
  EXPECT_EQ(7.0, d);

  TempText chars("abcdefghijklmnop");
  unsigned char c = 0;
  EXPECT_EQ(1, myfreadChar(&c, chars.fp));
  EXPECT_EQ('a', c);
  // One character is stored, but up to 11 of the token are used up: a to k are gone and l is next.
  EXPECT_EQ("lmnop", chars.rest());
}

TEST(TextRead, BlankCharIsSkippedAsWhiteSpace) {
  TempText file;
  unsigned char blank = ' ', x = 'x';
  // Each write adds a line end, so the file holds " \n" and then "x\n". The read passes over the
  // blank and its line end, so a blank character does not survive a round trip and the value after
  // it is taken instead.
  myfwriteChar(&blank, file.fp);
  myfwriteChar(&x, file.fp);
  rewind(file.fp);
  unsigned char c = 0;
  EXPECT_EQ(1, myfreadChar(&c, file.fp));
  EXPECT_EQ('x', c);
}

TEST(TextRead, BytesDecodeHexPairs) {
  struct Case {
    const char* text;
    int len;
    int result;
    std::vector<unsigned char> bytes;  // after the read (buffer starts 0x11...)
    const char* rest;
  };
  // Two digits make one byte, so len 2 reads at most four characters. A token that is not hex is
  // used up too, which is why nothing is left after 0g or zz00.
  const Case cases[] = {
      {"0aff\n", 2, 1, {0x0a, 0xff, 0x11}, "\n"},
      {"0AfF", 2, 1, {0x0a, 0xff, 0x11}, ""},
      {"0aff12", 2, 1, {0x0a, 0xff, 0x11}, "12"},   // bounded to 2 * len digits
      {"0a", 3, 1, {0x0a, 0x00, 0x00}, ""},         // short: the rest is 0
      {"0a7", 3, 1, {0x0a, 0x70, 0x00}, ""},        // an odd digit is a high half
      {"0g", 2, 0, {0x11, 0x11, 0x11}, ""},         // not hex: unchanged
      {"zz00", 2, 0, {0x11, 0x11, 0x11}, ""},
      {"", 2, -1, {0x11, 0x11, 0x11}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempText file(c.text);
    // One byte more than len 2 needs, so a write past the end shows up as a lost 0x11.
    unsigned char buf[3] = {0x11, 0x11, 0x11};
    const int r = myfreadBytes(buf, c.len, file.fp);
    if (c.result < 0) {
      EXPECT_GT(0, r);
    } else {
      EXPECT_EQ(c.result, r);
    }
    EXPECT_EQ(c.bytes, std::vector<unsigned char>(buf, buf + 3));
    EXPECT_EQ(c.rest, file.rest());
  }
}

TEST(TextRead, BytesRoundTrip) {
  unsigned char all[256];
  for (int i = 0; i < 256; i++) all[i] = static_cast<unsigned char>(i);
  TempText file;
  // 256 bytes give 512 digits and a line end, 513 in all; the read below reports 1 for success,
  // not a byte count.
  EXPECT_EQ(513, myfwriteBytes(all, 256, file.fp));
  rewind(file.fp);
  unsigned char back[256] = {};
  EXPECT_EQ(1, myfreadBytes(back, 256, file.fp));
  EXPECT_EQ(0, memcmp(all, back, sizeof all));
}

// A buffer of len + 1 characters guarded by sentinels on both sides.
struct StringCase {
  const char* text;
  int len;
  // Characters stored, without the terminator; 0 stands for an empty string as well as for no
  // string, and stored tells them apart.
  int result;
  const char* stored;  // nullptr: nothing stored
  const char* rest;
};

TEST(TextRead, StringsStayInsideTheBuffer) {
  // After len characters one more is taken without being stored. With "abcde" that is the closing
  // quote; with "abcdefg" it is f, so g and the quote remain; with len 0 it is x.
  const StringCase cases[] = {
      {"\"abc\"\n", 5, 3, "abc", "\n"},
      {"\"abcde\"\n", 5, 5, "abcde", "\n"},       // exactly len: quote dropped
      {"\"abcdefg\"\n", 5, 5, "abcde", "g\"\n"},  // one more character dropped
      {"  \t\"\"x", 5, 0, "", "x"},
      {"\"ab", 5, 2, "ab", ""},                   // file ends inside
      {"no quote here", 5, 0, nullptr, ""},
      {"", 5, 0, nullptr, ""},
      {"\"a b\tc\"", 5, 5, "a b\tc", ""},
      {"\"x\"", 0, 0, "", "\""},                    // len 0 stores only the terminator
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.text);
    char guard[16];
    memset(guard, '#', sizeof guard);
    // Four sentinels lie before the buffer. With len 5 the read may use guard[4] to guard[9], and
    // guard[10] to guard[15] must stay '#'.
    char* buf = guard + 4;
    TempText file(c.text);
    EXPECT_EQ(c.result, myfreadString(buf, c.len, file.fp));
    if (c.stored == nullptr) {
      // Without an opening quote not even a terminator may be written.
      EXPECT_EQ(std::string(16, '#'), std::string(guard, 16));
    } else {
      EXPECT_STREQ(c.stored, buf);
    }
    for (int i = 0; i < 4; i++) EXPECT_EQ('#', guard[i]);
    for (int i = 4 + c.len + 1; i < 16; i++) EXPECT_EQ('#', guard[i]) << i;
    EXPECT_EQ(c.rest, file.rest());
  }
}

TEST(TextRead, StringsRoundTripAmongOtherValues) {
  TempText file;
  // 10 characters, of which 2 are quotes, so 8 are written and read back.
  char name[41] = "jozz \"one\"";
  int32_t before = 3, after = 4;
  myfwriteInt(&before, file.fp);
  EXPECT_EQ(8, myfwriteString(name, 40, file.fp));
  myfwriteInt(&after, file.fp);
  EXPECT_EQ("3\n\"jozz one\"\n4\n", file.text());
  rewind(file.fp);
  char back[41];
  int32_t v = 0;
  EXPECT_EQ(1, myfreadInt(&v, file.fp));
  EXPECT_EQ(8, myfreadString(back, 40, file.fp));
  EXPECT_STREQ("jozz one", back);
  // The string read stops after the closing quote; the line end it leaves is skipped as white
  // space by this read.
  EXPECT_EQ(1, myfreadInt(&v, file.fp));
  EXPECT_EQ(4, v);
}

}  // namespace
