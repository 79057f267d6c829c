#pragma once
// The widget-side end of an action: connected to one action at a time, it mirrors the action's enabled state
// towards the widget and brackets the widget's gestures like any control.
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"
#include "datamodel/actions/IAction.h"
#include "datamodel/capture/CCapture.h"
#include "datamodel/controls/IUpdate.h"

namespace Orvel::DataModel::Controls {

class CActionControl : public Core::CCapture,
                       public virtual Core::TIConnect<const Objects::IConstAction>,
                       public virtual Core::IConstEnable {
 public:
  // The action must outlive the control, or the control be connected elsewhere first.
  explicit CActionControl(const Objects::IConstAction& action);
  CActionControl(const CActionControl&) = delete;
  CActionControl& operator=(const CActionControl&) = delete;
  ~CActionControl() override;

  // Notifies connection-changed, then enable-changed when the enabled state differs from before.
  void Connect(const Objects::IConstAction& action) override;
  // Null only before the first connection.
  const Objects::IConstAction* GetAction() const { return mAction; }
  Core::IEventProvider& GetConnectionChangedEvent() { return mConnectionChangedEvent; }

  bool IsEnabled() const override { return mAction->IsEnabled(); }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }

 private:
  void OnActionEnableChanged() { mEnableChangedEvent.Notify(); }
  static Core::IEventProvider* EnableEventOf(const Objects::IConstAction& action);

  const Objects::IConstAction* mAction = nullptr;
  Core::TCommand<CActionControl> mListener{this, &CActionControl::OnActionEnableChanged};
  Core::CEventProvider mConnectionChangedEvent;
  Core::CEventProvider mEnableChangedEvent;
};

}  // namespace Orvel::DataModel::Controls
