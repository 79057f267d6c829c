/*
 * Builds the pane behind a MIDI tab and marks it as input or output before handing it to the
 * dialog.
 */
#include "plugin/editor/CMIDICCSettingsPane.h"
#include "plugin/editor/CPluginSettingsDialog.h"

namespace Orvel::Audio::Plugin {

std::unique_ptr<GUI::CWidget> MakeMIDICCSettingsPane(const CMIDIPaneArgs& args) {
  auto pane = std::make_unique<CMIDICCSettingsPane>(args.message, &args.params, &args.settings, args.useGlobal);
  pane->SetOutputPane(args.output);
  return pane;
}

}  // namespace Orvel::Audio::Plugin
