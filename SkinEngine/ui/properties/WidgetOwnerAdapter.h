#pragma once
// A widget as the owner of its published states (pointer over, focus, opacity). Widgets hand their
// events out as pointers; a widget that has none for one of them gets a provider that never fires.
// The wrappers call through the adapter: keep it as long as the widget.
#include "SkinEngine/properties/PropertyOwners.h"
#include "core/events/CEventProvider.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::AppEngine::Properties {

class CWidgetOwnerAdapter final : public IWidgetOwner {
 public:
  explicit CWidgetOwnerAdapter(GUI::IWidgetBase& widget) : mWidget(widget) {}
  CWidgetOwnerAdapter(const CWidgetOwnerAdapter&) = delete;
  CWidgetOwnerAdapter& operator=(const CWidgetOwnerAdapter&) = delete;

  bool IsMouseOver() const override { return mWidget.IsMouseOver(); }
  IEventProvider& GetMouseOverEvent() override { return Or(mWidget.GetMouseOverEvent()); }
  bool HasFocus() const override { return mWidget.HasFocus(); }
  void SetFocus(bool focus) override { mWidget.SetFocus(focus); }
  IEventProvider& GetFocusEvent() override { return Or(mWidget.GetFocusEvent()); }
  float GetOpacity() const override { return mWidget.GetOpacity(); }
  void SetOpacity(float opacity) override { mWidget.SetOpacity(opacity); }
  IEventProvider& GetOpacityEvent() override { return Or(mWidget.GetOpacityEvent()); }

 private:
  IEventProvider& Or(IEventProvider* event) { return event != nullptr ? *event : mSilent; }

  GUI::IWidgetBase& mWidget;
  Core::CEventProvider mSilent;
};

}  // namespace Orvel::AppEngine::Properties
