// MediaPathManager: the process-wide list of data folders through which the
// toolkit finds layout, texture, font and image files.
//
// A name resolves to itself when that file opens, else to the first
// registered folder + name (no separator is inserted: folders end in "/")
// that opens, in registration order, else to "". Only regular files count:
// a folder or a device of that name does not.
//
// Static members only; one thread.
#ifndef KAVRA_GUI_MEDIA_PATHS_H_
#define KAVRA_GUI_MEDIA_PATHS_H_

#include <string>
#include <vector>

class TiXmlElement;

class MediaPathManager {
 public:
  static std::vector<std::string> dataPaths;  // in registration order, as registered

  // Empty: logs "Failed to register data path -> NULL" and gives false; a
  // folder already registered gives true and logs nothing.
  static bool registerDataPath(const std::string& path);
  // Registers the element's "path" attribute; NULL gives false.
  static bool registerDataPath(const TiXmlElement* element);
  static std::string resolvePath(const std::string& name);
  static int getPathCount();
  static std::string getDataPathAt(int index);  // "" outside 0 .. count - 1
  static void printAllPaths();                  // to standard output
};

#endif  // KAVRA_GUI_MEDIA_PATHS_H_
