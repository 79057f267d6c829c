#pragma once
// A preset kept as a file of the presets folders; its name is the file name without extension.
#include <atomic>

#include "core/containers/IVector.h"
#include "core/containers/TDynamicCollection.h"
#include "core/string/CCharString.h"
#include "plugin/presets/IPreset.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginPresets;

class CXMLPresetFile : public virtual IPreset {
 public:
  CXMLPresetFile() = default;
  CXMLPresetFile(const CXMLPresetFile& other);
  CXMLPresetFile& operator=(const CXMLPresetFile& other);
  ~CXMLPresetFile() override = default;

  void SetPlugin(CAudioPluginPresets* presets) { mPresets = presets; }
  void SetFile(int index, const char* path);

  const char* GetName() const override { return mName.GetText(); }
  // Becomes the current preset only once its file has been read as a preset document.
  bool Load() override;

  int GetIndex() const { return mIndex; }
  const char* GetPath() const { return mPath.GetText(); }

 private:
  friend struct CXMLPresetFileTestAccess;
  // Entries copied in this process so far (the list moving when it grows): what a scan of a large folder costs.
  static inline std::atomic<long> sCopies{0};

  CAudioPluginPresets* mPresets = nullptr;
  int mIndex = -1;
  Core::CCharString mPath;
  Core::CCharString mName;
};

using CXMLPresetFiles = CoreUtilities::TDynamicCollection<
    CXMLPresetFile, IPreset, Containers::IVector<IPreset>,
    Core::TDynamicVector<CXMLPresetFile, Core::CDoublingGrowthStrategy, Core::TEqualOperatorCopier>>;

}  // namespace Orvel::Audio::Plugin
