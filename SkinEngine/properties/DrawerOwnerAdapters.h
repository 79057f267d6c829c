#pragma once
// Curve, grid and colour-map drawers as owners of their published properties. The drawers share no
// base for these operations, so the adapters take the drawer class as a parameter (the colour maps, the
// curve graph, the x/y curves, the grid). The wrappers call through an adapter: keep it as long as its drawer.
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

// The graph style and plotted positions of a drawer with GetGraphStyle/SetGraphStyle and
// GetPositionsCount/SetPositionsCount (the x/y curves).
template <class Drawer>
class TXYCurvesOwnerAdapter final : public IXYCurvesOwner {
 public:
  explicit TXYCurvesOwnerAdapter(Drawer& drawer) : mDrawer(drawer) {}
  TXYCurvesOwnerAdapter(const TXYCurvesOwnerAdapter&) = delete;
  TXYCurvesOwnerAdapter& operator=(const TXYCurvesOwnerAdapter&) = delete;

  int GetGraphStyle() const override { return static_cast<int>(mDrawer.GetGraphStyle()); }
  void SetGraphStyle(int style) override { mDrawer.SetGraphStyle(style); }
  int GetPositionsCount() const override { return mDrawer.GetPositionsCount(); }
  void SetPositionsCount(int count) override { mDrawer.SetPositionsCount(count); }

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
