#pragma once
// Curve, grid and colour-map drawers as owners of their published properties. The drawers share no
// base for these operations, so the adapters take the drawer class as a parameter (the history colour
// map, the curve graph, the grid). The wrappers call through an adapter: keep it as long as its drawer.
#include "SkinEngine/properties/PropertyOwners.h"

namespace Orvel::AppEngine::Properties {

template <class Drawer>
class TExtraPixelsOwnerAdapter final : public IExtraPixelsOwner {
 public:
  explicit TExtraPixelsOwnerAdapter(Drawer& drawer) : mDrawer(drawer) {}
  TExtraPixelsOwnerAdapter(const TExtraPixelsOwnerAdapter&) = delete;
  TExtraPixelsOwnerAdapter& operator=(const TExtraPixelsOwnerAdapter&) = delete;

  double GetXExtraPixels() const override { return mDrawer.GetXExtraPixels(); }
  double GetYExtraPixels() const override { return mDrawer.GetYExtraPixels(); }
  IEventProvider& GetExtraPixelsChangedEvent() override { return mDrawer.GetExtraPixelsChangedEvent(); }

 private:
  Drawer& mDrawer;
};

// The anti-aliasing switch of a drawer with GetAntiAlias and SetAntiAlias (the curve graph).
template <class Drawer>
class TAntiAliasOwnerAdapter final : public IAntiAliasOwner {
 public:
  explicit TAntiAliasOwnerAdapter(Drawer& drawer) : mDrawer(drawer) {}
  TAntiAliasOwnerAdapter(const TAntiAliasOwnerAdapter&) = delete;
  TAntiAliasOwnerAdapter& operator=(const TAntiAliasOwnerAdapter&) = delete;

  bool IsAntiAliased() const override { return mDrawer.GetAntiAlias(); }
  void SetAntiAliased(bool on) override { mDrawer.SetAntiAlias(on); }

 private:
  Drawer& mDrawer;
};

template <class Drawer>
class TPausableDrawerOwnerAdapter final : public IPausableDrawerOwner {
 public:
  explicit TPausableDrawerOwnerAdapter(Drawer& drawer) : mDrawer(drawer) {}
  TPausableDrawerOwnerAdapter(const TPausableDrawerOwnerAdapter&) = delete;
  TPausableDrawerOwnerAdapter& operator=(const TPausableDrawerOwnerAdapter&) = delete;

  bool IsPaused() const override { return mDrawer.IsPaused(); }
  void SetPaused(bool paused) override { mDrawer.SetPaused(paused); }

 private:
  Drawer& mDrawer;
};

}  // namespace Orvel::AppEngine::Properties
