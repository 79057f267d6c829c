#pragma once
// What the skin loader needs of the toolkit to open views it built while parsing: something that creates its
// native view under a parent of one of three kinds, and a widget that can be restacked above another one.

namespace Orvel::GUI {

// Only what opening needs of a window and of a light widget; the toolkit gives them their operations.
class IWindow {
 public:
  virtual ~IWindow() = default;
};

class ILightWidget {
 public:
  virtual ~ILightWidget() = default;
};

class IWidget {
 public:
  // Moves this widget's native view to just above reference's among the subviews of its superview.
  virtual void PlaceAbove(IWidget& reference) = 0;
  virtual ~IWidget() = default;
};

class IChildCreate {
 public:
  // Each creates the native view under the parent; false when it could not be made.
  virtual bool Create(ILightWidget& parent) = 0;
  virtual bool Create(IWidget& parent) = 0;
  virtual bool Create(IWindow& parent) = 0;
  virtual ~IChildCreate() = default;
};

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate {};

}  // namespace Orvel::GUI
