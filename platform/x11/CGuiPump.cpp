#include "platform/windowing/CGuiPump.h"

#include "platform/runloop/CGuiLock.h"
#include "platform/runloop/CModalFiber.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/WindowRelations.h"

namespace Orvel::GUI::WindowSystem {

using X11::CXLibraryConnection;

namespace {
constexpr uint64_t kOwnerCheckNanoseconds = 100'000'000;
}  // namespace

int PumpGUI(CRunLoop& loop, uint64_t budgetNanoseconds) {
  CXLibraryConnection& library = CXLibraryConnection::Get();
  const uint64_t deadline = loop.Now() + budgetNanoseconds;
  // The loop's poll below watches the X socket: reading here takes only what Xlib already holds or owes.
  int handled = library.DispatchEvents(&loop, deadline, X11::CXLibraryConnection::Socket::WatchedByLoop);
  // A host hides its window with no event of ours: looked at a few times a second while our windows depend on it.
  thread_local uint64_t lastOwnerCheck = 0;
  if (loop.Now() - lastOwnerCheck >= kOwnerCheckNanoseconds) {
    lastOwnerCheck = loop.Now();
    X11::CloseWindowsOfHiddenOwners();
  }
  if (loop.Now() < deadline || handled == 0) handled += loop.PumpUntil(deadline);
  library.RedrawAll();
  return handled;
}

void RunModalLoop(CRunLoop& loop, const std::function<bool()>& answered) {
  CXLibraryConnection& library = CXLibraryConnection::Get();
  if (CModalFiber* fiber = CModalFiber::GetCurrent()) {
    // Inside a host's call: the call returns now, and each of the host's idle calls is one round of the wait.
    while (!answered()) {
      const auto& connection = library.GetConnection();
      if (connection && !connection->IsAlive() && loop.GetPostedCount() == 0 && loop.GetTimerCount() == 0) return;
      if (!fiber->Park()) return;
      PumpGUI(loop);
    }
    return;
  }
  while (!answered()) {
    const auto& connection = library.GetConnection();
    // Without a live server nothing can answer from the screen; posted work and timers still may.
    if (PumpGUI(loop) == 0) {
      if (connection && !connection->IsAlive() && loop.GetPostedCount() == 0 && loop.GetTimerCount() == 0) return;
      // Another thread's editor goes on meanwhile; what wakes this one runs at the next round.
      CGuiSectionGap gap;
      loop.Wait(10);
    }
  }
}

bool IsConnectionInUseBy(const CRunLoop& loop) {
  return CXLibraryConnection::Get().IsUsedBy(&loop);
}

void ForgetRunLoop(CRunLoop& loop) {
  CXLibraryConnection::Get().ForgetLoop(&loop);
}

}  // namespace Orvel::GUI::WindowSystem
