#include "graphics/resources/CGraphicResourcesManager.h"

#include "core/threads/ILock.h"

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/images/CImage.h"
#include "graphics/loading/ImageLoading.h"
#include "graphics/resources/ImageMasks.h"

namespace Orvel::Graphics {

namespace {

bool IsEmpty(const char* path) {
  return path == nullptr || *path == '\0';
}

}  // namespace

CGraphicResourcesManager::~CGraphicResourcesManager() {
  Purge(true);
}

ISharedImage* CGraphicResourcesManager::FindImage(const std::string& key, bool& found, bool& alpha) const {
  const auto it = mImages.find(key);
  found = it != mImages.end();
  if (!found) return nullptr;
  alpha = it->second.alpha;
  return it->second.image != nullptr ? it->second.image->Share() : nullptr;
}

void CGraphicResourcesManager::SetMessageLog(Core::IMessageLog* log) {
  Core::CAutoLock lock(mLock);
  mLog = log;
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* path, bool& alpha) {
  alpha = false;
  if (IsEmpty(path)) return nullptr;
  Core::CAutoLock lock(mLock);
  bool found = false;
  ISharedImage* hit = FindImage(path, found, alpha);
  if (found) return hit;
  bool loadedAlpha = false;
  PlatformImage* picture = LoadImageFile(path, loadedAlpha, mLog);
  ImageEntry entry;
  entry.alpha = loadedAlpha;
  ISharedImage* result = nullptr;
  if (picture != nullptr) {
    result = new CSharedImage(picture);
    entry.image.reset(result->Share());
  }
  mImages.emplace(path, std::move(entry));
  alpha = loadedAlpha;
  return result;
}

ISharedImage* CGraphicResourcesManager::GetImageWithMask(const char* path, const char* maskPath, bool& maskMissing,
                                                         bool& alpha) {
  maskMissing = false;
  Core::CAutoLock lock(mLock);
  std::unique_ptr<ISharedImage> image(GetImage(path, alpha));
  if (image == nullptr) return nullptr;
  bool maskAlpha = false;
  const std::unique_ptr<ISharedImage> mask(GetImage(maskPath, maskAlpha));
  if (mask == nullptr) {
    maskMissing = true;
    return image.release();
  }
  alpha = true;
  return ComposeImageWithMask(*image, *mask);
}

ISharedImage* CGraphicResourcesManager::GetCompositeImage(const char* path, const char* maskPath, bool& alpha) {
  if (IsEmpty(maskPath)) return GetImage(path, alpha);
  alpha = false;
  if (IsEmpty(path)) return nullptr;
  const std::string key = std::string(path) + "<+>" + maskPath;
  Core::CAutoLock lock(mLock);
  bool found = false;
  ISharedImage* hit = FindImage(key, found, alpha);
  if (found) return hit;
  bool maskMissing = false;
  ISharedImage* result = GetImageWithMask(path, maskPath, maskMissing, alpha);
  if (!maskMissing) {
    ImageEntry entry;
    entry.alpha = alpha;
    if (result != nullptr) entry.image.reset(result->Share());
    mImages.emplace(key, std::move(entry));
  }
  return result;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* path) {
  if (IsEmpty(path)) return nullptr;
  const std::string key = std::string(path) + ":alpha";
  Core::CAutoLock lock(mLock);
  if (const auto it = mMasks.find(key); it != mMasks.end()) return it->second->Share();
  bool alpha = false;
  const std::unique_ptr<ISharedImage> image(GetImage(path, alpha));
  if (image == nullptr || !alpha) return nullptr;
  ISharedBitmap* mask = CreateAlphaMaskBitmap(*image);
  if (mask != nullptr) mMasks.emplace(key, mask->Share());
  return mask;
}

ISharedBitmap* CGraphicResourcesManager::GetMaskBitmap(const char* path) {
  if (IsEmpty(path)) return nullptr;
  Core::CAutoLock lock(mLock);
  if (const auto it = mMasks.find(path); it != mMasks.end()) return it->second->Share();
  bool alpha = false;
  const std::unique_ptr<ISharedImage> image(GetImage(path, alpha));
  if (image == nullptr) return nullptr;
  auto mask = std::make_unique<CDIBBitmap>(image->GetSize(), 1);
  RenderImage(*image, *mask, {0, 0});
  mMasks.emplace(path, mask->Share());
  return mask.release();
}

void CGraphicResourcesManager::Purge(bool all) {
  Core::CAutoLock lock(mLock);
  if (all) {
    mImages.clear();
    mMasks.clear();
    return;
  }
  std::erase_if(mImages, [](const auto& item) {
    return item.second.image != nullptr && item.second.image->GetReferenceCount() == 1;
  });
  std::erase_if(mMasks, [](const auto& item) { return item.second->GetReferenceCount() == 1; });
}

}  // namespace Orvel::Graphics
