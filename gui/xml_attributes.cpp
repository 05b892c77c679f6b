/*
 * Turns the attributes of TinyXML elements into numbers, flags, text and tuples. A scalar reader
 * fetches its text through readTextAttribute and hands it to a parse function, or returns the
 * caller's value when there is no text. The tuple readers instead walk the element's attributes
 * and convert through parseAs, so both paths share the same number rules. No state is kept between
 * calls.
 */
#include "gui/xml_attributes.h"

#include <ctype.h>
#include <float.h>
#include <limits.h>
#include <string.h>

#include <charconv>
#include <string>

#include "tinyxml.h"

namespace {

const char* skipSpace(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Field index 0..3 selected by an attribute name's first letter, or -1.
int fieldOf(const char* name) {
  // Only the first letter counts: "red" and "x" both select field 0, and "width" selects field 3,
  // which fillFields drops for tuples of two or three. The cast keeps tolower from receiving a
  // negative char, which is outside its domain.
  switch (tolower(static_cast<unsigned char>(name[0]))) {
    case 'x': case 'r': case 's': return 0;
    case 'y': case 'g': case 't': return 1;
    case 'z': case 'b': case 'u': return 2;
    case 'w': case 'a': case 'v': return 3;
    default: return -1;
  }
}

template <typename T>
T parseAs(const char* text);
template <>
int parseAs<int>(const char* text) { return parseIntText(text); }
template <>
float parseAs<float>(const char* text) { return parseFloatText(text); }
template <>
double parseAs<double>(const char* text) { return parseDoubleText(text); }

// Visits the attributes in document order and stores each one whose first
// letter selects one of the `arity` fields.
template <typename T>
void fillFields(const TiXmlElement* element, T* fields, int arity) {
  if (element == nullptr) return;
  for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* name = a->Name();
    const char* value = a->Value();
    if (name == nullptr || value == nullptr || name[0] == '\0') continue;
    int field = fieldOf(name);
    if (field >= 0 && field < arity) fields[field] = parseAs<T>(value);
  }
}

}  // namespace

int parseIntText(const char* text) {
  if (text == nullptr) return 0;
  const char* s = skipSpace(text);
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long long v = 0;
  for (; isDigit(*s); ++s) {
    v = v * 10 + (*s - '0');
    // Holding v at INT_MAX + 1, the size of INT_MIN, stops long digit runs from overflowing and
    // still reads "-2147483648" exactly. "99999999999" is held at 2147483648 here and lowered to
    // 2147483647 below.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double parseDoubleText(const char* text) {
  if (text == nullptr) return 0;
  const char* start = skipSpace(text);
  const char* s = start;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  // The longest prefix of the form digits [. digits] [e [sign] digits].
  // `magnitude` counts the digits from the first significant one to the
  // point (negative when it lies after the point), for out-of-range values.
  const char* mantissa = s;
  int intDigits = 0, fracDigits = 0;
  long magnitude = 0;
  bool significant = false;
  for (; isDigit(*s); ++s, ++intDigits) {
    if (significant) ++magnitude;
    else if (*s != '0') significant = true, magnitude = 1;
  }
  if (*s == '.') {
    const char* f = s + 1;
    for (; isDigit(*f); ++f, ++fracDigits) {
      // The first non-zero digit after the point sets the magnitude to minus the number of zeros
      // before it: "0.002" gives -2 and "0.5" gives 0, while "123.4" already has 3 from the loop
      // above.
      if (!significant && *f != '0') significant = true, magnitude = -fracDigits;
    }
    if (intDigits + fracDigits > 0) s = f;
  }
  // Without a digit on either side of the point, as in "nan", "-" or ".", there is no number.
  if (intDigits + fracDigits == 0) return 0;
  long exponent = 0;
  if (*s == 'e' || *s == 'E') {
    const char* e = s + 1;
    bool negExp = *e == '-';
    if (*e == '-' || *e == '+') ++e;
    if (isDigit(*e)) {
      // Once the exponent reaches 100000, further digits are consumed but not added, so it cannot
      // overflow.
      for (; isDigit(*e); ++e) exponent = exponent < 100000 ? exponent * 10 + (*e - '0') : exponent;
      if (negExp) exponent = -exponent;
      s = e;
    }
  }
  double v = 0;
  // from_chars accepts no leading '+', so the range starts after the sign, which is applied on
  // return.
  std::from_chars_result r = std::from_chars(mantissa, s, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double range: saturate large values, flush tiny ones to 0.
    bool large = significant && magnitude + exponent > 0;
    // "1e400" has 1 + 400 = 401 and becomes DBL_MAX; "0.002e-400" has -2 - 400 = -402 and becomes
    // 0.
    v = large ? DBL_MAX : 0.0;
  } else if (r.ec != std::errc()) {
    v = 0;
  }
  return negative ? -v : v;
}

// Clamps before narrowing, because converting a double beyond the float range is undefined: "1e39"
// gives FLT_MAX.
float parseFloatText(const char* text) {
  double v = parseDoubleText(text);
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

// fillFields indexes from x, so the tuple members must stay declared in the order x, y, z, w,
// matching fieldOf, and the arity must not exceed their number.
#define KAVRA_TUPLE_READER(Type, arity)                                          \
  Type& readTupleAttributes(const TiXmlElement* element, Type& tuple) {          \
    fillFields(element, &tuple.x, arity);                                        \
    return tuple;                                                                \
  }
KAVRA_TUPLE_READER(Int2, 2)
KAVRA_TUPLE_READER(Int3, 3)
KAVRA_TUPLE_READER(Int4, 4)
KAVRA_TUPLE_READER(Float2, 2)
KAVRA_TUPLE_READER(Float3, 3)
KAVRA_TUPLE_READER(Float4, 4)
KAVRA_TUPLE_READER(Double2, 2)
KAVRA_TUPLE_READER(Double3, 3)
KAVRA_TUPLE_READER(Double4, 4)
#undef KAVRA_TUPLE_READER

const char* readTextAttribute(const TiXmlElement* element, const char* name) {
  if (element == nullptr || name == nullptr) return nullptr;
  return element->Attribute(name);
}

int readIntAttribute(const TiXmlElement* element, const char* name, int value) {
  const char* text = readTextAttribute(element, name);
  return text != nullptr ? parseIntText(text) : value;
}

float readFloatAttribute(const TiXmlElement* element, const char* name, float value) {
  const char* text = readTextAttribute(element, name);
  return text != nullptr ? parseFloatText(text) : value;
}

double readDoubleAttribute(const TiXmlElement* element, const char* name, double value) {
  const char* text = readTextAttribute(element, name);
  return text != nullptr ? parseDoubleText(text) : value;
}

// Text that is present but not exactly "true", such as "TRUE" or "1", gives false even when the
// default is true.
bool readBoolAttribute(const TiXmlElement* element, const char* name, bool value) {
  const char* text = readTextAttribute(element, name);
  return text != nullptr ? strcmp(text, "true") == 0 : value;
}

const TiXmlElement* findChildElement(const TiXmlElement* element, const char* name) {
  if (element == nullptr || name == nullptr) return nullptr;
  // Looks at direct children only, and the name comparison is case-sensitive.
  for (const TiXmlElement* c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
    if (c->ValueStr() == name) return c;
  return nullptr;
}

bool isElementNamed(const TiXmlElement* element, const char* name) {
  return element != nullptr && name != nullptr && element->ValueStr() == name;
}
