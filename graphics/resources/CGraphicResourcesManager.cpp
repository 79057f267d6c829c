/*
 * Serves pictures, composites and masks from two tables under one lock, making them on a miss. A
 * request looks up its key first; on a miss the byte count must pass Admit, which tests the
 * cache's own bound and then the caller's budget, before the new pixels are made. The result is
 * stored with a reference of its own beside the one handed out. Composites and masks fetch their
 * source pictures through GetImage while already holding the lock, so the lock must stay
 * recursive. mDecodedBytes has to change together with the tables, or later admissions are judged
 * on a wrong total.
 */
#include "graphics/resources/CGraphicResourcesManager.h"

#include "core/threads/ILock.h"

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/images/CImage.h"
#include "graphics/loading/ImageLoading.h"
#include "graphics/resources/ImageMasks.h"

namespace Orvel::Graphics {

namespace {

bool IsEmpty(const char* path) {
  return path == nullptr || *path == '\0';
}

std::size_t BytesOf(const Core::C2DSize& size, int bitsPerPixel) {
  return PixelFormat::ImageBytes(PixelFormat::ForRequest(bitsPerPixel), size.width, size.height);
}

}  // namespace

// Lets the loader decode a file only once the cache and the budget have room for its picture.
class CGraphicResourcesManager::CGate final : public IDecodeGate {
 public:
  CGate(CGraphicResourcesManager& cache, const std::string& key, CPictureBudget* budget)
      : mCache(cache), mKey(key), mBudget(budget) {}
  bool Admit(std::size_t bytes) override {
    // Kept so that GetImage can tell a refusal, which is not stored, from a file that gave no
    // picture, which is.
    mRefused = !mCache.Admit(mKey, mKey.c_str(), bytes, mBudget);
    if (!mRefused) mBytes = bytes;
    return !mRefused;
  }
  bool IsRefused() const { return mRefused; }
  std::size_t GetBytes() const { return mBytes; }

