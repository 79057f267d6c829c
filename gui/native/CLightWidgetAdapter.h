#pragma once
// A native widget whose whole content is one tree of light widgets: it draws the tree, mirrors its
// size and enabled state with the root's, and routes its mouse and keyboard input into the tree.
#include <memory>

#include "core/commands/TCommand.h"
#include "gui/light/CLightTreeHost.h"
#include "gui/native/CWidget.h"
#include "gui/widgets/IWidgetEventsTarget.h"

namespace Orvel::GUI {

class CLightWidgetAdapter : public CWidget {
 public:
  using CInputManager = CLightInputManager;
  using CMouseTarget = CLightMouseRouter;
  using CKeyboardTarget = CLightKeyboardRouter;

  // owned: 1 when the root is deleted with the adapter. The adapter draws through its own bitmap
  // (buffer mode 2) and takes the root's size and enabled state at once.
  CLightWidgetAdapter(ILightWidget* root, int owned);
  ~CLightWidgetAdapter() override;

  using CWidget::Create;
  // Drops focus and hover and removes every child of the root; the root stays.
  void Clear() { mTree->Clear(); }
  ILightWidget* GetLightWidget() { return mTree->GetRoot(); }
  CInputManager& GetInputManager() { return mTree->GetInputManager(); }

  void SetAcceptsMouse(bool accepts) override;
  void SetCursor(const ICursor* cursor) override;
  // The hovered light widget's cursor, the system arrow when that one holds no platform cursor; null
  // when nothing is hovered.
  ICursor* GetCursor() const override;
  bool HitTest(const Core::C2DPoint& point) override;
  IWidgetGraphics* GetGraphics() override;
  IWidgetEventsTarget* GetWidgetEventsTarget() override { return &mEvents; }
  IMouseTarget* GetMouseTarget() override;
  IKeyboardTarget* GetKeyboardTarget() override;

 protected:
  bool DoCreate(IWidget& parent) override { return Create(parent.GetNativeHandle()); }

 private:
  // The tree's drawing as the native widget's graphics.
  class CTreeGraphics : public IWidgetGraphics {
   public:
    explicit CTreeGraphics(CLightTreeHost& tree) : mTree(tree) {}
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override;

   private:
    CLightTreeHost& mTree;
  };

  // Size, enabling and closing reach the tree, then the native widget's own handler.
  class CEvents : public CWidgetEventsTarget {
   public:
    CEvents(CLightWidgetAdapter& owner, IWidgetEventsTarget* next) : CWidgetEventsTarget(next), mOwner(owner) {}
    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;
    void OnClose(const IEvent& event) override;

   private:
    CLightWidgetAdapter& mOwner;
  };

  // The widget's own enabling reaches the root also where no view notification comes.
  void OnOwnEnabled();

  CEvents mEvents;
  Core::TCommand<CLightWidgetAdapter> mEnabledCommand;
  // Made at the first need: light widgets cannot make it themselves.
  mutable std::unique_ptr<ICursor> mArrow;
  // Made last: the tree sets the widget's size and enabled state while it is built.
  std::unique_ptr<CLightTreeHost> mTree;
  std::unique_ptr<CTreeGraphics> mGraphics;
};

}  // namespace Orvel::GUI
