#pragma once
// What the tests read of the MIDI CC settings pane: its column headings.
#include <utility>
#include <vector>

#include "plugin/editor/CMIDICCSettingsPane.h"

namespace Orvel::Audio::Plugin {

struct CMIDICCSettingsPaneTestAccess {
  // In column order, the first line then the second ("" for a one-line or empty heading).
  static std::vector<std::pair<const char*, const char*>> GetHeadings(const CMIDICCSettingsPane& pane) {
    return pane.mHeadings;
  }
};

}  // namespace Orvel::Audio::Plugin