 private:
  CGraphicResourcesManager& mCache;
  // Only a reference: the string must outlive the gate, so GetImage declares its key first.
  const std::string& mKey;
  CPictureBudget* mBudget;
  bool mRefused = false;
  std::size_t mBytes = 0;
};

CGraphicResourcesManager::~CGraphicResourcesManager() {
  Purge(true);
}

bool CGraphicResourcesManager::Admit(const std::string& key, const char* path, std::size_t bytes,
                                     CPictureBudget* budget) {
  // Compared by subtraction, because mDecodedBytes + bytes could wrap; the first test keeps the
  // subtraction from going below zero. With a limit of 380 MiB and 300 held, a 100 MiB picture
  // fails, since 300 > 280.
  const bool fits = bytes <= mDecodedLimit && mDecodedBytes <= mDecodedLimit - bytes;
  // The budget comes last because Charge changes it: a picture the cache has no room for must not
  // be counted against the skin.
  if (fits && (budget == nullptr || budget->Charge(key, bytes))) return true;
  if (budget != nullptr) budget->NoteRefused(path);
  ++mRefusedCount;
  return false;
}

// Null has three meanings here: found false is a miss, found true is either a remembered failure
// or a refusal by the budget. Callers return the null at once when found is true, so neither leads
// to another load.
ISharedImage* CGraphicResourcesManager::FindImage(const std::string& key, bool& found, bool& alpha,
                                                  CPictureBudget* budget) {
  const auto it = mImages.find(key);
  found = it != mImages.end();
  if (!found) return nullptr;
  if (it->second.image == nullptr) {
    alpha = it->second.alpha;
    return nullptr;
  }
  // Held already, so only the skin's own count can refuse it.
  if (budget != nullptr && !budget->Charge(key, it->second.bytes)) {
    // Cuts a composite key "a.png<+>b.png" down to "a.png"; a plain path has no separator, find
    // gives npos and the whole key is kept.
    budget->NoteRefused(key.substr(0, key.find("<+>")));
    ++mRefusedCount;
    return nullptr;
  }
  alpha = it->second.alpha;
  return it->second.image->Share();
}

// The table key and the budget key are separate, since GetMaskBitmap stores under the bare path
// but charges under another name. Null can mean a miss or a refusal, so callers test the table
// themselves first.
ISharedBitmap* CGraphicResourcesManager::FindMask(const std::string& key, const std::string& chargedAs,
                                                  const char* path, CPictureBudget* budget) {
  const auto it = mMasks.find(key);
  if (it == mMasks.end()) return nullptr;
  if (budget != nullptr && !budget->Charge(chargedAs, it->second.bytes)) {
    budget->NoteRefused(path);
    ++mRefusedCount;
    return nullptr;
  }
  return it->second.mask->Share();
}

void CGraphicResourcesManager::SetMessageLog(Core::IMessageLog* log) {
  Core::CAutoLock lock(mLock);
  mLog = log;
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, bool& alpha, CPictureBudget* budget) {
  alpha = false;
  if (IsEmpty(path)) return nullptr;
  const std::string key = path;
  Core::CAutoLock lock(mLock);
  bool found = false;
  ISharedImage* hit = FindImage(key, found, alpha, budget);
  if (found) return hit;
  bool loadedAlpha = false;
  CGate gate(*this, key, budget);
  // Runs with the lock held, so a second request for the same path waits and then finds the entry.
  PlatformImage* picture = LoadImageFile(path, loadedAlpha, mLog, &gate);
  // A refused file is tried again once there is room.
  if (gate.IsRefused()) return nullptr;
  ImageEntry entry;
  entry.alpha = loadedAlpha;
  ISharedImage* result = nullptr;
  if (picture != nullptr) {
    ++mDecodeCount;
    result = new CSharedImage(picture);
    // The table's own reference; while the caller keeps the other one, Purge(false) leaves the
    // entry alone.
    entry.image.reset(result->Share());
    entry.bytes = gate.GetBytes();
    mDecodedBytes += entry.bytes;
  } else if (budget != nullptr) {
    // The gate may have charged the file before its decoding failed.
    budget->Refund(key);
  }
  // Also stores a null image with zero bytes, which is how a failed load is remembered.
  mImages.emplace(key, std::move(entry));
  alpha = loadedAlpha;
  return result;
}

ISharedImage* CGraphicResourcesManager::Compose(const std::string& key, const char* path, const ISharedImage& image,
                                                const ISharedImage& mask, CPictureBudget* budget) {
  // Only the composite itself is admitted here; the picture and the mask were charged under their
  // own paths when GetImage returned them.
  if (!Admit(key, path, BytesOf(image.GetSize(), 32), budget)) return nullptr;
  return ComposeImageWithMask(image, mask);
}

ISharedImage* CGraphicResourcesManager::GetImageWithMask(const char* path, const char* maskPath, bool& maskMissing,
                                                         bool& alpha, CPictureBudget* budget) {
  maskMissing = false;
  Core::CAutoLock lock(mLock);
  std::unique_ptr<ISharedImage> image(GetImage(path, alpha, budget));
  // Also covers a null or empty path, which must not reach the string built from path below.
  if (image == nullptr) return nullptr;
  bool maskAlpha = false;
  const std::unique_ptr<ISharedImage> mask(GetImage(maskPath, maskAlpha, budget));
  if (mask == nullptr) {
    // A mask refused for lack of room ends here too, and the caller gets the picture without it.
    maskMissing = true;
    return image.release();
  }
  alpha = true;
  return Compose(std::string(path) + "<+>" + maskPath, path, *image, *mask, budget);
}

ISharedImage* CGraphicResourcesManager::GetCompositeImage(const char* path, const char* maskPath, bool& alpha,
                                                          CPictureBudget* budget) {
  if (IsEmpty(maskPath)) return GetImage(path, alpha, budget);
  alpha = false;
  if (IsEmpty(path)) return nullptr;
  const std::string key = std::string(path) + "<+>" + maskPath;
  Core::CAutoLock lock(mLock);
  bool found = false;
  ISharedImage* hit = FindImage(key, found, alpha, budget);
  if (found) return hit;
  bool maskMissing = false;
  // GetImageWithMask returns null for a refusal and for a failure alike, so the counter is
  // compared instead. The lock is held throughout, so only this request can have moved it.
  const std::uint64_t refusedBefore = mRefusedCount;
  ISharedImage* result = GetImageWithMask(path, maskPath, maskMissing, alpha, budget);
  // Past a budget nothing is remembered: the next request may have room.
  if (!maskMissing && mRefusedCount == refusedBefore) {
    ImageEntry entry;
    entry.alpha = alpha;
    // A null result that was neither refused nor missing its mask is stored as an entry without an
    // image, so the failure is not repeated on the next request.
    if (result != nullptr) {
      entry.image.reset(result->Share());
      entry.bytes = BytesOf(result->GetSize(), 32);
      mDecodedBytes += entry.bytes;
    }
    mImages.emplace(key, std::move(entry));
  }
  return result;
}

// Hands the caller's reference straight back and takes another for the table. Callers must have
// passed Admit already, since the bytes are added here without a check.
ISharedBitmap* CGraphicResourcesManager::StoreMask(const std::string& key, ISharedBitmap* mask) {
  if (mask == nullptr) return nullptr;
  MaskEntry entry;
  entry.mask.reset(mask->Share());
  entry.bytes = BytesOf(mask->GetSize(), 1);
  mDecodedBytes += entry.bytes;
  mMasks.emplace(key, std::move(entry));
  return mask;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* path, CPictureBudget* budget) {
  if (IsEmpty(path)) return nullptr;
  const std::string key = std::string(path) + ":alpha";
  Core::CAutoLock lock(mLock);
  if (mMasks.contains(key)) return FindMask(key, key, path, budget);
  bool alpha = false;
  const std::unique_ptr<ISharedImage> image(GetImage(path, alpha, budget));
  // Nothing is stored for a picture without alpha, so each request for one comes back through
  // GetImage.
  if (image == nullptr || !alpha) return nullptr;
  if (!Admit(key, path, BytesOf(image->GetSize(), 1), budget)) return nullptr;
  return StoreMask(key, CreateAlphaMaskBitmap(*image));
}

ISharedBitmap* CGraphicResourcesManager::GetMaskBitmap(const char* path, CPictureBudget* budget) {
  if (IsEmpty(path)) return nullptr;
  const std::string key = path;
  // The mask is charged under a key of its own: the picture it is rendered from has the path's.
  const std::string maskKey = key + ":mask";
  Core::CAutoLock lock(mLock);
  // The bare path cannot clash with the picture's entry, as masks have a table of their own, but
  // the budget has a single set of keys and needs maskKey.
  if (mMasks.contains(key)) return FindMask(key, maskKey, path, budget);
  bool alpha = false;
  const std::unique_ptr<ISharedImage> image(GetImage(path, alpha, budget));
  if (image == nullptr) return nullptr;
  // Asked before the bitmap is allocated; the mask has the picture's size, so its bytes are known
  // from that.
  if (!Admit(maskKey, path, BytesOf(image->GetSize(), 1), budget)) return nullptr;
  auto mask = std::make_unique<CDIBBitmap>(image->GetSize(), 1);
  RenderImage(*image, *mask, {0, 0});
  return StoreMask(key, mask.release());
}

void CGraphicResourcesManager::Purge(bool all) {
  Core::CAutoLock lock(mLock);
  if (all) {
    // Drops the table's references whoever else holds the objects. The total returns to zero
    // because it counts what the tables hold, not what callers still keep.
    mImages.clear();
    mMasks.clear();
    mDecodedBytes = 0;
    return;
  }
  std::erase_if(mImages, [this](const auto& item) {
    // A count of 1 is the table's own reference. Entries without an image are remembered failures
    // and stay, so those files are not tried again.
    if (item.second.image == nullptr || item.second.image->GetReferenceCount() != 1) return false;
    mDecodedBytes -= item.second.bytes;
    return true;
  });
  std::erase_if(mMasks, [this](const auto& item) {
    if (item.second.mask->GetReferenceCount() != 1) return false;
    mDecodedBytes -= item.second.bytes;
    return true;
  });
}

std::size_t CGraphicResourcesManager::GetDecodedBytes() const {
  Core::CAutoLock lock(mLock);
  return mDecodedBytes;
}

std::size_t CGraphicResourcesManager::GetDecodedLimit() const {
  Core::CAutoLock lock(mLock);
  return mDecodedLimit;
}

void CGraphicResourcesManager::SetDecodedLimit(std::size_t bytes) {
  Core::CAutoLock lock(mLock);
  mDecodedLimit = bytes;
}

std::uint64_t CGraphicResourcesManager::GetDecodeCount() const {
  Core::CAutoLock lock(mLock);
  return mDecodeCount;
}

std::uint64_t CGraphicResourcesManager::GetRefusedCount() const {
  Core::CAutoLock lock(mLock);
  return mRefusedCount;
}

}  // namespace Orvel::Graphics
