#pragma once
// The observer list behind every change event. Notify runs every subscribed command once, in
// subscription order, on the calling thread; see TListenerList for the rules during a walk.
// A provider must not be destroyed by one of its own listeners.
#include "core/events/IEventProvider.h"
#include "core/events/TListenerList.h"

namespace Orvel::Core {

class CEventProvider : public virtual IEventProvider, public virtual INotify {
 public:
  CEventProvider() = default;
  CEventProvider(const CEventProvider&) = delete;
  CEventProvider& operator=(const CEventProvider&) = delete;
  ~CEventProvider() override = default;

  void AddListener(ICommand* listener) override;
  void RemoveListener(ICommand*& listener, bool deleteIt) override;
  void RemoveAllListener(ICommand* listener) override;
  void Notify() override;

  // Disabled, Notify only counts. Enabling resets the count and replays nothing.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return mEnabled; }
  int GetMissedCount() const { return mMissed; }
  int GetListenerCount() const { return mListeners.GetCount(); }

 private:
  TListenerList<ICommand> mListeners;
  int mMissed = 0;
  bool mEnabled = true;
};

}  // namespace Orvel::Core

namespace Orvel::CoreUtilities {

// Subscribes a command for its own lifetime; on destruction removes every subscription of that
// command, also ones made by others. Owns neither the provider nor the command.
class CCallbackHelper {
 public:
  CCallbackHelper(Orvel::Core::IEventProvider* provider, Orvel::Core::ICommand* listener);
  CCallbackHelper(const CCallbackHelper&) = delete;
  CCallbackHelper& operator=(const CCallbackHelper&) = delete;
  virtual ~CCallbackHelper();

 private:
  Orvel::Core::IEventProvider* mProvider;
  Orvel::Core::ICommand* mListener;
};

}  // namespace Orvel::CoreUtilities
