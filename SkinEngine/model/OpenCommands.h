#pragma once
// Opening the views of a parsed skin: each element queues one of these and the loader runs them, in element
// order, after linking. They own nothing. The result of creating a view is not looked at: one view that fails
// leaves the others to open. The object types default to the toolkit's interfaces; only running a command
// needs their definitions.
#include "core/commands/ICommand.h"

namespace Orvel::GUI {
class IWidget;
class IChildCreate;
class ICreatableWidget;
}  // namespace Orvel::GUI

// Creates an object that attaches to its parent without taking part in the layout (tooltips, popup menus).
template <class Parent, class Object = Orvel::GUI::IChildCreate>
class TOpenWindowCommand : public virtual Orvel::Core::ICommand {
 public:
  TOpenWindowCommand(Object* object, Parent* parent) : mObject(object), mParent(parent) {}

  void Execute() override {
    if (mObject != nullptr && mParent != nullptr) mObject->Create(mParent);
  }

 private:
  Object* mObject;
  Parent* mParent;
};

// Creates a native widget and, when a reference widget is given, stacks its view just above the reference's.
template <class Parent, class Widget = Orvel::GUI::ICreatableWidget, class Reference = Orvel::GUI::IWidget>
class TOpenWidgetCommand : public virtual Orvel::Core::ICommand {
 public:
  TOpenWidgetCommand(Widget* widget, Parent* parent, Reference* reference)
      : mWidget(widget), mParent(parent), mReference(reference) {}

  void Execute() override {
    if (mWidget == nullptr || mParent == nullptr) return;
    mWidget->Create(mParent);
    if (mReference != nullptr) mWidget->PlaceAbove(mReference);
  }

 private:
  Widget* mWidget;
  Parent* mParent;
  Reference* mReference;
};
