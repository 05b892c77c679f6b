// Helpers shared by the network tests.
#ifndef KAVRA_NETWORK_TESTS_TEST_UTIL_H_
#define KAVRA_NETWORK_TESTS_TEST_UTIL_H_

#include <stdio.h>

#include <string>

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

#endif  // KAVRA_NETWORK_TESTS_TEST_UTIL_H_
