#pragma once
// The check box: a native widget drawn by the toolkit, 18 x 18 until sized otherwise, reachable by
// Tab, shown as a box with a tick or, push-like, as a push button that stays in while on; the style
// can change at any time without making the control again. A user's click toggles the state, then
// the derived class's handler runs, then the click event is notified. SetChecked notifies nothing.
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/string/CCharString.h"
#include "gui/controls/CButtonCell.h"
#include "gui/controls/IButtonEventsHandler.h"
#include "gui/native/CWidget.h"

namespace Orvel::GUI::Widgets {

class CCheckBoxBase : public CWidget {
 public:
  CCheckBoxBase();
  ~CCheckBoxBase() override;

  // Makes the box's view under parent's in the current style, then invalidates it, so that a
  // derived class can bring the state in line with its value. Title and state are set afterwards.
  bool Create(IWidget& parent);
  // Null reads as "".
  void SetTitle(const char* utf8);
  void SetPushLike(bool pushLike);
  bool IsPushLike() const { return mPushLike; }
  void SetChecked(bool checked);
  bool IsChecked() const;
  // Notified after every click, after the handler.
  Core::IEventProvider* GetClickEvent() { return mClickEvent.get(); }

  void Enable(bool enable) override;
  IWidgetGraphics* GetGraphics() override { return &mCell; }
  IMouseTarget* GetMouseTarget() override { return &mCell; }
  IKeyboardTarget* GetKeyboardTarget() override { return &mCell; }

 protected:
  virtual IButtonEventsHandler* GetEventsHandler() = 0;
  void OnClick();
  bool DoCreate(IWidget& parent) override { return Create(parent); }
  void OnNativeDestroy(INativeEvent& event) override;
  // A disabled control takes no keyboard focus.
  bool OnAcceptsFirstResponder() override { return IsEnabled() && CWidget::OnAcceptsFirstResponder(); }

 private:
  void ApplyStyle();

  std::shared_ptr<Core::CEventProvider> mClickEvent;
  Core::TCommand<CCheckBoxBase> mClickCommand;
  CButtonCell mCell;
  bool mPushLike = false;
  Core::CCharString mTitle;
  // Cleared by the destructor: a handler that deletes the box ends the click there.
  std::shared_ptr<bool> mAlive;
};

}  // namespace Orvel::GUI::Widgets
