// NamedString: a holder of one text, such as a font's file name in the font
// registry. NULL texts count as empty.
#ifndef KAVRA_GUI_NAMED_STRING_H_
#define KAVRA_GUI_NAMED_STRING_H_

#include <string>

class NamedString {
 public:
  explicit NamedString(const char* text = nullptr) { set(text); }
  explicit NamedString(const std::string& text) : text_(text) {}

  void set(const char* text) { text_ = text != nullptr ? text : ""; }
  const std::string& getString() const { return text_; }
  const char* c_str() const { return text_.c_str(); }

 private:
  std::string text_;
};

#endif  // KAVRA_GUI_NAMED_STRING_H_
