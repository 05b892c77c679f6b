#include "gui/xml_object.h"

#include <fstream>

#include "gui/logger.h"
#include "gui/media_paths.h"
#include "tinyxml.h"

int XmlFileNesting::depth_ = 0;

XmlFileNesting::XmlFileNesting(const std::string& path) : entered_(depth_ < kMaxDepth) {
  if (entered_)
    ++depth_;
  else
    Logger::writeErrorLog("XML description files nested too deeply -> " + path);
}

XmlFileNesting::~XmlFileNesting() {
  if (entered_) --depth_;
}

bool IOXMLObject::loadFromFile(const std::string& path) {
  if (elementName_.empty()) return Logger::writeErrorLog("Cannot load XML settings -> NULL element name");
  std::string resolved = MediaPathManager::resolvePath(path);
  if (resolved.empty())
    return Logger::writeErrorLog("Couldn't locate the <" + elementName_ + "> XML file at \"" + path +
                                 "\" even with a look up");
  XmlFileNesting nesting(resolved);
  if (!nesting.enter()) return false;
  TiXmlDocument document(resolved.c_str());
  if (!document.LoadFile()) return Logger::writeErrorLog("Invalid XML file -> " + resolved);
  for (const TiXmlElement* e = document.FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
    if (e->ValueStr() == elementName_) return loadFromElement(e);
  return Logger::writeErrorLog("Need a <" + elementName_ + "> tag in the XML file");
}

bool IOXMLObject::exportToFile(const std::string& path) {
  std::ofstream out(path.c_str(), std::ios::out | std::ios::app | std::ios::binary);
  if (!out) return Logger::writeErrorLog("Cannot open XML export file -> " + path);
  bool result = exportToStream(out);
  out.close();
  return result && !out.fail();
}

bool IOXMLObject::isSuitable(const TiXmlElement* element) const {
  if (element == nullptr) return Logger::writeErrorLog("NULL <" + elementName_ + "> node");
  if (element->ValueStr() != elementName_)
    return Logger::writeErrorLog("Need a <" + elementName_ + "> tag in the XML Node");
  return true;
}
