#pragma once
// What the image cache tests read of the cache: how many images and masks it holds.
#include <cstddef>

#include "core/threads/ILock.h"
#include "graphics/resources/CGraphicResourcesManager.h"

namespace Orvel::Graphics {

struct CGraphicResourcesManagerTestAccess {
  static std::size_t GetImageEntryCount(const CGraphicResourcesManager& cache) {
    Core::CAutoLock lock(cache.mLock);
    return cache.mImages.size();
  }
  static std::size_t GetMaskEntryCount(const CGraphicResourcesManager& cache) {
    Core::CAutoLock lock(cache.mLock);
    return cache.mMasks.size();
  }
};

}  // namespace Orvel::Graphics
