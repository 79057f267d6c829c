#pragma once
// The GUI thread's bounded round of work, run once per editor idle call and repeatedly by modal loops:
// the window system's events, posted commands, due timers, then one redraw of every damaged window.
#include <cstdint>
#include <functional>

namespace Orvel::GUI {
class CRunLoop;
}

namespace Orvel::GUI::WindowSystem {

// About this much work per call; what is left waits for the next call.
constexpr uint64_t kGuiPumpBudgetNanoseconds = 5000000;

// Returns the number of events and callbacks handled (the redraw not counted). Only the calling thread's windows
// are handled and drawn: what is read here for another thread's waits for that thread's pump.
int PumpGUI(CRunLoop& loop, uint64_t budgetNanoseconds = kGuiPumpBudgetNanoseconds);

// Whether the window system still needs the loop: it watches the connection, or a window made on it lives.
bool IsConnectionInUseBy(const CRunLoop& loop);
// Before a loop goes: the window system no longer watches or wakes it.
void ForgetRunLoop(CRunLoop& loop);

// Pumps until answered() is true or the connection is lost, sleeping in the run loop between rounds.
// Used by menus, message boxes and dialogs. On a CModalFiber (a host's call) it never sleeps: it parks, and
// each resume (the host's next idle call) is one round; a cancel ends it unanswered. Off a fiber, the GUI lock
// is let go while it sleeps.
void RunModalLoop(CRunLoop& loop, const std::function<bool()>& answered);

}  // namespace Orvel::GUI::WindowSystem
