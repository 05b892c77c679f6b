// Attribute readers through which every toolkit class reads its XML.
//
// A missing element, name or attribute leaves the caller's value unchanged;
// text that is present but holds no number converts to 0. Numbers are read
// by their leading characters ("12abc" is 12): ints as decimal integers,
// saturated to the int range; floats and doubles as decimal numbers, where
// "nan" and "inf" hold no number and values beyond the type's range saturate
// to its largest finite value (so what reaches the widgets is always finite).
//
// Tuples are filled by the first letter of each attribute name, either case,
// in document order (a later attribute wins):
//   x r s -> first   y g t -> second   z b u -> third   w a v -> fourth
// Letters beyond the tuple's arity, and all others, are ignored.
#ifndef KAVRA_GUI_XML_ATTRIBUTES_H_
#define KAVRA_GUI_XML_ATTRIBUTES_H_

#include "gui/tuples.h"

class TiXmlElement;

// The number conversions of the readers, on a whole text.
int parseIntText(const char* text);
double parseDoubleText(const char* text);
float parseFloatText(const char* text);

Int2& readTupleAttributes(const TiXmlElement* element, Int2& tuple);
Int3& readTupleAttributes(const TiXmlElement* element, Int3& tuple);
Int4& readTupleAttributes(const TiXmlElement* element, Int4& tuple);
Float2& readTupleAttributes(const TiXmlElement* element, Float2& tuple);
Float3& readTupleAttributes(const TiXmlElement* element, Float3& tuple);
Float4& readTupleAttributes(const TiXmlElement* element, Float4& tuple);
Double2& readTupleAttributes(const TiXmlElement* element, Double2& tuple);
Double3& readTupleAttributes(const TiXmlElement* element, Double3& tuple);
Double4& readTupleAttributes(const TiXmlElement* element, Double4& tuple);

int readIntAttribute(const TiXmlElement* element, const char* name, int value);
float readFloatAttribute(const TiXmlElement* element, const char* name, float value);
double readDoubleAttribute(const TiXmlElement* element, const char* name, double value);
// True exactly for the text "true"; the default when the attribute is absent.
bool readBoolAttribute(const TiXmlElement* element, const char* name, bool value);
// The attribute's text, or NULL when the element or attribute is missing.
const char* readTextAttribute(const TiXmlElement* element, const char* name);

// The first child element of that exact name, or NULL.
const TiXmlElement* findChildElement(const TiXmlElement* element, const char* name);
bool isElementNamed(const TiXmlElement* element, const char* name);

#endif  // KAVRA_GUI_XML_ATTRIBUTES_H_
