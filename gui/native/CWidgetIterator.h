#pragma once
// Walks the children of a widget's view as widgets: the subviews of a node of ours, or the X children
// of an adopted foreign window (each through CWidgetAdapter::GetWidgetForView).
#include "core/attributes/IConstValueIterator.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI {

class CWidgetIterator final : public Containers::IConstValueIterator<IWidget*> {
 public:
  explicit CWidgetIterator(const IWidget* owner) : mOwner(owner) {}

  bool IsDone() const override { return mCurrent == nullptr; }
  void Close() override { mCurrent = nullptr; }
  void First() override { Go(0); }
  void Next() override { Go(mIndex + 1); }
  IWidget* Current() const override { return mCurrent; }
  void Last();
  void Previous() { Go(mIndex - 1); }
  int GetIndex() const { return mIndex; }

  // Children of the view, null outside them or without a view.
  static IWidget* ChildAt(const IWidget* owner, int index);
  static int ChildCount(const IWidget* owner);

 private:
  void Go(int index);

  const IWidget* mOwner;
  IWidget* mCurrent = nullptr;
  int mIndex = -1;
};

}  // namespace Orvel::GUI
