/*
 * Refills the record by asking another one through its getters, or resets it when there is none.
 */
#include "plugin/connections/CGUIConnections.h"

namespace Orvel::Audio::Plugin {

void CGUIConnections::CopyFrom(const IPluginGUIConnections* source) {
  // The editor's destructor arrives here with null through SetConnections. Assigning a fresh
  // record clears every pointer and puts the flags back to their defaults, where
  // stateSavingEnabled is true, not false.
  if (source == nullptr) {
    *this = CGUIConnections();
    return;
  }
  // Goes through the virtual getters, so the source may be any implementation. A member added to
  // the class needs a line here too, or it keeps the previous source's value.
  productInfo = source->GetProductInfo();
  packageInfo = source->GetPackageInfo();
  processInfo = source->GetProcessInfo();
  inputsCount = source->GetInputsCount();
  outputsCount = source->GetOutputsCount();
  inputParams = source->GetInputParams();
  inputStrings = source->GetInputStrings();
  inputCurves = source->GetInputCurves();
  inputSurfaces = source->GetInputSurfaces();
  inputCustomProperties = source->GetInputCustomProperties();
  outputParams = source->GetOutputParams();
  guiOutputParams = source->GetGUIOutputParams();
  outputStrings = source->GetOutputStrings();
  outputCurves = source->GetOutputCurves();
  outputSurfaces = source->GetOutputSurfaces();
  outputCustomProperties = source->GetOutputCustomProperties();
  pluginModel = source->GetPluginModel();
  serializable = source->GetSerializable();
  historyManager = source->GetHistoryManager();
  midiController = source->GetMIDIController();
  defaultSettings = source->GetDefaultSettings();
  midiInputDefault = source->GetMIDIInputDefault();
  midiOutputDefault = source->GetMIDIOutputDefault();
  presetsManager = source->GetPresetsManager();
  dataPath = source->GetDataPath();
  sampleRate = source->GetSampleRate();
  maxBlockSize = source->GetMaxBlockSize();
  flags = source->GetFlags();
}

}  // namespace Orvel::Audio::Plugin
