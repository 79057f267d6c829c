#include "plugin/connections/CGUIConnections.h"

namespace Orvel::Audio::Plugin {

void CGUIConnections::CopyFrom(const IPluginGUIConnections* source) {
  if (source == nullptr) {
    *this = CGUIConnections();
    return;
  }
  productInfo = source->GetProductInfo();
  packageInfo = source->GetPackageInfo();
  processInfo = source->GetProcessInfo();
  inputParams = source->GetInputParams();
  outputParams = source->GetOutputParams();
  guiOutputParams = source->GetGUIOutputParams();
  pluginModel = source->GetPluginModel();
  serializable = source->GetSerializable();
  historyManager = source->GetHistoryManager();
  midiController = source->GetMIDIController();
  defaultSettings = source->GetDefaultSettings();
  presetsManager = source->GetPresetsManager();
  dataPath = source->GetDataPath();
  flags = source->GetFlags();
}

}  // namespace Orvel::Audio::Plugin
