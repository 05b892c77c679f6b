/*
 * Checks how attribute text becomes tuples, numbers, booleans and strings, and how child elements
 * are found by name. The table-driven tests wrap each text in an element and compare what the
 * reader returns with the wanted value. Numbers go through the parse functions and through the
 * attribute readers, which have to agree. Absent and unreadable input are kept apart: the first
 * yields the caller's default, the second zero or false.
 */
#include "gui/xml_attributes.h"

#include <float.h>
#include <limits.h>
#include <math.h>

#include <string>

#include "gtest/gtest.h"
#include "tinyxml.h"

namespace {

// Parses one element from text; the document keeps it alive.
class Element {
 public:
  // The document owns the parsed nodes, so pointers from get() end with this object; keep the
  // Element in a named variable while they are in use. The check is an EXPECT, so a broken text is
  // reported and the test goes on.
  explicit Element(const std::string& xml) {
    doc_.Parse(xml.c_str());
    EXPECT_FALSE(doc_.Error()) << xml;
  }
  const TiXmlElement* get() const { return doc_.FirstChildElement(); }

 private:
  TiXmlDocument doc_;
};

// The first letter, in either case, picks the component: x, r, s the first, y, g, t the second, z,
// b, u the third, w, a, v the fourth. So width='7' turns {1, 2, 3, 4} into {1, 2, 3, 7}, and a
// pair ignores it. Other first characters, such as the underscore of _x, change nothing, while
// text that is no number stores 0.
TEST(XmlAttributesTest, TuplesFollowTheFirstLetterRule) {
  struct Case {
    const char* xml;
    Float4 start;
    Float4 want4;  // read into a four-tuple
    Float2 want2;  // the same element read into a pair starting at (start.x, start.y)
  } cases[] = {
      {"<E x='0.5' Y='3'/>", {1, 1, 1, 1}, {0.5f, 3, 1, 1}, {0.5f, 3}},
      {"<E r='255' g='0' b='0'/>", {1, 1, 1, 1}, {255, 0, 0, 1}, {255, 0}},
      {"<E width='7'/>", {1, 2, 3, 4}, {1, 2, 3, 7}, {1, 2}},
      {"<E xStart='9' yEnd='8'/>", {0, 0, 0, 0}, {9, 8, 0, 0}, {9, 8}},
      {"<E S='1' T='2' U='3' V='4'/>", {0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2}},
      {"<E z='5' a='6'/>", {0, 0, 0, 0}, {0, 0, 5, 6}, {0, 0}},
      {"<E x='1' x2='2'/>", {0, 0, 0, 0}, {2, 0, 0, 0}, {2, 0}},  // the later one wins
      {"<E q='1' h='2' _x='3'/>", {7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7}},
      {"<E x='abc' y=''/>", {7, 7, 7, 7}, {0, 0, 7, 7}, {0, 0}},
  };
  for (const Case& c : cases) {
    Element e(c.xml);
    Float4 got4 = c.start;
    readTupleAttributes(e.get(), got4);
    EXPECT_EQ(got4, c.want4) << c.xml;
    Float2 got2(c.start.x, c.start.y);
    readTupleAttributes(e.get(), got2);
    EXPECT_EQ(got2, c.want2) << c.xml;
  }
}

// Integer tuples drop the fraction, so 4.5 is read as 4. The comparisons use the returned tuple,
// and a null element returns the starting values unchanged.
TEST(XmlAttributesTest, TupleReadersOfEveryTypeAndArity) {
  Element e("<E x='1.5' y='2.5' z='3.5' w='4.5'/>");
  Int2 i2(9, 9);
  Int3 i3(9, 9, 9);
  Int4 i4(9, 9, 9, 9);
  EXPECT_EQ(readTupleAttributes(e.get(), i2), Int2(1, 2));
  EXPECT_EQ(readTupleAttributes(e.get(), i3), Int3(1, 2, 3));
  EXPECT_EQ(readTupleAttributes(e.get(), i4), Int4(1, 2, 3, 4));
  Float3 f3;
  EXPECT_EQ(readTupleAttributes(e.get(), f3), Float3(1.5f, 2.5f, 3.5f));
  Double2 d2;
  Double3 d3;
  Double4 d4;
  EXPECT_EQ(readTupleAttributes(e.get(), d2), Double2(1.5, 2.5));
  EXPECT_EQ(readTupleAttributes(e.get(), d3), Double3(1.5, 2.5, 3.5));
  EXPECT_EQ(readTupleAttributes(e.get(), d4), Double4(1.5, 2.5, 3.5, 4.5));
  Float2 untouched(3, 4);
  EXPECT_EQ(readTupleAttributes(nullptr, untouched), Float2(3, 4));
}

// Reading skips leading blanks, takes one sign and stops at the first character that is no digit:
// "3.9" gives 3 and "0x1F" gives 0. Values outside the int range clamp to its nearer end instead
// of wrapping.
TEST(XmlAttributesTest, IntegersFromLeadingDigits) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"12", 12},          {"12abc", 12},   {"abc", 0},          {"", 0},
      {"-7", -7},          {"+7", 7},       {"  42", 42},        {"3.9", 3},
      {"0x1F", 0},         {"-", 0},        {"2147483647", INT_MAX},
      {"99999999999", INT_MAX},             {"-2147483648", INT_MIN},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseIntText(c.text), c.want) << c.text;
    // No row wants 555, so a reader that wrongly fell back to the default for text like "abc"
    // would fail here.
    Element e(std::string("<E v='") + c.text + "'/>");
    EXPECT_EQ(readIntAttribute(e.get(), "v", 555), c.want) << c.text;
  }
}

