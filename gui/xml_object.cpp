/*
 * Loads an object's settings from an XML file and appends its export to one. loadFromFile resolves
 * the path, enters an XmlFileNesting guard, parses the file and passes the first top-level element
 * of the right name to loadFromElement. The guard counts in static fields, so files loaded from
 * inside loadFromElement count towards the same outer load. Text is measured for nesting depth
 * before TinyXML parses it.
 */
#include "gui/xml_object.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>

#include "gui/logger.h"
#include "gui/media_paths.h"
#include "tinyxml.h"

int XmlFileNesting::depth_ = 0;
int XmlFileNesting::files_ = 0;
size_t XmlFileNesting::bytes_ = 0;
bool XmlFileNesting::limitReached_ = false;

// Scans the tags in one pass without recursion or matching names. "<a><b/></a>" gives 2; an end
// tag with nothing open is ignored.
int xmlElementDepth(const char* text, size_t size) {
  const char* p = text;
  const char* end = text + size;
  auto startsWith = [&](const char* s) {
    size_t n = strlen(s);
    return static_cast<size_t>(end - p) >= n && memcmp(p, s, n) == 0;
  };
  // Moves p past `terminator`, or to the end.
  auto skipPast = [&](const char* terminator) {
    size_t n = strlen(terminator);
    while (p < end && !startsWith(terminator)) ++p;
    p = p < end ? p + n : end;
  };
  int depth = 0, deepest = 0;
  while (p < end) {
    if (*p != '<') {
      ++p;
      continue;
    }
    // Comments and CDATA are tested before the plain "<!" they also begin with; otherwise a '>'
    // inside them would end the skip.
    if (startsWith("<!--")) {
      skipPast("-->");
    } else if (startsWith("<![CDATA[")) {
      skipPast("]]>");
    } else if (startsWith("<?") || startsWith("<!")) {
      skipPast(">");
    } else if (startsWith("</")) {
      skipPast(">");
      if (depth > 0) --depth;
    } else {
      // A start tag: quoted values may hold '>' and "/>".
      ++p;
      char quote = 0, last = 0;
      while (p < end) {
        char c = *p++;
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
        last = c;
      }
      // `last` is the character just before the closing '>'. In <a b="/"> that is the quote, so
      // the tag counts as open.
      bool selfClosing = last == '/';
      if (++depth > deepest) deepest = depth;
      if (selfClosing) --depth;
    }
  }
  return deepest;
}

bool parseXmlDocument(TiXmlDocument* document, const char* text, size_t size) {
  // TinyXML descends into nested elements by recursion, so the depth is bounded before Parse runs.
  if (xmlElementDepth(text, size) > kMaxXmlElementDepth) return false;
  std::string normalised;
  normalised.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    // "\r\n" and a lone '\r' both become one '\n': "a\r\nb\rc" turns into "a\nb\nc".
    if (text[i] == '\r') {
      normalised += '\n';
      if (i + 1 < size && text[i + 1] == '\n') ++i;
    } else {
      normalised += text[i];
    }
  }
  document->Parse(normalised.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  return !document->Error();
}

bool loadXmlDocument(TiXmlDocument* document, const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::string text;
  char buffer[8192];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= kMaxXmlFileSize) text.append(buffer, n);
  // The loop stops once the text passes the limit, at most one buffer beyond it; a file of exactly
  // the limit is accepted. ferror must be asked before fclose.
  bool readAll = !ferror(f) && text.size() <= kMaxXmlFileSize;
  fclose(f);
  return readAll && parseXmlDocument(document, text.data(), text.size());
}

XmlFileNesting::XmlFileNesting(const std::string& path) : entered_(false) {
  if (depth_ == 0) {  // the outermost file: a new load
    files_ = 0;
    bytes_ = 0;
    limitReached_ = false;
  }
  if (depth_ >= kMaxDepth) {
    Logger::writeErrorLog("XML description files nested too deeply -> " + path);
    return;
  }
  // What reading the file will cost: its size, or the most a read takes.
  struct stat info;
  // A path that stat cannot size, or that is no regular file, is charged the full maximum.
  size_t size = kMaxXmlFileSize;
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) < size)
    size = static_cast<size_t>(info.st_size);
  // bytes_ never exceeds the load's limit, so the subtraction cannot wrap. Once the limit is hit,
  // later files of the load are refused without another log line.
  if (limitReached_ || files_ >= kMaxFilesPerLoad || size > kMaxBytesPerLoad - bytes_) {
    if (!limitReached_)
      Logger::writeErrorLog("XML description files of one load exceed " + std::to_string(kMaxFilesPerLoad) +
                            " files or " + std::to_string(kMaxBytesPerLoad >> 20) + " MB -> " + path);
    limitReached_ = true;
    return;
  }
  ++files_;
  bytes_ += size;
  ++depth_;
  entered_ = true;
}

XmlFileNesting::~XmlFileNesting() {
  // A refused file never raised depth_, so it must not lower it.
  if (entered_) --depth_;
}

bool IOXMLObject::loadFromFile(const std::string& path) {
  if (elementName_.empty()) return Logger::writeErrorLog("Cannot load XML settings -> NULL element name");
  std::string resolved = MediaPathManager::resolvePath(path);
  if (resolved.empty())
    return Logger::writeErrorLog("Couldn't locate the <" + elementName_ + "> XML file at \"" + path +
                                 "\" even with a look up");
  // Lives until the function returns, so depth_ still counts this file while loadFromElement runs.
  XmlFileNesting nesting(resolved);
  if (!nesting.enter()) return false;
  TiXmlDocument document;
  if (!loadXmlDocument(&document, resolved)) return Logger::writeErrorLog("Invalid XML file -> " + resolved);
  // The limit is asked after loadFromElement, so a nested file refused for it fails each enclosing
  // load too, even if the element's reader ignored that result.
  for (const TiXmlElement* e = document.FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
    if (e->ValueStr() == elementName_) return loadFromElement(e) && !XmlFileNesting::loadLimitReached();
  return Logger::writeErrorLog("Need a <" + elementName_ + "> tag in the XML file");
}

bool IOXMLObject::exportToFile(const std::string& path) {
  // Append mode keeps what the file already holds, so repeated exports follow one another.
  std::ofstream out(path.c_str(), std::ios::out | std::ios::app | std::ios::binary);
  if (!out) return Logger::writeErrorLog("Cannot open XML export file -> " + path);
  bool result = exportToStream(out);
  // Closing flushes buffered output, so a failed write may show only now; the stream state is
  // tested afterwards.
  out.close();
  return result && !out.fail();
}

bool IOXMLObject::isSuitable(const TiXmlElement* element) const {
  if (element == nullptr) return Logger::writeErrorLog("NULL <" + elementName_ + "> node");
  if (element->ValueStr() != elementName_)
    return Logger::writeErrorLog("Need a <" + elementName_ + "> tag in the XML Node");
  return true;
}
