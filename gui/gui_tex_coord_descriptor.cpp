/*
 * Turns a pixel rectangle from a layout element into clamped fractions of the skin, and a type
 * word into its number. The two reference sizes are static, so all descriptors divide by the same
 * pair. Set them before loading the elements that rely on them, because rectangles already stored
 * are not rescaled.
 */
#include "gui/gui_tex_coord_descriptor.h"

#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

int GUITexCoordDescriptor::textureWidth = 256;
int GUITexCoordDescriptor::textureHeight = 256;

namespace {

float unit(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
int referenceSize(int v) { return v < 8 ? 8 : v > 1024 ? 1024 : v; }

}  // namespace

GUITexCoordDescriptor::GUITexCoordDescriptor(int t) : texCoords(0, 0, 1, 1), type(t) {}

void GUITexCoordDescriptor::setTexCoords(float x1, float y1, float x2, float y2) {
  texCoords.set(unit(x1), unit(y1), unit(x2), unit(y2));
}

void GUITexCoordDescriptor::setType(const std::string& word) {
  static const struct {
    const char* word;
    int type;
  } kWords[] = {
      {"MATERIAL_SURFACE", MATERIAL_SURFACE}, {"CHECK_BOX_MARK", CHECK_BOX_MARK}, {"CHECK_RB_MARK", CHECK_RB_MARK},
      {"RADIO_BUTTON", RADIO_BUTTON},         {"SEPARATOR", SEPARATOR},           {"CHECK_BOX", CHECK_BOX},
      {"TEXT_AREA", TEXT_AREA},               {"BUTTON", BUTTON},                 {"SLIDER", SLIDER},
      {"PANEL", PANEL},                       {"LABEL", LABEL},
  };
  // An empty word leaves before the search, so the type held so far survives; a word that matches
  // nothing ends as UNDEFINED.
  if (word.empty()) {
    Logger::writeErrorLog("NULL GUITexCoordDescriptor type");
    return;
  }
  for (const auto& w : kWords) {
    if (word == w.word) {
      type = w.type;
      return;
    }
  }
  Logger::writeErrorLog("Unknow GUITexCoordDescriptor type -> " + word);
  type = UNDEFINED;
}

void GUITexCoordDescriptor::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "TexCoordsDesc")) return;
  float w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
  // With a reference width of 256, xStart 64 gives 0.25 and xEnd 300 gives about 1.17, clamped to
  // 1. The sizes are at least 8, so the division never meets a zero.
  setTexCoords(readIntAttribute(element, "xStart", 0) / w, readIntAttribute(element, "yStart", 0) / h,
               readIntAttribute(element, "xEnd", 0) / w, readIntAttribute(element, "yEnd", 0) / h);
  const char* word = readTextAttribute(element, "type");
  setType(std::string(word != nullptr ? word : ""));
}

void GUITexCoordDescriptor::setTextureWidth(int width) { textureWidth = referenceSize(width); }

void GUITexCoordDescriptor::setTextureHeight(int height) { textureHeight = referenceSize(height); }
