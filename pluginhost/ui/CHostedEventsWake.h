#pragma once
// Brings a hosted plug-in's parameter reports from its own threads (its audio thread too) to the GUI thread: the
// plug-in's thread only writes to an eventfd, never blocking nor allocating; the GUI thread's run loop, watching that
// descriptor, delivers the waiting reports to the parameters' listeners.
#include "core/commands/TCommand.h"
#include "plugin/hosting/IAudioPlugin.h"

namespace Orvel::GUI {
class CRunLoop;
}

namespace Orvel::Audio::VSTHost {
class CVSTHostParamsAdapter;
}

namespace Orvel::Audio::PluginHost {

class CHostedEventsWake : public virtual Core::ICommand {
 public:
  CHostedEventsWake();
  CHostedEventsWake(const CHostedEventsWake&) = delete;
  CHostedEventsWake& operator=(const CHostedEventsWake&) = delete;
  ~CHostedEventsWake() override;

  // On the GUI thread: the plug-in whose reports are delivered on this thread's run loop from now on (null: none).
  // The previous one is let go first, and nothing of it runs here afterwards.
  void Follow(Plugin::IAudioPlugin* plugin);
  // Any thread: the GUI thread delivers at its next pump.
  void Execute() override;

 private:
  void OnReadable();

  int mFd = -1;
  GUI::CRunLoop* mLoop = nullptr;
  VSTHost::CVSTHostParamsAdapter* mParams = nullptr;
  Core::TCommand<CHostedEventsWake> mReadable{this, &CHostedEventsWake::OnReadable};
};

}  // namespace Orvel::Audio::PluginHost
