#pragma once
// Calls run on a model's own thread, and model files named the way a plug-in's data folder names them. No test
// framework here: the benchmarks use it too.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/commands/ICommand.h"
#include "core/containers/IVector.h"
#include "core/loop/IThreadInvoker.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"

namespace OrvelTest {

template <class F>
class CCall : public Orvel::Core::ICommand {
 public:
  explicit CCall(F f) : mF(std::move(f)) {}
  void Execute() override { mF(); }

 private:
  F mF;
};

// Runs f on the invoker's thread and waits for it.
template <class F>
void RunOn(Orvel::System::IThreadInvoker& invoker, F f) {
  CCall<F> call(std::move(f));
  invoker.InvokeSync(&call, false);
}

// Polls for up to five seconds.
template <class F>
bool WaitFor(F condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

template <class I>
class CVector : public virtual Orvel::Containers::IVector<I> {
 public:
  int GetCount() const override { return static_cast<int>(items.size()); }
  const I& Get(int index) const override { return *items.at(index); }
  I& Get(int index) override { return *items.at(index); }
  std::vector<I*> items;
};

class CDataPath : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CDataPath(const std::string& folder) {
    mModelFile = (folder + "/model.model").c_str();
    mSharedModelFile = (folder + "/shared.model").c_str();
    mGlobalModelFile = (folder + "/global.model").c_str();
    mPreferencesFolder = (folder + "/prefs").c_str();
    mUserDataFolder = (folder + "/user").c_str();
  }
};

}  // namespace OrvelTest
