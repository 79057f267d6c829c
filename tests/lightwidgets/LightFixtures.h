/*
 * Lets light widgets run without a window server. CHostedTree ties a fake host, an input manager
 * and the mouse and keyboard routers to a root widget; a test feeds fake events to a router, and
 * the widget that receives one writes it to a Log through its recording targets. Positions in the
 * log are in that widget's own coordinates. Repaint requests collect in the host's invalidated
 * list, and CFill remembers what its last draw was given.
 */
#pragma once
// A host widget without a server, a drawer filling its area with one colour, and light widgets
// that log what their user targets receive.
#include <memory>
#include <string>
#include <vector>

#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/light/CLightWidget.h"
#include "gui/light/LightInput.h"
#include "gui/widgets/CWidgetRoot.h"

namespace OrvelTest {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

class CFakeHost : public GUI::CWidgetRoot {
 public:
  void InvalidateRect(const C2DRectangle& rect) override { invalidated.push_back(rect); }
  void Reserved1() override {}
  void Reserved2() override {}
  bool CanBecomeKeyView() const override { return true; }
  void SetCanBecomeKeyView(bool) override {}
  void SetBufferMode(int) override {}
  void SetRedrawOnInvalidate(bool) override {}
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }
  System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  void DefaultProc(GUI::INativeEvent&) override {}
  bool IsShown() const override { return shown; }
  bool HasFocus() const override { return focused; }
  // The native focus change comes back through the keyboard target, as a real view's does.
  void SetFocus(bool focus) override {
    // An unchanged state is not reported, so the target hears of real changes alone. The new state
    // is stored before the callback, so a target that calls SetFocus with the same value from
    // inside it ends here and does not recurse.
    if (focus == focused) return;
    focused = focus;
    GUI::CDummyEvent event;
    if (keys == nullptr) return;
    if (focus)
      keys->OnFocus(event);
    else
      keys->OnLostFocus(event);
  }

  // Grows until a test clears it, so clear it after the setup when exact rectangles matter.
  std::vector<C2DRectangle> invalidated;
  bool shown = true;
  bool focused = false;
  // Not owned. While it is null a focus change is stored but reported to nobody; CHostedTree
  // points it at its keyboard router.
  GUI::IKeyboardTarget* keys = nullptr;
};

class CFill : public Graphics::C2DGraphicsBase {
 public:
  explicit CFill(C2DSize size, Graphics::CRGBColor color = {255, 0, 0}, bool transparent = false)
      : mColor(color), mTransparent(transparent) {
    SetSize(size);
  }
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override {
    lastSurface = &surface;
    ++draws;
    // The region can narrow the area. The result is kept before the fill, so a test can compare it
    // with what it expected to be redrawn.
    lastArea = GetDrawArea(region);
    surface.SetFillColor(mColor);
    surface.FillRectangle(lastArea);
  }
  bool HitTest(const C2DPoint& p) override { return C2DRectangle(C2DPoint(), GetSize()).Contains(p); }
  bool IsTransparent() const override { return mTransparent; }
  // Reports an area as changed without touching size or colour, for tests that need the
  // notification by itself.
  void Change(const C2DRectangle& rect) { GetAreaChangedEvent().Notify(rect); }

  // Kept for comparing addresses. The surface belongs to the caller of Draw and may be gone
  // afterwards.
  Graphics::IDrawSurface* lastSurface = nullptr;
  int draws = 0;
  // What the last draw was given to draw, in the drawer's coordinates.
  C2DRectangle lastArea;

 private:
  Graphics::CRGBColor mColor;
  bool mTransparent;
};

using Log = std::vector<std::string>;

// Writes one entry per event, such as "child:down(5,5)". Leave and wheel entries carry no
// position, because their event types are not IMouseEvent. The log is not owned and has to outlive
// the target.
class CRecordingMouse : public GUI::CMouseTarget {
 public:
  CRecordingMouse(std::string name, Log* log) : mName(std::move(name)), mLog(log) {}
  void OnLeftButtonDown(const GUI::IMouseEvent& e) override { Add("down", &e); }
  void OnLeftButtonUp(const GUI::IMouseEvent& e) override { Add("up", &e); }
  void OnLeftClick(const GUI::IMouseEvent& e) override { Add("click", &e); }
  void OnRightButtonDown(const GUI::IMouseEvent& e) override { Add("rdown", &e); }
  void OnRightButtonUp(const GUI::IMouseEvent& e) override { Add("rup", &e); }
  void OnRightClick(const GUI::IMouseEvent& e) override { Add("rclick", &e); }
  void OnMouseEnter(const GUI::IMouseEvent& e) override { Add("enter", &e); }
  void OnMouseMove(const GUI::IMouseEvent& e) override { Add("move", &e); }
  void OnMouseLeave(const GUI::IEvent&) override { Add("leave", nullptr); }
  void OnMouseDrag(const GUI::IMouseEvent& e) override { Add("drag", &e); }
  void OnMouseWheel(const GUI::IMouseWheelEvent&) override { mLog->push_back(mName + ":wheel"); }

