/*
 * Plain storage behind IPluginGUIConnections, in which each getter hands back the member of the
 * same name. The pointers start null and stay so until they are filled, directly or through
 * CopyFrom, which replaces the whole record. Nothing here takes a lock; CAudioPluginSkinGUI holds
 * its own while it swaps the record, and takes its listeners off the old objects first, since the
 * old pointers are lost afterwards.
 */
#pragma once
#include "plugin/connections/IPluginGUIConnections.h"

namespace Orvel::Audio::Plugin {

// The engine fills the public members directly; everyone else reads them through the getters.
class CGUIConnections : public virtual IPluginGUIConnections {
 public:
  CGUIConnections() = default;
  // Deletes nothing: the members are plain pointers to objects owned elsewhere, so copying or
  // dropping a record leaves those objects alone.
  ~CGUIConnections() override = default;

  const DSP::IConstFilterProductInfo* GetProductInfo() const override { return productInfo; }
  const IPackageInfo* GetPackageInfo() const override { return packageInfo; }
  const DSP::IProcessInfo* GetProcessInfo() const override { return processInfo; }
  // Hands out the value object rather than a number, so a caller holding the pointer can ask it
  // for the count again later.
  Core::TIValue<int>* GetInputsCount() const override { return inputsCount; }
  Core::TIValue<int>* GetOutputsCount() const override { return outputsCount; }
  IConnectedParams* GetInputParams() const override { return inputParams; }
  IConnectedInputStrings* GetInputStrings() const override { return inputStrings; }
  IConnectedInputCurves* GetInputCurves() const override { return inputCurves; }
  IConnectedInputSurfaces* GetInputSurfaces() const override { return inputSurfaces; }
  IConnectedInputCustomProperties* GetInputCustomProperties() const override { return inputCustomProperties; }
  const IConnectedConstParams* GetOutputParams() const override { return outputParams; }
  const IConnectedConstParams* GetGUIOutputParams() const override { return guiOutputParams; }
  IConnectedOutputStrings* GetOutputStrings() const override { return outputStrings; }
  IConnectedOutputCurves* GetOutputCurves() const override { return outputCurves; }
  IConnectedOutputSurfaces* GetOutputSurfaces() const override { return outputSurfaces; }
  IConnectedOutputCustomProperties* GetOutputCustomProperties() const override { return outputCustomProperties; }
  IAudioPluginModel* GetPluginModel() const override { return pluginModel; }
  Serialization::ISerializable* GetSerializable() const override { return serializable; }
  Serialization::IHistoryManager* GetHistoryManager() const override { return historyManager; }
  IMIDIController* GetMIDIController() const override { return midiController; }
  IAudioPluginDefaultSettings* GetDefaultSettings() const override { return defaultSettings; }
  Core::TIValue<bool>* GetMIDIInputDefault() const override { return midiInputDefault; }
  Core::TIValue<bool>* GetMIDIOutputDefault() const override { return midiOutputDefault; }
  IPresetsManager* GetPresetsManager() const override { return presetsManager; }
  const IAudioPluginDataPath* GetDataPath() const override { return dataPath; }
  Core::TIValue<double>* GetSampleRate() const override { return sampleRate; }
  Core::TIValue<double>* GetMaxBlockSize() const override { return maxBlockSize; }
  // By value, unlike the pointers, so a caller's copy stays as it was when the record's flags are
  // replaced.
  CPluginFlags GetFlags() const override { return flags; }

  // Copies every pointer and the flags; a null source empties the record. The copy does not
  // follow later changes of the source.
  void CopyFrom(const IPluginGUIConnections* source);

  const DSP::IConstFilterProductInfo* productInfo = nullptr;
  const IPackageInfo* packageInfo = nullptr;
  const DSP::IProcessInfo* processInfo = nullptr;
  Core::TIValue<int>* inputsCount = nullptr;
  Core::TIValue<int>* outputsCount = nullptr;
  IConnectedParams* inputParams = nullptr;
  IConnectedInputStrings* inputStrings = nullptr;
  IConnectedInputCurves* inputCurves = nullptr;
  IConnectedInputSurfaces* inputSurfaces = nullptr;
  IConnectedInputCustomProperties* inputCustomProperties = nullptr;
  const IConnectedConstParams* outputParams = nullptr;
  const IConnectedConstParams* guiOutputParams = nullptr;
  IConnectedOutputStrings* outputStrings = nullptr;
  IConnectedOutputCurves* outputCurves = nullptr;
  IConnectedOutputSurfaces* outputSurfaces = nullptr;
  IConnectedOutputCustomProperties* outputCustomProperties = nullptr;
  IAudioPluginModel* pluginModel = nullptr;
  Serialization::ISerializable* serializable = nullptr;
  // Null means no undo: SetConnections then makes neither the undo nor the redo action, and
  // StoreUndoStep does nothing.
  Serialization::IHistoryManager* historyManager = nullptr;
  // SetConnections binds a proxy to this object's last message, so it drops the old proxy before
  // the pointer is replaced.
  IMIDIController* midiController = nullptr;
  IAudioPluginDefaultSettings* defaultSettings = nullptr;
  Core::TIValue<bool>* midiInputDefault = nullptr;
  Core::TIValue<bool>* midiOutputDefault = nullptr;
  IPresetsManager* presetsManager = nullptr;
  const IAudioPluginDataPath* dataPath = nullptr;
  Core::TIValue<double>* sampleRate = nullptr;
  Core::TIValue<double>* maxBlockSize = nullptr;
  // Starts from the initialisers of CPluginFlags, so an unfilled record reports stateSavingEnabled
  // as true. SetConnections therefore reads the flags only when it was given a source.
  CPluginFlags flags;
};

}  // namespace Orvel::Audio::Plugin
