#pragma once
// Making an object's view under a parent of one of the toolkit's three kinds. The light and window forms end in
// CreateInWidget by default (the light parent's host widget, the window's content); objects that need more of
// those parents (a position, a window handle) override CreateInLightWidget or CreateInWindow. A missing parent,
// host or content answers false.
namespace Orvel::GUI {

class IWidget;
class ILightWidget;
class IWindow;

class IChildCreate {
 public:
  virtual bool CreateInWidget(IWidget& parent) = 0;
  virtual bool CreateInLightWidget(ILightWidget& parent);
  virtual bool CreateInWindow(IWindow& parent);

  // The forms the skin's open commands call, one per kind of parent.
  bool Create(ILightWidget* parent) { return parent != nullptr && CreateInLightWidget(*parent); }
  bool Create(IWidget* parent) { return parent != nullptr && CreateInWidget(*parent); }
  bool Create(IWindow* parent) { return parent != nullptr && CreateInWindow(*parent); }

  // A skin's UI data owns the objects it made through this interface.
  virtual ~IChildCreate() = default;
};

}  // namespace Orvel::GUI
