#pragma once
// Factory and user presets, the current preset and the program name, as the editor and the host
// binding see them. Preset indices run over the factory presets first, then the user presets.
#include <string>

#include "core/containers/IVector.h"

namespace Orvel::Core {
class IEventProvider;
}
namespace Orvel::Containers {
template <class I>
class IFolder;
}

namespace Orvel::Audio::Plugin {

class IPreset;

class IPresetsManager {
 public:
  virtual Containers::IVector<IPreset>& GetFactoryPresets() = 0;
  // Folders mirror the sub-folders on disk; their items are indices into the matching list.
  virtual Containers::IFolder<int>& GetFactoryPresetsTree() = 0;
  virtual Containers::IVector<IPreset>& GetUserPresets() = 0;
  virtual Containers::IFolder<int>& GetUserPresetsTree() = 0;
  // Rescans the user presets folder and finds the default preset again.
  virtual void RefreshPresets() = 0;
  // A new[] copy the caller frees; never null.
  virtual char* GetProgramName() const = 0;
  // Step the current preset (wrapping around both lists) and load it.
  virtual void PreviousPreset() = 0;
  virtual void NextPreset() = 0;
  // Fires when the current preset or the program name changes.
  virtual Core::IEventProvider& GetProgramChangedEvent() = 0;
  virtual bool SavePresetFile(const char* path) = 0;
  // False, with the state untouched, when the file is not a readable preset document.
  virtual bool LoadPresetFile(const char* path) = 0;
  virtual bool SaveDefaultPreset() = 0;
  // The default preset, or every input reset to its default when there is none.
  virtual bool LoadDefaultPreset() = 0;
  virtual void DeleteDefaultPreset() = 0;
  // After a preset file failed to load or save: the file and why, as one line for the user; empty after one that
  // went well (each load, save or step starts afresh).
  virtual std::string GetLastFileProblem() const { return std::string(); }
  virtual ~IPresetsManager() = default;
};

}  // namespace Orvel::Audio::Plugin
