// IOXMLObject: base of the objects that read themselves from an XML element
// of their own name and write themselves as XML text (textures, benchmark
// settings).
//
// loadFromFile resolves the path through MediaPathManager, parses it with
// TinyXML and hands the first top-level element of the object's name to
// loadFromElement. Every failure is one Logger::writeErrorLog line and a false
// result. Files that name further description files are followed within the
// bounds of XmlFileNesting, so a file naming itself, or files naming many
// others, fail instead of loading without end.
#ifndef KAVRA_GUI_XML_OBJECT_H_
#define KAVRA_GUI_XML_OBJECT_H_

#include <stddef.h>

#include <ostream>
#include <string>

class TiXmlDocument;
class TiXmlElement;

// Elements nested deeper than this are refused before parsing, so that no
// document can exhaust the stack of the recursive parser.
constexpr int kMaxXmlElementDepth = 200;
// Larger files are refused rather than read into memory.
constexpr size_t kMaxXmlFileSize = 16 << 20;

// The deepest element nesting of an XML text (comments, declarations, CDATA
// and quoted attribute values skipped); an unclosed tag counts as open.
int xmlElementDepth(const char* text, size_t size);

// Parses a whole file (line ends normalised as TinyXML's own file loading
// does) or text into `document`; false for a file that cannot be read or is
// larger than kMaxXmlFileSize, text nested too deeply or malformed XML.
bool loadXmlDocument(TiXmlDocument* document, const std::string& path);
bool parseXmlDocument(TiXmlDocument* document, const char* text, size_t size);

// Counts the description files being loaded inside one another, and the
// files and bytes read in one load (from the outermost file in), process-wide.
// Construct one around the load of a file; when enter() is false the file must
// not be loaded: it is nested too deeply, or the load has read its share of
// files or bytes, so that files naming several others each cannot multiply
// the work without end (the failure is already logged, once per load). A load
// that reached its share fails as a whole: its outermost file reports false.
class XmlFileNesting {
 public:
  static constexpr int kMaxDepth = 8;
  static constexpr int kMaxFilesPerLoad = 256;
  static constexpr size_t kMaxBytesPerLoad = 4 * kMaxXmlFileSize;

  explicit XmlFileNesting(const std::string& path);
  ~XmlFileNesting();
  XmlFileNesting(const XmlFileNesting&) = delete;
  XmlFileNesting& operator=(const XmlFileNesting&) = delete;

  bool enter() const { return entered_; }
  // True once the current load has been refused a file for its share.
  static bool loadLimitReached() { return limitReached_; }

 private:
  static int depth_;
  static int files_;
  static size_t bytes_;
  static bool limitReached_;
  bool entered_;
};

class IOXMLObject {
 public:
  explicit IOXMLObject(const std::string& elementName) : elementName_(elementName) {}
  virtual ~IOXMLObject() {}

  virtual bool loadFromElement(const TiXmlElement* element) = 0;
  virtual bool loadFromFile(const std::string& path);
  // Appends to `path` (as given, no look-up), creating it when absent.
  virtual bool exportToFile(const std::string& path);
  virtual bool exportToStream(std::ostream& out) = 0;

  // True for an element of the object's name; otherwise logs and gives false.
  bool isSuitable(const TiXmlElement* element) const;
  const std::string& getElementName() const { return elementName_; }

 protected:
  std::string elementName_;
};

#endif  // KAVRA_GUI_XML_OBJECT_H_
