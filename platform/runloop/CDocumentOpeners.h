#pragma once
// Documents and addresses handed to the system's opener from the GUI thread. Nothing waits for an opener: the
// run loop looks at the ones still running on a short timer, which stops once every one has been reaped, so none
// is left a zombie; one that cannot be started or that fails is reported as a message.
#include <functional>
#include <string>
#include <vector>

#include "core/commands/ICommand.h"
#include "platform/runloop/CRunLoop.h"

namespace Orvel::GUI {

class CDocumentOpeners {
 public:
  // Gets the message for the user; runs on the run loop's thread.
  using Report = std::function<void(const std::string& message)>;
  static constexpr uint64_t kPollNanoseconds = 100000000;  // 100 ms

  explicit CDocumentOpeners(Report report);
  // Openers still running are left to later reaps of the process.
  ~CDocumentOpeners();
  CDocumentOpeners(const CDocumentOpeners&) = delete;
  CDocumentOpeners& operator=(const CDocumentOpeners&) = delete;

  // Hands text over (see SystemUtils::OpenDocument for what is accepted); true when an opener started. A text
  // refused or no opener to start is reported at once. Watched on loop, else on the current thread's loop;
  // without one, a failing exit goes unreported but the opener is still reaped later.
  bool Open(const char* text, CRunLoop* loop = nullptr);
  int GetRunningCount() const { return static_cast<int>(mRunning.size()); }

 private:
  struct Running {
    int pid;
    std::string text;
  };
  class CPollCommand final : public Core::ICommand {
   public:
    explicit CPollCommand(CDocumentOpeners& owner) : mOwner(owner) {}
    void Execute() override { mOwner.Poll(); }

   private:
    CDocumentOpeners& mOwner;
  };

  void Poll();
  void StopTimer();

  Report mReport;
  std::vector<Running> mRunning;
  CPollCommand mPoll{*this};
  CRunLoop* mLoop = nullptr;
  CRunLoop::TimerId mTimer = 0;
};

}  // namespace Orvel::GUI
