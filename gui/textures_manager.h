// TexturesManager: the process-wide registry of textures loaded from files.
//
// One MediaInfo per GL texture loaded from a file: its resolved path, its GL
// name and how many Texture objects hold it. Textures loaded from the same
// file share the GL texture through it. A record whose user count has fallen
// to 0 is removed, and its GL texture deleted, at the next flush; a flush
// runs at every addTexture, findByPath and Texture::release. The registry
// owns its records; they keep their insertion order. One thread.
#ifndef KAVRA_GUI_TEXTURES_MANAGER_H_
#define KAVRA_GUI_TEXTURES_MANAGER_H_

#include <memory>
#include <string>
#include <vector>

class MediaInfo {
 public:
  MediaInfo(const std::string& path, unsigned id) : id(id), path(path) {}

  void increaseUserCount() { ++users; }
  void decreaseUserCount() { --users; }
  int getUserCount() const { return users; }
  unsigned getID() const { return id; }
  const std::string& getPath() const { return path; }

 private:
  int users = 1;
  unsigned id;
  std::string path;
};

class TexturesManager {
 public:
  // Flushes, then takes ownership of `info`; false for NULL.
  static bool addTexture(MediaInfo* info);
  // Flushes, then the first record of that path, or NULL.
  static MediaInfo* findByPath(const char* path);
  // The first record of that GL name, or NULL (0 has none). Does not flush.
  static MediaInfo* findById(unsigned id);
  // Removes every record without users and deletes its GL texture; logs
  // "Flushed texture." once when any went.
  static void flushUnusedTextures();
  // Removes every record and deletes every GL texture of the registry;
  // logs "Flushed all active textures" when there were any. It and the
  // listing below serve tests; the programs do not call them.
  static void flushAllTextures();

  static int getTextureCount();
  static const MediaInfo* getTextureAt(int index);  // NULL outside 0 .. count - 1

 private:
  static std::vector<std::unique_ptr<MediaInfo>> textures;
};

#endif  // KAVRA_GUI_TEXTURES_MANAGER_H_
