#include "plugin/editor/CPluginSettingsDialog.h"

namespace Orvel::Audio::Plugin {

// No MIDI pane yet: the dialog shows "General" only.
std::unique_ptr<GUI::CWidget> MakeMIDICCSettingsPane(const CMIDIPaneArgs& /*args*/) {
  return nullptr;
}

}  // namespace Orvel::Audio::Plugin
