#pragma once
// What the tests and benches read of the presets: the current and default preset, how often the user's folder
// was read, and how many preset entries were copied.
#include <atomic>

#include "core/threads/ILock.h"
#include "plugin/presets/CAudioPluginPresets.h"
#include "plugin/presets/CXMLPresetFile.h"

namespace Orvel::Audio::Plugin {

struct CAudioPluginPresetsTestAccess {
  static int GetCurrentPreset(const CAudioPluginPresets& presets) {
    const Core::CAutoLock lock(presets.mLock);
    return presets.mCurrentPreset;
  }
  // The preset named "Default", or null.
  static IPreset* GetDefaultPreset(const CAudioPluginPresets& presets) {
    const Core::CAutoLock lock(presets.mLock);
    return presets.mDefaultPreset;
  }
  // How often RefreshPresets has read the user's folder.
  static int GetUserScanCount(const CAudioPluginPresets& presets) {
    const Core::CAutoLock lock(presets.mLock);
    return presets.mUserScans;
  }
};

struct CXMLPresetFileTestAccess {
  // Entries copied in this process so far: what a scan of a large folder costs.
  static long GetCopyCount() { return CXMLPresetFile::sCopies.load(std::memory_order_relaxed); }
};

}  // namespace Orvel::Audio::Plugin
