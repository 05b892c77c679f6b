// A temporary file for text round trips in the edition-5.0 tests: fill it
// with text to read, or write to it and take the text back.
#ifndef KAVRA_WORLD_VARIANTS_TESTS_COMMON_TEMP_TEXT_H_
#define KAVRA_WORLD_VARIANTS_TESTS_COMMON_TEMP_TEXT_H_

#include <stdio.h>

#include <string>

class TempText {
 public:
  TempText() : fp(tmpfile()) {}
  // A file holding `text`, positioned at its start.
  explicit TempText(const std::string& text) : fp(tmpfile()) {
    fwrite(text.data(), 1, text.size(), fp);
    rewind(fp);
  }
  ~TempText() { fclose(fp); }
  TempText(const TempText&) = delete;
  TempText& operator=(const TempText&) = delete;

  // The whole content; the position is kept.
  std::string text() {
    fflush(fp);
    const long pos = ftell(fp);
    rewind(fp);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
    fseek(fp, pos, SEEK_SET);
    return s;
  }

  // What is left to read from the current position.
  std::string rest() {
    std::string s;
    int c;
    while ((c = getc(fp)) != EOF) s.push_back(static_cast<char>(c));
    return s;
  }

  FILE* fp;
};

#endif  // KAVRA_WORLD_VARIANTS_TESTS_COMMON_TEMP_TEXT_H_
