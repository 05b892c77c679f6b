/*
 * Keeps an ordered list of folder prefixes and searches it for files. Both registerDataPath
 * overloads end in the string one, which rejects empty text and skips duplicates; resolvePath then
 * probes the bare name and the prefixes in turn through opensForReading. Registration order is
 * therefore search priority, and a folder added later cannot hide a file found in an earlier one.
 */
#include "gui/media_paths.h"

#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>

#include "gui/logger.h"
#include "tinyxml.h"

std::vector<std::string> MediaPathManager::dataPaths;

namespace {

// True when `path` names a regular file that opens for reading (not a
// folder, a device or a pipe, which could block or be read without end).
bool opensForReading(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  fclose(f);
  return true;
}

}  // namespace

bool MediaPathManager::registerDataPath(const std::string& path) {
  if (path.empty()) return Logger::writeErrorLog("Failed to register data path -> NULL");
  // The comparison is on exact text, so "data" and "data/" count as two folders.
  if (std::find(dataPaths.begin(), dataPaths.end(), path) != dataPaths.end()) return true;
  Logger::writeInfoLog("Registering data path -> " + path);
  dataPaths.push_back(path);
  return true;
}

bool MediaPathManager::registerDataPath(const TiXmlElement* element) {
  if (element == nullptr) return false;
  const char* path = element->Attribute("path");
  // A missing attribute becomes empty text, which the other overload logs and refuses.
  return registerDataPath(std::string(path != nullptr ? path : ""));
}

std::string MediaPathManager::resolvePath(const std::string& name) {
  if (opensForReading(name)) return name;
  for (const std::string& folder : dataPaths) {
    std::string candidate = folder + name;
    if (opensForReading(candidate)) return candidate;
  }
  return "";
}

int MediaPathManager::getPathCount() { return static_cast<int>(dataPaths.size()); }

std::string MediaPathManager::getDataPathAt(int index) {
  if (index < 0 || index >= getPathCount()) return "";
  return dataPaths[index];
}

void MediaPathManager::printAllPaths() {
  printf("List of registred Media Paths: \n");
  for (size_t i = 0; i < dataPaths.size(); ++i) printf("%zu-%s\n", i, dataPaths[i].c_str());
  printf("\n");
}
