/*
 * Serves as the root of the widget tree: it holds the skin and its descriptors for the widgets
 * below and runs their layout passes. Requesting an update only sets a counter; settle spends it,
 * normally at the start of the next visible render, so children are drawn after their layout.
 */
#include "gui/gui_frame.h"

#include "gui/draw.h"
#include "gui/gui_font.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUIFrame::GUIFrame() : GUIPanel("GUI MAIN PANEL"), listener(nullptr), skinTexture(glenum::TEXTURE_2D), updateCount(0), stopWhenSettled(true), passesRun(0) {
  update = true;
}

// Fonts and the listener survive, as only the skin, its descriptors and the children are dropped.
void GUIFrame::clearChildren() {
  skinTexture.release();
  texCoords.clear();
  GUIPanel::clearChildren();
}

// A repeated request restarts the count instead of adding to it, and false cancels the pending
// passes.
void GUIFrame::markForUpdate(bool u) { updateCount = u ? countPanels() + 1 : 0; }

IntRect& GUIFrame::getBounds() {
  windowBounds.set(0, 0, truncPixel(dimensions.x), truncPixel(dimensions.y));
  return windowBounds;
}

void GUIFrame::putTexCoords(const GUITexCoordDescriptor& descriptor) {
  GUITexCoordDescriptor* held = findTexCoords(descriptor.getType());
  if (held != nullptr)
    held->setTexCoords(descriptor.getTexCoords());
  else
    texCoords.push_back(descriptor);
}

// The pointer leads into the vector, so it holds only until a new type is added or the children
// are cleared.
GUITexCoordDescriptor* GUIFrame::findTexCoords(int type) {
  for (GUITexCoordDescriptor& d : texCoords)
    if (d.getType() == type) return &d;
  return nullptr;
}

void GUIFrame::bindSkinTexture() {
  if (skinTexture.getID() != 0) drawBackend().bindTexture(skinTexture, 0);
}

void GUIFrame::unbindSkinTexture() {
  if (skinTexture.getID() != 0) drawBackend().unbindTexture(skinTexture);
}

void GUIFrame::settle() {
  if (updateCount == 0) return;
  passesRun = 0;
  if (stopWhenSettled) {
    stateBefore.clear();
    appendLayoutState(stateBefore);
  }
  while (updateCount > 0) {
    // The children are marked directly because the frame's own markForUpdate would refill
    // updateCount and the loop would not end.
    for (const std::unique_ptr<GUIRectangle>& child : children) child->markForUpdate(true);
    --updateCount;
    ++passesRun;
    // The last scheduled pass needs no comparison, as none is left to skip.
    if (updateCount == 0 || !stopWhenSettled) continue;
    stateAfter.clear();
    appendLayoutState(stateAfter);
    // With 4 passes scheduled and the second changing nothing, the loop ends with passesRun at 2.
    if (stateAfter == stateBefore) updateCount = 0;
    stateBefore.swap(stateAfter);
  }
}

void GUIFrame::render(float elapsed) {
  // A hidden frame keeps its pending passes for later.
  if (!visible) return;
  settle();
  for (const std::unique_ptr<GUIRectangle>& child : children) child->render(elapsed);
}

bool GUIFrame::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Panel")) return Logger::writeErrorLog("Need a Panel node in the xml file");
  bool haveDefaultFont = false;
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const std::string& name = child->ValueStr();
    if (name == "Font") {
      int index = FontsManager::addFont(child);
      // A font that fails to load does not use up the default's place.
      if (index >= 0 && !haveDefaultFont) {
        FontsManager::setDefaultFont(index);
        haveDefaultFont = true;
      }
    } else if (name == "Texture") {
      if (skinTexture.loadFromElement(child)) {
        GUITexCoordDescriptor::setTextureWidth(skinTexture.getWidth());
        GUITexCoordDescriptor::setTextureHeight(skinTexture.getHeight());
      }
    } else if (name == "TexCoordsDesc") {
      GUITexCoordDescriptor descriptor(UNDEFINED);
      descriptor.loadFromElement(child);
      putTexCoords(descriptor);
    }
  }
  // The base reads the same element last, once the fonts and skin are in place, wherever they
  // stand among the children.
  return GUIPanel::loadFromElement(element);
}
