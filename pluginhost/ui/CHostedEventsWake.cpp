#include "pluginhost/ui/CHostedEventsWake.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/runloop/CRunLoop.h"
#include "pluginhost/CVSTPluginAdapter.h"

namespace Orvel::Audio::PluginHost {

CHostedEventsWake::CHostedEventsWake() : mFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CHostedEventsWake::~CHostedEventsWake() {
  Follow(nullptr);
  if (mFd >= 0) close(mFd);
}

void CHostedEventsWake::Follow(Plugin::IAudioPlugin* plugin) {
  if (mParams != nullptr) {
    // Only our own wake is taken back: another follower of the same plug-in may have set its own since.
    if (mParams->GetRaisedWake() == this) mParams->SetRaisedWake(nullptr);
    mParams = nullptr;
  }
  if (mLoop != nullptr) {
    mLoop->RemoveDescriptor(mFd);
    mLoop = nullptr;
  }
  auto* adapter = dynamic_cast<VSTHost::CVSTPluginAdapter*>(plugin);
  if (adapter == nullptr || adapter->GetVSTProcessor() == nullptr) return;
  mParams = &adapter->GetVSTProcessor()->GetParamAdapters();
  GUI::CRunLoop* loop = GUI::CRunLoop::GetCurrent();
  if (loop != nullptr && mFd >= 0 && loop->AddDescriptor(mFd, &mReadable)) {
    mLoop = loop;
    mParams->SetRaisedWake(this);
  }
  // This thread delivers from now on, starting with what waits already.
  mParams->DeliverRaised();
}

void CHostedEventsWake::Execute() {
  if (mFd < 0) return;
  const uint64_t one = 1;
  // A full counter still reads as readable: nothing is lost when the write fails.
  [[maybe_unused]] const ssize_t written = write(mFd, &one, sizeof one);
}

void CHostedEventsWake::OnReadable() {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(mFd, &count, sizeof count);
  if (mParams != nullptr) mParams->DeliverRaised();
}

}  // namespace Orvel::Audio::PluginHost
