/*
 * Starts openers and keeps the running ones in a list that a single repeating timer polls. Open
 * adds to the list and starts the timer when none runs; Poll drops the openers that have ended,
 * stops the timer once the list is empty and then reports the failures.
 */
#include "platform/runloop/CDocumentOpeners.h"

#include "core/files/SystemUtils.h"

namespace Orvel::GUI {

namespace SystemUtils = System::SystemUtils;

namespace {

std::string Quoted(const char* text) {
  return std::string("\"") + (text != nullptr ? text : "") + "\"";
}

}  // namespace

CDocumentOpeners::CDocumentOpeners(Report report) : mReport(std::move(report)) {}

CDocumentOpeners::~CDocumentOpeners() {
  // The loop keeps a pointer to mPoll, so the timer must go before this object does.
  StopTimer();
  for (const Running& opener : mRunning) SystemUtils::ForgetDocumentOpener(opener.pid);
}

bool CDocumentOpeners::Open(const char* text, CRunLoop* loop) {
  int pid = 0;
  switch (SystemUtils::StartDocumentOpener(text, pid)) {
    case SystemUtils::EOpenerStart::kRefused:
      if (mReport)
        mReport("Could not open " + Quoted(text) + ": it is neither a web address nor a file of the plug-in.");
      return false;
    case SystemUtils::EOpenerStart::kNoOpener:
      if (mReport)
        mReport("Could not open " + Quoted(text) +
                ": no program to open it was found. Please install xdg-open (package xdg-utils).");
      return false;
    case SystemUtils::EOpenerStart::kStarted:
      break;
  }
  if (loop == nullptr) loop = CRunLoop::GetCurrent();
  // The one timer belongs to one loop, so an opener meant for another loop is not watched. Once
  // StopTimer has cleared mLoop, the next Open may pick any loop.
  if (loop == nullptr || (mLoop != nullptr && loop != mLoop)) {
    SystemUtils::ForgetDocumentOpener(pid);
    return true;
  }
  mRunning.push_back(Running{pid, text});
  if (mTimer == 0) {
    mLoop = loop;
    mTimer = loop->AddTimer(loop->Now() + kPollNanoseconds, kPollNanoseconds, &mPoll);
  }
  return true;
}

void CDocumentOpeners::Poll() {
  std::vector<std::string> failed;
  // The predicate polls each opener once and copies the text of a failed one before its entry is
  // erased.
  std::erase_if(mRunning, [&failed](const Running& opener) {
    const SystemUtils::EOpenerState state = SystemUtils::PollDocumentOpener(opener.pid);
    if (state == SystemUtils::EOpenerState::kFailed) failed.push_back(opener.text);
    return state != SystemUtils::EOpenerState::kRunning;
  });
  // Stopped before the reports, so an Open made during one finds mTimer at 0 and starts a new
  // timer.
  if (mRunning.empty()) StopTimer();
  // Last: a report may show a message box that runs the loop (and this timer) before it returns.
  for (const std::string& text : failed)
    if (mReport) mReport("Could not open " + Quoted(text.c_str()) + ": the program that opens it reported an error.");
}

void CDocumentOpeners::StopTimer() {
  if (mLoop != nullptr && mTimer != 0) mLoop->RemoveTimer(mTimer);
  mTimer = 0;
  mLoop = nullptr;
}

}  // namespace Orvel::GUI