// The longest decimal prefix counts, so "1e" is 1 and "12.5px" is 12.5; nan, inf and hexadecimal
// are not accepted. Overflow saturates per type: 1e100 fits a double but becomes FLT_MAX as a
// float, and 0.05e400, which is 5e398, exceeds both.
TEST(XmlAttributesTest, DecimalNumbersAreFiniteAndSaturate) {
  struct Case {
    const char* text;
    double wantDouble;
    float wantFloat;
  } cases[] = {
      {"0.5", 0.5, 0.5f},
      {"-2.25e2", -225, -225},
      {".5", 0.5, 0.5f},
      {"7.", 7, 7},
      {"12.5px", 12.5, 12.5f},
      {"1e3x", 1000, 1000},
      {"1e", 1, 1},
      {"abc", 0, 0},
      {".", 0, 0},
      {"nan", 0, 0},
      {"inf", 0, 0},
      {"-inf", 0, 0},
      {"0x10", 0, 0},
      {"1e999", DBL_MAX, FLT_MAX},
      {"-1e999", -DBL_MAX, -FLT_MAX},
      {"0.05e400", DBL_MAX, FLT_MAX},
      {"1e100", 1e100, FLT_MAX},
      {"-1e100", -1e100, -FLT_MAX},
      {"1e-999", 0, 0},
      {"1e99999999999999999999", DBL_MAX, FLT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseDoubleText(c.text), c.wantDouble) << c.text;
    EXPECT_EQ(parseFloatText(c.text), c.wantFloat) << c.text;
    Element e(std::string("<E v='") + c.text + "'/>");
    EXPECT_EQ(readDoubleAttribute(e.get(), "v", 555), c.wantDouble) << c.text;
    EXPECT_EQ(readFloatAttribute(e.get(), "v", 555), c.wantFloat) << c.text;
  }
}

TEST(XmlAttributesTest, MissingAttributesKeepTheDefault) {
  Element e("<E other='1'/>");
  EXPECT_EQ(readIntAttribute(e.get(), "v", 555), 555);
  EXPECT_EQ(readFloatAttribute(e.get(), "v", 5.5f), 5.5f);
  EXPECT_EQ(readDoubleAttribute(e.get(), "v", 6.5), 6.5);
  EXPECT_TRUE(readBoolAttribute(e.get(), "v", true));
  EXPECT_EQ(readIntAttribute(nullptr, "v", 1), 1);
  EXPECT_EQ(readIntAttribute(e.get(), nullptr, 2), 2);
  EXPECT_FALSE(readBoolAttribute(nullptr, "v", false));
  // Text has no default argument, so null is what marks a missing attribute.
  EXPECT_EQ(readTextAttribute(e.get(), "v"), nullptr);
  EXPECT_STREQ(readTextAttribute(e.get(), "other"), "1");
}

TEST(XmlAttributesTest, BooleansAreTrueOnlyForTrue) {
  struct Case {
    const char* text;
    bool want;
  } cases[] = {{"true", true}, {"TRUE", false}, {"True", false}, {"1", false}, {"", false}, {"true ", false}};
  for (const Case& c : cases) {
    Element e(std::string("<E v='") + c.text + "'/>");
    // The default is the opposite of the wanted value, so a reader that returned it for "1" or
    // "TRUE" would be caught.
    EXPECT_EQ(readBoolAttribute(e.get(), "v", !c.want), c.want) << c.text;
  }
}

// Names match by case, and the first of several equal children wins, which the value 1 of "a"
// proves.
TEST(XmlAttributesTest, ChildLookUpAndNameTest) {
  Element e("<Panel><Text a='1'/><Position/><Text a='2'/></Panel>");
  const TiXmlElement* text = findChildElement(e.get(), "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(readIntAttribute(text, "a", 0), 1);
  EXPECT_EQ(findChildElement(e.get(), "text"), nullptr);
  EXPECT_EQ(findChildElement(e.get(), "Missing"), nullptr);
  EXPECT_EQ(findChildElement(nullptr, "Text"), nullptr);
  EXPECT_TRUE(isElementNamed(e.get(), "Panel"));
  EXPECT_FALSE(isElementNamed(e.get(), "panel"));
  EXPECT_FALSE(isElementNamed(nullptr, "Panel"));
}

}  // namespace
