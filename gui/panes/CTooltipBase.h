#pragma once
// Shows a text as the tooltip of a native widget, of a light widget (through the native widget that
// hosts it) or of a window's content widget. The rectangle is registered with its window's tooltip
// manager and registered again whenever the widget moves or changes size; the text is read from its
// source only when the tip is about to show, so it is always the current one. Appearance settings are
// taken and ignored: every tooltip of ours looks the same. GUI thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/TCommand.h"
#include "core/events/TIValue.h"
#include "graphics/fonts/IFont.h"
#include "gui/native/CWidget.h"
#include "gui/panes/CTooltipManager.h"

namespace Orvel::GUI {
class ILightWidget;
class IWindow;
class CWidgetRoot;
}  // namespace Orvel::GUI

namespace Orvel::GUI::Widgets {

class CTooltipBase : public virtual IChildCreate, public ITooltipOwner {
 public:
  // text is not owned and must outlive the tooltip.
  explicit CTooltipBase(const Core::TIConstValue<const char*>& text, bool balloon = false);
  CTooltipBase(const CTooltipBase&) = delete;
  CTooltipBase& operator=(const CTooltipBase&) = delete;
  ~CTooltipBase() override;

  // Each detaches from what it was attached to first. False (and nothing registered) for a light
  // widget without a host; a later move or resize registers it once there is one.
  bool CreateInLightWidget(ILightWidget& light) override;
  bool CreateInWidget(IWidget& widget) override;
  // The window's content widget; false without one.
  bool CreateInWindow(IWindow& window) override;

  void SetFont(const Graphics::IFont& font);
  // Taken and ignored.
  std::uint32_t GetBackgroundColor() const { return 0; }
  std::uint32_t GetTextColor() const { return 0; }
  void SetBackgroundColor(std::uint32_t color) {}
  void SetTextColor(std::uint32_t color) {}
  void SetDelay(int milliseconds) {}
  void SetShowTime(int milliseconds) {}
  void SetShowOnClick(bool show) {}

  // The registered rectangle's tag (-1: none).
  std::int64_t GetTag() const { return mTag; }
  bool IsBalloon() const { return mBalloon; }
  // ITooltipOwner: the text at point (the registered view's coordinates), or false where the widget is
  // hidden or its hit test refuses the point.
  bool GetTooltipText(const Core::C2DPoint& point, std::string& text) override;

 private:
  void Detach();
  void Unregister();
  void Register();
  void Subscribe();
  void Unsubscribe();
  void OnTextChanged() {}
  void OnWidgetGone();
  // The light widget's rectangle in its host's view, clipped to its ancestors.
  Core::C2DRectangle LightRect() const;

  const Core::TIConstValue<const char*>& mText;
  bool mBalloon;
  std::unique_ptr<Graphics::IFont> mFont;
  IWidget* mWidget = nullptr;
  ILightWidget* mLight = nullptr;
  CWidgetRoot* mWatchedRoot = nullptr;  // the native widget whose end we hear of
  Core::TCommand<CTooltipBase> mTextCommand;
  Core::TCommand<CTooltipBase> mRefreshCommand;
  Core::TCommand<CTooltipBase> mGoneCommand;
  std::int64_t mTag = -1;
};

}  // namespace Orvel::GUI::Widgets
