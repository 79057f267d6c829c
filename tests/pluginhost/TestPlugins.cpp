/*
 * Finds the test plug-in's variant libraries, loads them through the host and reads back what they
 * recorded. The host and dlopen are given the same path, so the probe reached here is the one the
 * hosted plug-in writes to. A test takes a fresh probe, loads and drives the plug-in, then counts
 * or traces the calls.
 */
#include "tests/pluginhost/TestPlugins.h"

#include <dlfcn.h>

#include <stdexcept>

#include "pluginhost/VSTHost.h"

namespace PluginHostTest {

std::string PluginPath(const char* variant) {
  return std::string(ORVEL_TEST_PLUGINS_DIR) + "/" + variant + ".so";
}

TestPlugin::Probe& ProbeOf(const char* variant) {
  // Hosted libraries are never unloaded, so this handle finds the same library the host loads.
  void* handle = dlopen(PluginPath(variant).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(std::string("no test plug-in ") + variant);
  auto probe = reinterpret_cast<TestPlugin::GetProbeProc>(dlsym(handle, "TestPluginGetProbe"));
  if (probe == nullptr) throw std::runtime_error(std::string("no probe in ") + variant);
  return *probe();
}

// A zero count is enough to retire the old array entries. Fields not reset here, such as
// entryShellId and lastTime, keep what an earlier test left.
TestPlugin::Probe& FreshProbe(const char* variant) {
  TestPlugin::Probe& probe = ProbeOf(variant);
  probe.callCount = 0;
  probe.processCount = 0;
  probe.timeCalls = 0;
  probe.midiEvents = 0;
  probe.automateOnSet = false;
  probe.rectBefore = Vst::ERect{};
  probe.rectAfter = Vst::ERect{};
  return probe;
}

std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> Load(const char* variant, int32_t shellId) {
  return std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin>(
      Orvel::Audio::VSTHost::LoadVSTPlugin(PluginPath(variant).c_str(), shellId));
}

Orvel::Audio::VSTHost::CVSTPluginAdapter& AdapterOf(Orvel::Audio::Plugin::IAudioPlugin& plugin) {
  return dynamic_cast<Orvel::Audio::VSTHost::CVSTPluginAdapter&>(plugin);
}

int CountCalls(const TestPlugin::Probe& probe, int32_t opcode, const Vst::AEffect* effect) {
  int n = 0;
  // A count above the array size reads just the stored entries: 9000 gives 8192.
  const int recorded = probe.callCount < TestPlugin::Probe::kMaxCalls ? probe.callCount : TestPlugin::Probe::kMaxCalls;
  for (int i = 0; i < recorded; ++i) {
    if (probe.calls[i].opcode == opcode && (effect == nullptr || probe.calls[i].effect == effect)) ++n;
  }
  return n;
}

std::string DispatcherTrace(const TestPlugin::Probe& probe) {
  std::string trace;
  const int recorded = probe.callCount < TestPlugin::Probe::kMaxCalls ? probe.callCount : TestPlugin::Probe::kMaxCalls;
  for (int i = 0; i < recorded; ++i) {
    // Pseudo-opcodes start at 1000, so recorded opcodes 0, 1001, 12 give the trace "0 12".
    if (probe.calls[i].opcode >= TestPlugin::kCallEntry) continue;
    if (!trace.empty()) trace += ' ';
    trace += std::to_string(probe.calls[i].opcode);
  }
  return trace;
}

}  // namespace PluginHostTest
