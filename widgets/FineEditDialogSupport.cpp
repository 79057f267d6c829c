/*
 * Closes a dialog's window later through its thread invoker, centres a field in its content, fills
 * the background and places the frame. The functions keep no state between calls. Only the posted
 * close outlives its call, and it shares a flag with the caller to learn whether the window may
 * still be used.
 */
#include "widgets/FineEditDialogSupport.h"

#include "core/commands/ICommand.h"
#include "core/loop/IThreadInvoker.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/layout/CLayoutOptions.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/native/IWindow.h"
#include "gui/window/CWindowBase.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::DataModel::GUIWidgets::FineEditDialogSupport {

namespace {

// Holds a plain reference to the window, which may be gone when Execute runs. The shared pointer
// keeps the flag readable until then, so the flag is tested before the window is touched; its
// owner must set it to false before the window is destroyed.
class CFineEditPostedClose final : public Core::ICommand {
 public:
  CFineEditPostedClose(GUI::CWindowBase& window, std::shared_ptr<bool> alive)
      : mWindow(window), mAlive(std::move(alive)) {}
  void Execute() override {
    if (*mAlive) mWindow.Close();
  }

 private:
  GUI::CWindowBase& mWindow;
  std::shared_ptr<bool> mAlive;
};

}  // namespace

void PostClose(GUI::CWindowBase& window, const std::shared_ptr<bool>& alive) {
  System::IThreadInvoker* invoker = window.GetThreadInvoker();
  if (invoker == nullptr) return;
  invoker->InvokeAsync(new CFineEditPostedClose(window, alive), true);
}

bool LayOutField(GUI::IWidget& content, GUI::IWidget& field) {
  GUI::CWidgetLayoutCell contentCell(&content, 0, 0, 0, Layout::kRow);
  contentCell.SetAutoWidth(true);
  contentCell.SetAutoHeight(true);
  auto* creatable = dynamic_cast<GUI::IChildCreate*>(&field);
  // A field that cannot be created as a child, or whose creation fails, ends the call before any
  // layout is enabled.
  if (creatable == nullptr || !creatable->Create(&content)) return false;
  Layout::CLayoutOptions options;
  options.SetHAlign(Core::Align::kHCenter);
  options.SetVAlign(Core::Align::kVCenter);
  options.SetWidth(-1.0f);
  options.SetHeight(-1.0f);
  options.SetFlex(0.0f);
  contentCell.AddCell(new GUI::CWidgetLayoutCell(&field, 0, 0, 0, Layout::kRow), options, 1);
  contentCell.EnableLayout(true);
  contentCell.SetPosition(Core::C2DPoint(0, 0));
  return true;
}

void DrawBackground(const GUI::CWidgetDrawContext& context) {
  context.surface.SetFillColor(Graphics::CRGBColor{236, 236, 236});
  context.surface.FillRectangle(context.dirty);
}

void PlaceFrameAt(GUI::IWindow& window, const Core::C2DPoint& screen) {
  const Core::C2DPoint frame = GUI::WindowSystem::GetFrameOffset(window.GetNativeHandle());
  // With a frame offset of (8, 31), the screen point (100, 200) becomes (108, 231).
  window.SetPosition(Core::C2DPoint(screen.x + frame.x, screen.y + frame.y));
}

}  // namespace Orvel::DataModel::GUIWidgets::FineEditDialogSupport
