#pragma once
// The skin window as the owner of its published properties ("window.opacity", "window.loaded"). The wrappers
// call through the adapter: keep it as long as the window.
#include "SkinEngine/properties/PropertyOwners.h"
#include "SkinEngine/ui/ISkinWindow.h"

namespace Orvel::AppEngine {

class CSkinWindowOwnerAdapter final : public Properties::ISkinWindowOwner {
 public:
  explicit CSkinWindowOwnerAdapter(ISkinWindow& window) : mWindow(window) {}
  CSkinWindowOwnerAdapter(const CSkinWindowOwnerAdapter&) = delete;
  CSkinWindowOwnerAdapter& operator=(const CSkinWindowOwnerAdapter&) = delete;

  double GetOpacity() const override { return mWindow.GetOpacity(); }
  void SetOpacity(double opacity) override { mWindow.SetOpacity(static_cast<float>(opacity)); }
  // Loaded: a successful open has completed.
  bool IsLoaded() const override { return mWindow.IsOpen(); }
  Core::IEventProvider& GetLoadedEvent() override { return mWindow.GetOpenedEvent(); }

 private:
  ISkinWindow& mWindow;
};

}  // namespace Orvel::AppEngine
