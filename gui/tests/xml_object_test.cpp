/*
 * Exercises the loading and exporting that IOXMLObject gives its subclasses, using a small object
 * with one integer. loadFromFile finds the element and passes it to loadFromElement, which may
 * call loadFromFile again for a description, so loads can nest. Failures are judged by the false
 * result and by the error lines the logger collected.
 */
#include "gui/xml_object.h"

#include <string>

#include "gui/tests/gui_test_support.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

namespace {

// A minimal object: reads "value" and, like textures, follows a
// "description" attribute to another file.
class Setting : public IOXMLObject {
 public:
  explicit Setting(const std::string& name = "Setting") : IOXMLObject(name) {}
  // A description takes over completely: a "value" beside it is not read. Without either attribute
  // the load succeeds and value stays as it was, since it is its own default.
  bool loadFromElement(const TiXmlElement* element) override {
    if (!isSuitable(element)) return false;
    const char* description = readTextAttribute(element, "description");
    if (description != nullptr) return loadFromFile(description);
    value = readIntAttribute(element, "value", value);
    return true;
  }
  bool exportToStream(std::ostream& out) override {
    out << "<" << elementName_ << " value=\"" << value << "\"/>\n";
    return true;
  }
  // Stays -1 until a load succeeds in reading a value, which the failure cases check.
  int value = -1;
};

class XmlObjectTest : public guitest::ToolkitTest {};

// The leading element of another name is skipped, and the second Setting is not reached: the
// result is 2, neither 1 nor 3.
TEST_F(XmlObjectTest, LoadsTheFirstElementOfItsName) {
  guitest::writeFile(path("s.xml"), "<Other value='1'/><Setting value='2'/><Setting value='3'/>");
  Setting s;
  EXPECT_TRUE(s.loadFromFile(path("s.xml")));
  EXPECT_EQ(s.value, 2);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(XmlObjectTest, ResolvesThroughTheMediaPaths) {
  guitest::writeFile(path("s.xml"), "<Setting value='4'/>");
  MediaPathManager::registerDataPath(dir);
  // The bare file name is found because dir was registered as a data path above.
  Setting s;
  EXPECT_TRUE(s.loadFromFile("s.xml"));
  EXPECT_EQ(s.value, 4);
}

// The rows fail at successive stages: no element name, no file, unparsable text, and no matching
// element. Textures does not pass for Texture, so the name has to match as a whole.
TEST_F(XmlObjectTest, EveryFailureIsOneMessageAndFalse) {
  guitest::writeFile(path("bad.xml"), "<Setting value='1'");
  guitest::writeFile(path("textures.xml"), "<Textures/>");
  struct Case {
    const char* elementName;
    std::string file;
    std::string message;
  } cases[] = {
      {"", path("textures.xml"), "Cannot load XML settings -> NULL element name"},
      {"Texture", "nowhere.xml", "Couldn't locate the <Texture> XML file at \"nowhere.xml\" even with a look up"},
      {"Texture", path("bad.xml"), "Invalid XML file -> " + path("bad.xml")},
      {"Texture", path("textures.xml"), "Need a <Texture> tag in the XML file"},
  };
  for (const Case& c : cases) {
    // Clears the lines of the previous row, so that the comparison below sees one message.
    Logger::pendingLines.clear();
    Setting s(c.elementName);
    EXPECT_FALSE(s.loadFromFile(c.file)) << c.message;
    EXPECT_EQ(errorLines(), std::vector<std::string>{c.message});
    EXPECT_EQ(s.value, -1);
  }
}

TEST_F(XmlObjectTest, IsSuitableNamesTheElement) {
  TiXmlDocument doc;
  doc.Parse("<Textures/>");
  Setting s("Texture");
  EXPECT_FALSE(s.isSuitable(nullptr));
  EXPECT_FALSE(s.isSuitable(doc.FirstChildElement()));
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"NULL <Texture> node", "Need a <Texture> tag in the XML Node"}));
}

// The second export adds to the file instead of replacing it, and a missing folder makes the
// export fail rather than being created.
TEST_F(XmlObjectTest, ExportAppends) {
  Setting s;
  s.value = 5;
  EXPECT_TRUE(s.exportToFile(path("out.xml")));
  s.value = 6;
  EXPECT_TRUE(s.exportToFile(path("out.xml")));
  EXPECT_EQ(guitest::readFile(path("out.xml")), "<Setting value=\"5\"/>\n<Setting value=\"6\"/>\n");
  EXPECT_FALSE(s.exportToFile(path("no/such/folder/out.xml")));
}

// A file naming itself and a pair naming each other both recurse until the limit stops them. Only
// the innermost level may log, hence the single line, although every level returns false.
TEST_F(XmlObjectTest, DescriptionFilesNamingThemselvesStopAtTheNestingLimit) {
  guitest::writeFile(path("self.xml"), "<Setting description='" + path("self.xml") + "'/>");
  guitest::writeFile(path("a.xml"), "<Setting description='" + path("b.xml") + "'/>");
  guitest::writeFile(path("b.xml"), "<Setting description='" + path("a.xml") + "'/>");
  for (const char* name : {"self.xml", "a.xml"}) {
    Logger::pendingLines.clear();
    Setting s;
    EXPECT_FALSE(s.loadFromFile(path(name)));
    ASSERT_EQ(errorLines().size(), 1u);
    // rfind with position 0 finds the text only at the very start, so this tests the prefix and
    // leaves the path after it open.
    EXPECT_EQ(errorLines()[0].rfind("XML description files nested too deeply -> ", 0), 0u);
  }
  // A chain within the limit loads, and the depth count is back at zero.
  guitest::writeFile(path("c.xml"), "<Setting description='" + path("d.xml") + "'/>");
  guitest::writeFile(path("d.xml"), "<Setting value='8'/>");
  Setting s;
  EXPECT_TRUE(s.loadFromFile(path("c.xml")));
  EXPECT_EQ(s.value, 8);
  // Builds a chain of exactly kMaxDepth files, the longest that may load. With a limit of 3, n0
  // would name n1, n1 would name n2, and n2, whose next is empty, would hold the value.
  for (int i = 0; i < XmlFileNesting::kMaxDepth; ++i) {
    std::string next = i + 1 < XmlFileNesting::kMaxDepth ? path("n" + std::to_string(i + 1) + ".xml") : "";
    guitest::writeFile(path("n" + std::to_string(i) + ".xml"),
                       next.empty() ? "<Setting value='9'/>" : "<Setting description='" + next + "'/>");
  }
  EXPECT_TRUE(s.loadFromFile(path("n0.xml")));
  EXPECT_EQ(s.value, 9);
}

}  // namespace
