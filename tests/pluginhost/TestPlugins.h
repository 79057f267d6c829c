#pragma once
// The test plug-in's variant libraries and their probes.
#include <memory>
#include <string>

#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/CVSTPluginAdapter.h"
#include "tests/pluginhost/TestPluginProbe.h"

namespace PluginHostTest {

std::string PluginPath(const char* variant);
// The probe of a variant library (loaded here when nothing loaded it yet), its records cleared.
TestPlugin::Probe& FreshProbe(const char* variant);
TestPlugin::Probe& ProbeOf(const char* variant);

std::unique_ptr<Orvel::Audio::Plugin::IAudioPlugin> Load(const char* variant, int32_t shellId = 0);
Orvel::Audio::VSTHost::CVSTPluginAdapter& AdapterOf(Orvel::Audio::Plugin::IAudioPlugin& plugin);

// Recorded calls of this opcode (kCall… or a dispatcher opcode), for one effect or for any.
int CountCalls(const TestPlugin::Probe& probe, int32_t opcode, const Vst::AEffect* effect = nullptr);
// Dispatcher opcodes in the order recorded, pseudo-calls left out.
std::string DispatcherTrace(const TestPlugin::Probe& probe);

}  // namespace PluginHostTest
