#pragma once
// The process-wide owner of the image cache, shared by every skin window of every plug-in
// instance in the process.
#include "graphics/resources/CGraphicResourcesManager.h"

namespace Orvel::GUI {

class CResourcesManager {
 public:
  static CResourcesManager& GetInstance();

  Graphics::CGraphicResourcesManager& GetGraphicResources() { return mGraphics; }
  // Purge of the image cache: all, or only what nobody holds.
  void Release(bool all) { mGraphics.Purge(all); }

  CResourcesManager(const CResourcesManager&) = delete;
  CResourcesManager& operator=(const CResourcesManager&) = delete;
  ~CResourcesManager() { Release(true); }

 private:
  CResourcesManager() = default;

  Graphics::CGraphicResourcesManager mGraphics;
};

}  // namespace Orvel::GUI
