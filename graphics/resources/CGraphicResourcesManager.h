#pragma once
// The image cache: every image file is loaded once while somebody holds it, failures are
// remembered until a full purge, and masks and composites are made once per key. The process shares
// it between the editors of every plug-in instance, which hosts may drive from different threads, so
// every operation takes the cache's lock (loading included: a file is decoded once).
//
// What the cache holds decoded (pictures, composites, masks) is bounded for the whole library, and a skin may pass
// its own budget, which counts every picture it is given: past either, a picture is not decoded (nor a composite or
// mask made), the caller gets null, and the budget remembers the file. A refusal is not remembered as a failure.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/log/IMessageLog.h"
#include "core/threads/CCriticalSection.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/images/IImage.h"
#include "graphics/resources/CPictureBudget.h"

namespace Orvel::Graphics {

class CGraphicResourcesManager {
 public:
  // Each build of ours links its own cache, and one host may load all three: a third of 1.2 GB each keeps their
  // pictures together below it, leaving a 32-bit host room (the skin's budget, SkinEngine/ui/SkinBudgets.h, is
  // below this).
  static constexpr std::size_t kDefaultDecodedLimit = std::size_t{380} << 20;

  CGraphicResourcesManager() = default;
  CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
  CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
  ~CGraphicResourcesManager();

  // Every result is a new reference owned by the caller, or null. A null or empty path gives null
  // and touches no table. budget, when given, is charged with what the caller is given.
  ISharedImage* GetImage(const char* path, bool& alpha, CPictureBudget* budget = nullptr);
  // Not cached by itself; maskMissing tells that the mask file gave nothing.
  ISharedImage* GetImageWithMask(const char* path, const char* maskPath, bool& maskMissing, bool& alpha,
                                 CPictureBudget* budget = nullptr);
  // Stored under path + "<+>" + mask path unless the mask was missing (then tried again next time).
  ISharedImage* GetCompositeImage(const char* path, const char* maskPath, bool& alpha,
                                  CPictureBudget* budget = nullptr);
  // Made and stored only for an image with alpha.
  ISharedBitmap* GetAlphaMask(const char* path, CPictureBudget* budget = nullptr);
  ISharedBitmap* GetMaskBitmap(const char* path, CPictureBudget* budget = nullptr);

  // all: empties both tables. Otherwise drops only the objects nobody else holds; null entries stay.
  void Purge(bool all);

  // Where files that cannot be loaded are reported (null: nowhere). The log must outlive its use here;
  // messages are added under the cache's lock.
  void SetMessageLog(Core::IMessageLog* log);

  // The pixel bytes of everything the tables hold, and their bound (what is held already stays when it shrinks).
  std::size_t GetDecodedBytes() const;
  std::size_t GetDecodedLimit() const;
  void SetDecodedLimit(std::size_t bytes);
  // Files decoded since the cache was made: a file held is never decoded again.
  std::uint64_t GetDecodeCount() const;
  // Pictures, composites and masks turned down for lack of room.
  std::uint64_t GetRefusedCount() const;

 private:
  friend struct CGraphicResourcesManagerTestAccess;
  struct ImageEntry {
    std::unique_ptr<ISharedImage> image;
    bool alpha = false;
    std::size_t bytes = 0;
  };
  struct MaskEntry {
    std::unique_ptr<ISharedBitmap> mask;
    std::size_t bytes = 0;
  };
  class CGate;

  ISharedImage* FindImage(const std::string& key, bool& found, bool& alpha, CPictureBudget* budget);
  ISharedBitmap* FindMask(const std::string& key, const std::string& chargedAs, const char* path,
                          CPictureBudget* budget);
  // Whether bytes more fit the process's bound and the budget (charged under key); a refusal is noted for path.
  bool Admit(const std::string& key, const char* path, std::size_t bytes, CPictureBudget* budget);
  ISharedImage* Compose(const std::string& key, const char* path, const ISharedImage& image, const ISharedImage& mask,
                        CPictureBudget* budget);
  ISharedBitmap* StoreMask(const std::string& key, ISharedBitmap* mask);

  mutable System::CCriticalSection mLock;  // recursive: composites and masks load through GetImage
  Core::IMessageLog* mLog = nullptr;
  std::unordered_map<std::string, ImageEntry> mImages;
  std::unordered_map<std::string, MaskEntry> mMasks;
  std::size_t mDecodedBytes = 0;
  std::size_t mDecodedLimit = kDefaultDecodedLimit;
  std::uint64_t mDecodeCount = 0;
  std::uint64_t mRefusedCount = 0;
};

}  // namespace Orvel::Graphics
