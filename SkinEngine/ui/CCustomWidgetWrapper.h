#pragma once
// A custom widget inside the skin's widget tree: a light widget whose drawing, hit test, size and input go to the
// custom widget first, the light widget's defaults getting what it leaves. The connections made on the stack for
// one Connect call, and the deferred link-time connection.
#include <memory>

#include "SkinEngine/model/factory/CustomActions.h"
#include "SkinEngine/ui/ICustomWidget.h"
#include "core/commands/ICommand.h"
#include "datamodel/links/IDisconnectAndPause.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "gui/light/CLightWidget.h"
#include "gui/targets/CInputTargets.h"

namespace Orvel::AppEngine {

class CSkinModelFactory;

class CCustomWidgetGraphics : public Graphics::C2DGraphicsBase {
 public:
  explicit CCustomWidgetGraphics(ICustomWidget* widget) : mWidget(widget) {}
  void SetWidget(ICustomWidget* widget) { mWidget = widget; }

  // The drawer gets the surface's context, saved, clipped to the widget and restored around it.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // Never hit without a drawer.
  bool HitTest(const Core::C2DPoint& point) override;
  // Opaque without a drawer.
  bool IsTransparent() const override;
  // The drawer is told every time (sides below 0 as 0); the event fires when the size differs.
  void SetSize(const Core::C2DSize& size) override;

 private:
  ICustomWidgetDrawer* Drawer() const { return mWidget != nullptr ? mWidget->GetDrawer() : nullptr; }
  ICustomWidget* mWidget;
};

class CCustomWidgetMouseHandler : public GUI::CMouseTarget {
 public:
  CCustomWidgetMouseHandler(GUI::IMouseTarget* fallback, ICustomWidget* widget)
      : CMouseTarget(fallback), mWidget(widget) {}
  void SetWidget(ICustomWidget* widget) { mWidget = widget; }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftClick(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnRightClick(const GUI::IMouseEvent& event) override;
  void OnRightDoubleClick(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseMove(const GUI::IMouseEvent& event) override;
  void OnMouseHover(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

 private:
  ICustomMouseHandler* Handler() const { return mWidget != nullptr ? mWidget->GetMouseHandler() : nullptr; }
  ICustomWidget* mWidget;
};

class CCustomWidgetKeyboardHandler : public GUI::CKeyboardTarget {
 public:
  CCustomWidgetKeyboardHandler(GUI::IKeyboardTarget* fallback, ICustomWidget* widget)
      : CKeyboardTarget(fallback), mWidget(widget) {}
  void SetWidget(ICustomWidget* widget) { mWidget = widget; }

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;
  // The custom handler hears of focus first, the default target always.
  void OnFocus(const GUI::IEvent& event) override;
  void OnLostFocus(const GUI::IEvent& event) override;

 private:
  ICustomKeyboardHandler* Handler() const { return mWidget != nullptr ? mWidget->GetKeyboardHandler() : nullptr; }
  ICustomWidget* mWidget;
};

// Owns the custom widget and deletes it first when it goes.
class CCustomWidgetWrapper : public GUI::CLightWidget,
                             public virtual IAppGuiNotifier,
                             public virtual Core::IDisconnect {
 public:
  explicit CCustomWidgetWrapper(ICustomWidget* widget);
  CCustomWidgetWrapper(const CCustomWidgetWrapper&) = delete;
  CCustomWidgetWrapper& operator=(const CCustomWidgetWrapper&) = delete;
  ~CCustomWidgetWrapper() override;

  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &mKeyboard; }
  GUI::IMouseTarget* GetMouseTarget() override { return &mMouse; }
  using GUI::CLightWidget::Invalidate;
  void Invalidate(int x, int y, int width, int height) override;
  void Disconnect() override;

  ICustomWidget* GetCustomWidget() const { return mWidget.get(); }

 private:
  std::unique_ptr<ICustomWidget> mWidget;
  CCustomWidgetGraphics mGraphics;
  CCustomWidgetMouseHandler mMouse;
  CCustomWidgetKeyboardHandler mKeyboard;
};

// Notes the ids the widget asks for and answers no objects (pre-parse pass).
class CPreProGuiConnect : public CPreProAppModel, public virtual IAppGuiConnect {
 public:
  CPreProGuiConnect(CSkinModelFactory& factory, CCustomWidgetWrapper& wrapper)
      : CPreProAppModel(factory), mWrapper(wrapper) {}
  IAppGuiNotifier* GetGuiNotifier() override { return &mWrapper; }

 private:
  CCustomWidgetWrapper& mWrapper;
};

// Looks the ids up in the skin's model (link time).
class CLinkGuiConnect : public CLinkAppModel, public virtual IAppGuiConnect {
 public:
  CLinkGuiConnect(CSkinModelFactory& factory, CCustomWidgetWrapper& wrapper)
      : CLinkAppModel(factory), mWrapper(wrapper) {}
  IAppGuiNotifier* GetGuiNotifier() override { return &mWrapper; }

 private:
  CCustomWidgetWrapper& mWrapper;
};

// Connects the widget when the model is linked, the widget reporting to the factory's log meanwhile. Borrows both;
// the answer is the widget's own, and a widget that failed stays in place.
class CCustomWidgetConnect : public virtual Core::TIReturnCommand<bool> {
 public:
  CCustomWidgetConnect(CSkinModelFactory& factory, CCustomWidgetWrapper& wrapper)
      : mFactory(factory), mWrapper(wrapper) {}
  bool Execute() override;

 private:
  CSkinModelFactory& mFactory;
  CCustomWidgetWrapper& mWrapper;
};

}  // namespace Orvel::AppEngine
