#pragma once
// The push button: a native widget drawn by the toolkit, 80 x 25 until sized otherwise, reachable by
// Tab. A click (the user's, Space while it has the focus, Return while it is its window's default,
// or Click) notifies the click event.
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/string/CCharString.h"
#include "gui/controls/CButtonCell.h"
#include "gui/controls/IButton.h"
#include "gui/native/CWidget.h"

namespace Orvel::GUI::Widgets {

class CButton : public CWidget, public IButton {
 public:
  CButton();
  ~CButton() override;

  // Makes the button's view under parent's. The title is set afterwards.
  bool Create(IWidget& parent);
  // Null reads as "".
  void SetTitle(const char* utf8);
  // Notified after every click; a listener may delete the button.
  Core::IEventProvider* GetClickEvent() { return mClickEvent.get(); }

  // IButton
  void SetDefault(bool isDefault) override;
  void Click() override;

  // The default button of the window whose view tree holds view, or null.
  static CButton* GetWindowDefault(Core::ViewHandle view);

  void Enable(bool enable) override;
  IWidgetGraphics* GetGraphics() override { return &mCell; }
  IMouseTarget* GetMouseTarget() override { return &mCell; }
  IKeyboardTarget* GetKeyboardTarget() override { return &mCell; }

 protected:
  void OnClick();
  bool DoCreate(IWidget& parent) override { return Create(parent); }
  void OnNativeDestroy(INativeEvent& event) override;
  // A disabled control takes no keyboard focus.
  bool OnAcceptsFirstResponder() override { return IsEnabled() && CWidget::OnAcceptsFirstResponder(); }

 private:
  // Shared, so that a listener deleting the button does not delete the list being walked.
  std::shared_ptr<Core::CEventProvider> mClickEvent;
  Core::TCommand<CButton> mClickCommand;
  CButtonCell mCell;
  Core::CCharString mTitle;
};

}  // namespace Orvel::GUI::Widgets
