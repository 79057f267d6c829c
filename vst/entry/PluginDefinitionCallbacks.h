#pragma once
// What each plug-in build says it consists of. The three builds share the entry and everything behind
// it; each links exactly one definition unit that gives these functions.
#include <cstdint>

namespace Orvel::Audio::DSP {
class IFilter;
class IConstFilterProductInfo;
}  // namespace Orvel::Audio::DSP

namespace Orvel::Audio::Plugin {
class IPluginGUI;
class IPackageInfo;
class IEngineModel;
}  // namespace Orvel::Audio::Plugin

namespace OrvelExt::VSTPlugin {

inline constexpr int kPluginOptionCount = 5;
// The option byte that enables saving of state (chunks, preset files); the others are carried but unused.
inline constexpr int kStateSavingOption = 2;

// The VST unique identifier: four characters, the first in the most significant byte.
int32_t GetPluginUniqueID();
// A new filter; the caller owns it.
Orvel::Audio::DSP::IFilter* CreatePluginFilter();
// A new editor object, or null for a plug-in without an editor; the caller owns it.
Orvel::Audio::Plugin::IPluginGUI* CreatePluginGUI();
// A new plug-in model for the engine, or null for a build without one; the caller owns it.
Orvel::Audio::Plugin::IEngineModel* CreatePluginModel();
// Static objects of the build, alive while the library is loaded.
const Orvel::Audio::DSP::IConstFilterProductInfo* GetPluginObjectInfo();
const Orvel::Audio::Plugin::IPackageInfo* GetPluginPackageInfo();
// Default of the global output refresh rate, in Hz.
double GetDefaultOutputRefreshRate();
// kPluginOptionCount bytes; byte kStateSavingOption enables saving of state.
const unsigned char* GetPluginOptionFlags();

// The identifier of four characters, the first in the most significant byte.
constexpr int32_t MakeUniqueID(const char (&text)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[3])));
}
static_assert(MakeUniqueID("f4n5") == 1714712117);

}  // namespace OrvelExt::VSTPlugin
