// Records as text for the world's tests: what a writer puts in a file, and
// whether a reader accepts a given text.
#ifndef KAVRA_WORLD_TESTS_VALUE_TEXT_H_
#define KAVRA_WORLD_TESTS_VALUE_TEXT_H_

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "network/value_stream.h"
#include "world/variants/tests/common/temp_text.h"

// The text `write` writes; false in *ok when it reports a failed write.
inline std::string writtenText(const std::function<void(ValueWriter&)>& write, bool* ok = nullptr) {
  TempText file;
  ValueWriter out(file.fp);
  write(out);
  if (ok != nullptr) *ok = out.ok();
  return file.text();
}

// Whether `read` accepts `text`: its result, which must agree with the
// reader's flag.
inline bool readsText(const std::string& text, const std::function<bool(ValueReader&)>& read) {
  TempText file(text);
  ValueReader in(file.fp);
  const bool accepted = read(in);
  return accepted && in.ok();
}

inline std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

inline std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

#endif  // KAVRA_WORLD_TESTS_VALUE_TEXT_H_
