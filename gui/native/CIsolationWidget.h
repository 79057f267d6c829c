#pragma once
// The plain native widgets: the isolation widget the editor puts between the host's window and its own
// views (draws nothing, handles no input itself), and the custom widget the skin window derives from.
// Both are made under a parent widget's view or under a foreign window.
#include "gui/native/CWidget.h"

namespace Orvel::GUI {

class CIsolationWidget : public CWidget {
 public:
  using CWidget::Create;

 protected:
  bool DoCreate(IWidget& parent) override { return Create(parent.GetNativeHandle()); }
};

class CCustomWidget : public CWidget {
 public:
  using CWidget::Create;

 protected:
  bool DoCreate(IWidget& parent) override { return Create(parent.GetNativeHandle()); }
};

}  // namespace Orvel::GUI