 private:
  void Add(const char* what, const GUI::IMouseEvent* e) {
    std::string entry = mName + ":" + what;
    if (e != nullptr) {
      const C2DPoint p = e->GetPosition();
      entry += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    mLog->push_back(entry);
  }
  std::string mName;
  Log* mLog;
};

class CRecordingKeys : public GUI::CKeyboardTarget {
 public:
  CRecordingKeys(std::string name, Log* log) : mName(std::move(name)), mLog(log) {}
  void OnFocus(const GUI::IEvent&) override { mLog->push_back(mName + ":focus"); }
  void OnLostFocus(const GUI::IEvent&) override { mLog->push_back(mName + ":lost"); }
  bool AcceptsKey(const GUI::IKeyEvent&) override { return true; }

 private:
  std::string mName;
  Log* mLog;
};

// A filled rectangle whose user targets log into a shared list.
class CTestWidget : public GUI::CLightWidget {
 public:
  // The rectangle is split: its size goes to the drawer, its origin becomes the widget's position
  // in its parent. Without a log the entries go to the widget's private one.
  CTestWidget(std::string name, C2DRectangle rect, Log* log = nullptr, Graphics::CRGBColor color = {255, 0, 0},
              bool transparent = false)
      : fill(rect.GetSize(), color, transparent),
        mouse(name, log != nullptr ? log : &mOwnLog),
        keys(name, log != nullptr ? log : &mOwnLog) {
    SetPosition(rect.GetOrigin());
    // GetGraphics returns fill, which does not exist yet while the base constructor runs, so the
    // connection is made here. The destructor undoes it for the same reason, before fill is
    // destroyed.
    ConnectGraphics();
  }
  ~CTestWidget() override { DisconnectGraphics(); }
  Graphics::I2DGraphics* GetGraphics() override { return &fill; }
  // A target set by a test replaces the recording one, so the widget then logs no mouse events,
  // though its focus entries still appear.
  GUI::IMouseTarget* GetMouseTarget() override { return userMouse != nullptr ? userMouse : &mouse; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &keys; }

  CFill fill;
  CRecordingMouse mouse;
  CRecordingKeys keys;
  GUI::IMouseTarget* userMouse = nullptr;

 private:
  // Declared after mouse and keys, which take its address before it is constructed. That works
  // because their constructors just store the pointer.
  Log mOwnLog;
};

class CFakeMouseEvent : public GUI::IMouseEvent {
 public:
  // The flags tell which buttons are down at the time of the event, so a release passes false for
  // the button that has just gone up. Button 0 is left and 1 is right.
  explicit CFakeMouseEvent(C2DPoint p, bool left = false, bool right = false) : mP(p), mLeft(left), mRight(right) {}
  GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
  C2DPoint GetPosition() const override { return mP; }
  bool IsModifierDown(int) const override { return false; }
  bool IsButtonDown(int b) const override { return (b == 0 && mLeft) || (b == 1 && mRight); }
  bool IsAnyButtonDown() const override { return mLeft || mRight; }

 private:
  C2DPoint mP;
  bool mLeft, mRight;
};

class CFakeWheelEvent : public GUI::IMouseWheelEvent {
 public:
  GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
  std::int32_t GetDelta() const override { return 1; }
  bool IsModifierDown(int) const override { return false; }
};

// A root hosted by the fake host, with the routing a hosting adapter owns.
struct CHostedTree {
  explicit CHostedTree(C2DSize size = {100, 100}, Log* log = nullptr)
      : manager(&host),
        root(new CTestWidget("root", C2DRectangle(C2DPoint(), size), log)),
        mouse(root.get(), &manager),
        keys(&manager) {
    // Set before the tree is hosted, so that a focus change on the host already finds its router.
    host.keys = &keys;
    root->SetHost(&host, &manager);
  }
  // The order of the members matters: the manager needs the host, and the routers need the manager
  // and the root. Destruction runs backwards, so the routers go first and the host last.
  CFakeHost host;
  GUI::CLightInputManager manager;
  std::unique_ptr<CTestWidget> root;
  GUI::CLightMouseRouter mouse;
  GUI::CLightKeyboardRouter keys;
};

}  // namespace OrvelTest
