#include "datamodel/controls/CActionControl.h"

namespace Orvel::DataModel::Controls {

CActionControl::CActionControl(const Objects::IConstAction& action) {
  Connect(action);
}

CActionControl::~CActionControl() {
  if (mAction != nullptr) {
    if (Core::IEventProvider* event = EnableEventOf(*mAction)) event->RemoveAllListener(&mListener);
  }
}

// The enable event is a listener list, not part of the action's value: subscribing changes nothing a reader of
// the action sees.
Core::IEventProvider* CActionControl::EnableEventOf(const Objects::IConstAction& action) {
  return const_cast<Objects::IConstAction&>(action).GetEnableChangedEvent();
}

void CActionControl::Connect(const Objects::IConstAction& action) {
  const bool wasEnabled = mAction == nullptr || mAction->IsEnabled();
  if (mAction != nullptr) {
    if (Core::IEventProvider* event = EnableEventOf(*mAction)) event->RemoveAllListener(&mListener);
  }
  mAction = &action;
  if (Core::IEventProvider* event = EnableEventOf(action)) event->AddListener(&mListener);
  mConnectionChangedEvent.Notify();
  if (mAction->IsEnabled() != wasEnabled) mEnableChangedEvent.Notify();
}

}  // namespace Orvel::DataModel::Controls
