#pragma once
// A widget without a native view of its own. Light widgets form trees whose root a native widget
// hosts: it draws the tree into its view and routes input to the widget under the pointer or
// holding the focus.
#include "core/attributes/IConstValueIterator.h"
#include "core/events/CEventProvider.h"
#include "datamodel/drawers/I2DGraphics.h"
#include "gui/targets/IInputTargets.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::Containers {

// A walk in both directions: First/Next from the front, Last/Previous from the back.
template <class V>
class I2WaysIterator : public virtual IConstValueIterator<V> {
 public:
  virtual void Last() = 0;
  virtual void Previous() = 0;
};

}  // namespace Orvel::Containers

namespace Orvel::GUI {

class IInputManager;
class ILightWidget;

// What drawers show per widget; tested in this order: disabled, mouse over, focused, normal.
enum EWidgetState : int { kStateDisabled = 0, kStateNormal = 1, kStateFocused = 2, kStateMouseOver = 3 };

// The widget state with its change event, fired only when the value really changes.
class CWidgetStateValue {
 public:
  EWidgetState Get() const { return mValue; }
  void Set(EWidgetState value) {
    if (value == mValue) return;
    mValue = value;
    mChanged.Notify();
  }
  Core::IEventProvider& GetChangedEvent() { return mChanged; }

 private:
  EWidgetState mValue = kStateNormal;
  Core::CEventProvider mChanged;
};

class ILightWidget : public virtual IWidgetBase {
 public:
  // Notifies the moved event here and in the whole subtree.
  virtual void NotifyMoved() = 0;
  // The root's host and input manager, for every widget of the tree.
  virtual IWidget* GetHostWidget() const = 0;
  virtual IInputManager* GetInputManager() const = 0;
  // Makes the widget a root (leaving its parent first).
  virtual void SetHost(IWidget* host, IInputManager* manager) = 0;
  virtual ILightWidget* GetParent() const = 0;
  // owned: 1 when the parent deletes the widget.
  virtual void SetParent(ILightWidget* parent, int owned) = 0;
  virtual void AddChild(ILightWidget* child, int owned) = 0;
  // The owned flag the child had (the caller owns it from now on when 1); 0 for a non-child.
  virtual int RemoveChild(ILightWidget* child) = 0;
  virtual void RemoveAllChildren() = 0;
  // A new iterator over the children, bottom to top; the caller deletes it.
  virtual Containers::I2WaysIterator<ILightWidget*>* GetChildren() const = 0;
  virtual Graphics::I2DGraphics* GetGraphics() = 0;
  virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
  // Draws the widget with its subtree.
  virtual Graphics::I2DGraphics* GetRecursiveGraphics() = 0;
  virtual IKeyboardTarget* GetLightKeyboardTarget() = 0;
  virtual IMouseTarget* GetLightMouseTarget() = 0;
  virtual CWidgetStateValue& GetState() = 0;
  // Keeps the subtree in a bitmap that is drawn again only after a change inside it.
  virtual void SetBuffered(bool buffered) = 0;
  virtual bool IsBuffered() const = 0;
  // True after the wheel was handed to the widget when nothing of it used the wheel: it goes on then to what
  // holds the tree (a scroll pane scrolls).
  virtual bool LeftWheelUnused() const { return false; }
};

}  // namespace Orvel::GUI
