#pragma once
// The skin objects the plug-in action found at connection, shared by the action and its helpers, and the small
// rules they all apply to skin values.
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "SkinEngine/model/InterfaceIds.h"
#include "core/loop/IThreadInvoker.h"
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/objects/CCaptureCustomProperty.h"

namespace Orvel::Audio::PluginHost {

struct LoadPluginSkinObjects {
  using Param = AppEngine::SkinObject::Param;
  using ConstParam = AppEngine::SkinObject::ConstParam;
  using String = AppEngine::SkinObject::String;
  using CustomProperty = AppEngine::SkinObject::CustomProperty;

  std::atomic<System::IThreadInvoker*> invoker{nullptr};

  CustomProperty* pluginProperty = nullptr;
  ConstParam* sampleRate = nullptr;
  ConstParam* maxBlockSize = nullptr;
  ConstParam* inputsCount = nullptr;
  ConstParam* outputsCount = nullptr;
  String* nameString = nullptr;
  Param* errorParam = nullptr;
  Param* loadedParam = nullptr;
  Param* bypassParam = nullptr;
  Param* showEditorParam = nullptr;
  Param* hPositionParam = nullptr;
  Param* vPositionParam = nullptr;
  Param* trackUndoParam = nullptr;
  String* folderString = nullptr;
  ConstParam* alive = nullptr;
  CustomProperty* mappingProperty = nullptr;
  std::vector<Param*> mappingParams;
  std::vector<Param*> mappingEnabled;
  std::vector<String*> mappingNames;
  String* messageString = nullptr;
  int pluginPropertyIndex = -1;
};

namespace LoadAudioPluginActionDetail {

// Whole numbers from skin values; anything not finite or out of range is none.
inline int Truncate(double value, int none) {
  if (!std::isfinite(value) || value >= static_cast<double>(std::numeric_limits<int>::max()) ||
      value <= static_cast<double>(std::numeric_limits<int>::min()))
    return none;
  return static_cast<int>(value);
}

inline const char* BitsText() {
  return sizeof(void*) == 4 ? "32-bit " : "64-bit ";
}

// value written inside a capture of the object.
inline void WriteCaptured(LoadPluginSkinObjects::Param* param, double value) {
  if (param == nullptr) return;
  param->BeginCapture();
  param->SetValue(value);
  param->EndCapture();
}

inline void WriteCaptured(LoadPluginSkinObjects::String* string, const char* text) {
  if (string == nullptr) return;
  string->BeginCapture();
  string->SetValue(text != nullptr ? text : "");
  string->EndCapture();
}

}  // namespace LoadAudioPluginActionDetail

}  // namespace Orvel::Audio::PluginHost
