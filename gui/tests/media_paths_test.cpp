/*
 * Checks the static folder list of MediaPathManager. Folders are registered as strings or through
 * an XML element's path attribute, and resolvePath then tries the given name as it stands,
 * followed by each folder in order of registration. The fixture creates two real folders, and the
 * tests need the list to start empty because they compare counts and indexes from 0.
 */
#include "gui/media_paths.h"

#include <sys/stat.h>

#include <string>

#include "gui/tests/gui_test_support.h"
#include "tinyxml.h"

namespace {

class MediaPathsTest : public guitest::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ASSERT_EQ(mkdir(path("images").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(path("GUI").c_str(), 0755), 0);
    // The trailing slash is part of the registered string, because lookups join folder and name
    // without adding one.
    images = path("images/");
    gui = path("GUI/");
  }
  std::string images, gui;
};

TEST_F(MediaPathsTest, RegistersOnceEachAndLogsTheFirstTime) {
  EXPECT_TRUE(MediaPathManager::registerDataPath(images));
  // Registering a folder again succeeds but adds neither an entry nor a log line, so the count
  // below is 2 after three calls.
  EXPECT_TRUE(MediaPathManager::registerDataPath(images));
  EXPECT_TRUE(MediaPathManager::registerDataPath(gui));
  EXPECT_EQ(MediaPathManager::getPathCount(), 2);
  EXPECT_EQ(MediaPathManager::getDataPathAt(0), images);
  EXPECT_EQ(MediaPathManager::getDataPathAt(1), gui);
  EXPECT_EQ(MediaPathManager::getDataPathAt(-1), "");
  EXPECT_EQ(MediaPathManager::getDataPathAt(2), "");
  EXPECT_EQ(Logger::pendingLines, (std::vector<std::string>{"<+>Registering data path -> " + images + "\n",
                                                            "<+>Registering data path -> " + gui + "\n"}));
}

TEST_F(MediaPathsTest, EmptyAndElementRegistrations) {
  EXPECT_FALSE(MediaPathManager::registerDataPath(std::string()));
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Failed to register data path -> NULL"});
  // The cast names the element overload; a null element is refused.
  EXPECT_FALSE(MediaPathManager::registerDataPath(static_cast<const TiXmlElement*>(nullptr)));
  TiXmlDocument doc;
  // Two sibling root elements: the first carries a path attribute, the second has none and must be
  // refused without changing the count.
  doc.Parse(("<Path path='" + gui + "'/><NoPath/>").c_str());
  EXPECT_TRUE(MediaPathManager::registerDataPath(doc.FirstChildElement()));
  EXPECT_EQ(MediaPathManager::getDataPathAt(0), gui);
  EXPECT_FALSE(MediaPathManager::registerDataPath(doc.FirstChildElement()->NextSiblingElement()));
  EXPECT_EQ(MediaPathManager::getPathCount(), 1);
}

TEST_F(MediaPathsTest, ResolvesTheNameThenEachFolderInOrder) {
  guitest::writeFile(gui + "layout.xml", "x");
  guitest::writeFile(gui + "both.png", "x");
  guitest::writeFile(images + "both.png", "x");
  guitest::writeFile(path("here.txt"), "x");
  MediaPathManager::registerDataPath(images);
  MediaPathManager::registerDataPath(gui);
  EXPECT_EQ(MediaPathManager::resolvePath("layout.xml"), gui + "layout.xml");
  // Both folders hold both.png, so the one registered first wins.
  EXPECT_EQ(MediaPathManager::resolvePath("both.png"), images + "both.png");
  EXPECT_EQ(MediaPathManager::resolvePath(path("here.txt")), path("here.txt"));
  EXPECT_EQ(MediaPathManager::resolvePath("absent.xml"), "");
  // Folders are not files: neither an empty name nor a folder's name resolves.
  EXPECT_EQ(MediaPathManager::resolvePath(""), "");
  EXPECT_EQ(MediaPathManager::resolvePath(path("GUI")), "");
}

TEST_F(MediaPathsTest, NoSeparatorIsInserted) {
  // The file lies beside the GUI folder: ".../GUI" joined to "layout.xml" gives
  // ".../GUIlayout.xml".
  guitest::writeFile(path("GUIlayout.xml"), "x");
  MediaPathManager::registerDataPath(path("GUI"));
  EXPECT_EQ(MediaPathManager::resolvePath("layout.xml"), path("GUIlayout.xml"));
}

TEST_F(MediaPathsTest, PrintsEveryFolderWithItsIndex) {
  MediaPathManager::registerDataPath("images/");
  MediaPathManager::registerDataPath("GUI/");
  testing::internal::CaptureStdout();
  MediaPathManager::printAllPaths();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "List of registred Media Paths: \n0-images/\n1-GUI/\n\n");
}

}  // namespace
