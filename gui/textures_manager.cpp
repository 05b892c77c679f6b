/*
 * Keeps one owned record per registered GL texture and deletes the GL texture once its record has
 * no users. Adding a record or looking one up by path first flushes the unused ones, so a pointer
 * handed out earlier may be gone after either call; looking up by id flushes nothing.
 */
#include "gui/textures_manager.h"

#include "gui/gpu_textures.h"
#include "gui/logger.h"

std::vector<std::unique_ptr<MediaInfo>> TexturesManager::textures;

// Takes ownership of info. The flush comes first, so a new record without users survives until the
// next one.
bool TexturesManager::addTexture(MediaInfo* info) {
  flushUnusedTextures();
  if (!info) return false;
  textures.emplace_back(info);
  return true;
}

MediaInfo* TexturesManager::findByPath(const char* path) {
  flushUnusedTextures();
  if (!path) return nullptr;
  for (const std::unique_ptr<MediaInfo>& info : textures)
    if (info->getPath() == path) return info.get();
  return nullptr;
}

MediaInfo* TexturesManager::findById(unsigned id) {
  if (id == 0) return nullptr;
  for (const std::unique_ptr<MediaInfo>& info : textures)
    if (info->getID() == id) return info.get();
  return nullptr;
}

void TexturesManager::flushUnusedTextures() {
  bool flushed = false;
  size_t kept = 0;
  for (std::unique_ptr<MediaInfo>& info : textures) {
    if (info->getUserCount() <= 0) {
      gpuTextures().remove(info->getID());
      info.reset();
      flushed = true;
    } else {
      // Moves kept records forward in order; moving one onto itself leaves it intact.
      textures[kept++] = std::move(info);
    }
  }
  textures.resize(kept);
  if (flushed) Logger::writeInfoLog("Flushed texture.");
}

void TexturesManager::flushAllTextures() {
  if (textures.empty()) return;
  // Ignores user counts.
  for (const std::unique_ptr<MediaInfo>& info : textures) gpuTextures().remove(info->getID());
  textures.clear();
  Logger::writeInfoLog("Flushed all active textures");
}

int TexturesManager::getTextureCount() { return int(textures.size()); }

const MediaInfo* TexturesManager::getTextureAt(int index) {
  if (index < 0 || index >= getTextureCount()) return nullptr;
  return textures[size_t(index)].get();
}
