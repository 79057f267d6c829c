#pragma once
// Opening the views of a parsed skin: each element queues one of these and the loader runs them, in element
// order, after linking. They own nothing. The result of creating a view is not looked at: one view that fails
// leaves the others to open.
#include "core/commands/ICommand.h"
#include "gui/widgets/IChildCreate.h"

// Creates an object that attaches to its parent without taking part in the layout (tooltips, popup menus).
template <class Parent>
class TOpenWindowCommand : public virtual Orvel::Core::ICommand {
 public:
  TOpenWindowCommand(Orvel::GUI::IChildCreate* object, Parent* parent) : mObject(object), mParent(parent) {}

  void Execute() override {
    if (mObject != nullptr && mParent != nullptr) mObject->Create(*mParent);
  }

 private:
  Orvel::GUI::IChildCreate* mObject;
  Parent* mParent;
};

// Creates a native widget and, when a reference widget is given, stacks it just above the reference.
template <class Parent>
class TOpenWidgetCommand : public virtual Orvel::Core::ICommand {
 public:
  TOpenWidgetCommand(Orvel::GUI::ICreatableWidget* widget, Parent* parent, Orvel::GUI::IWidget* reference)
      : mWidget(widget), mParent(parent), mReference(reference) {}

  void Execute() override {
    if (mWidget == nullptr || mParent == nullptr) return;
    mWidget->Create(*mParent);
    if (mReference != nullptr) mWidget->PlaceAbove(*mReference);
  }

 private:
  Orvel::GUI::ICreatableWidget* mWidget;
  Parent* mParent;
  Orvel::GUI::IWidget* mReference;
};
