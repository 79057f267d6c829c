// The editor's message when a document or web page could not be opened.
#include <string>

#include "gui/dialogs/CMessageBox.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"

namespace Orvel::Audio::Plugin {

void CAudioPluginSkinGUI::ReportOpenFailure(const std::string& message) {
  GUI::GUIUtils::ShowErrorMessageBox(mIsolation.GetOwnerWindow(), message.c_str(), "Open Error");
}

}  // namespace Orvel::Audio::Plugin
