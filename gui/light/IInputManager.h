#pragma once
// Keyboard focus and mouse capture of one tree of light widgets.
namespace Orvel::GUI {

class ILightWidget;

class IInputManager {
 public:
  // Answers the previous focus.
  virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
  virtual ILightWidget* GetFocus() const = 0;
  // Answers the previous capture.
  virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
  virtual ILightWidget* GetCapture() const = 0;
  // Null counts as captured when nothing is.
  virtual bool IsCaptured(const ILightWidget* widget) const = 0;
  // The widget leaves the tree or dies: focus, capture and hover pointing into its subtree are
  // dropped, without notifications.
  virtual void ForgetSubtree(const ILightWidget* widget) = 0;
  virtual ~IInputManager() = default;
};

}  // namespace Orvel::GUI
