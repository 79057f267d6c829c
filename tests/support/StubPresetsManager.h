// Stand-ins for the editor's tests and benchmarks: a run-loop clock moved by hand and a presets manager with no
// presets whose program name can be changed from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "core/events/CEventProvider.h"
#include "core/loop/CPreciseCPUWatch.h"
#include "platform/runloop/CRunLoop.h"
#include "plugin/folders/Folder.h"
#include "plugin/presets/IPresetsManager.h"

namespace OrvelTest {

class CManualRunLoopClock : public Orvel::GUI::IRunLoopClock {
 public:
  uint64_t NowNanoseconds() const override { return now; }
  void Advance(int milliseconds) { now += static_cast<uint64_t>(milliseconds) * 1000000u; }
  // Where the system clock is: timers added before the loop was bound were dated by it.
  uint64_t now = Orvel::System::CPreciseCPUWatch::Now();
};

class CNoPresets : public Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset> {
 public:
  int GetCount() const override { return 0; }
  const Orvel::Audio::Plugin::IPreset& Get(int) const override { throw std::out_of_range("no presets"); }
  Orvel::Audio::Plugin::IPreset& Get(int) override { throw std::out_of_range("no presets"); }
};

// Only the program name, its reads and its event are live.
class CStubPresetsManager : public Orvel::Audio::Plugin::IPresetsManager {
 public:
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetFactoryPresets() override { return presets; }
  Orvel::Containers::IFolder<int>& GetFactoryPresetsTree() override { return tree; }
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetUserPresets() override { return presets; }
  Orvel::Containers::IFolder<int>& GetUserPresetsTree() override { return tree; }
  void RefreshPresets() override {}
  char* GetProgramName() const override {
    ++reads;
    std::lock_guard<std::mutex> lock(mutex);
    char* copy = new char[name.size() + 1];
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
  }
  void PreviousPreset() override {}
  void NextPreset() override {}
  Orvel::Core::IEventProvider& GetProgramChangedEvent() override { return programChanged; }
  bool SavePresetFile(const char*) override { return false; }
  bool LoadPresetFile(const char*) override { return false; }
  bool SaveDefaultPreset() override { return false; }
  bool LoadDefaultPreset() override { return false; }
  void DeleteDefaultPreset() override {}

  // As a host's program change does, from whatever thread calls it.
  void Change(const std::string& newName) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      name = newName;
    }
    programChanged.Notify();
  }

  mutable std::atomic<int> reads{0};
  Orvel::Core::CEventProvider programChanged;

 private:
  mutable std::mutex mutex;
  std::string name;
  CNoPresets presets;
  Orvel::Containers::Folder<int, int> tree;
};

}  // namespace OrvelTest
