#pragma once
// The image cache: every image file is loaded once while somebody holds it, failures are
// remembered until a full purge, and masks and composites are made once per key. The process shares
// it between the editors of every plug-in instance, which hosts may drive from different threads, so
// every operation takes the cache's lock (loading included: a file is decoded once).
#include <memory>
#include <string>
#include <unordered_map>

#include "core/log/IMessageLog.h"
#include "core/threads/CCriticalSection.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/images/IImage.h"

namespace Orvel::Graphics {

class CGraphicResourcesManager {
 public:
  CGraphicResourcesManager() = default;
  CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
  CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
  ~CGraphicResourcesManager();

  // Every result is a new reference owned by the caller, or null. A null or empty path gives null
  // and touches no table.
  ISharedImage* GetImage(const char* path, bool& alpha);
  // Not cached by itself; maskMissing tells that the mask file gave nothing.
  ISharedImage* GetImageWithMask(const char* path, const char* maskPath, bool& maskMissing, bool& alpha);
  // Stored under path + "<+>" + mask path unless the mask was missing (then tried again next time).
  ISharedImage* GetCompositeImage(const char* path, const char* maskPath, bool& alpha);
  // Made and stored only for an image with alpha.
  ISharedBitmap* GetAlphaMask(const char* path);
  ISharedBitmap* GetMaskBitmap(const char* path);

  // all: empties both tables. Otherwise drops only the objects nobody else holds; null entries stay.
  void Purge(bool all);

  // Where files that cannot be loaded are reported (null: nowhere). The log must outlive its use here;
  // messages are added under the cache's lock.
  void SetMessageLog(Core::IMessageLog* log);

 private:
  friend struct CGraphicResourcesManagerTestAccess;
  struct ImageEntry {
    std::unique_ptr<ISharedImage> image;
    bool alpha = false;
  };

  ISharedImage* FindImage(const std::string& key, bool& found, bool& alpha) const;

  mutable System::CCriticalSection mLock;  // recursive: composites and masks load through GetImage
  Core::IMessageLog* mLog = nullptr;
  std::unordered_map<std::string, ImageEntry> mImages;
  std::unordered_map<std::string, std::unique_ptr<ISharedBitmap>> mMasks;
};

}  // namespace Orvel::Graphics
