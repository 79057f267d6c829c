#pragma once
// One entry of a preset list: a file of the presets folders or a filter's built-in preset.

namespace Orvel::Audio::Plugin {

class IPreset {
 public:
  // Never null; owned by the preset (or by whatever the preset names).
  virtual const char* GetName() const = 0;
  // Selects the preset as the current one and applies it; false when nothing was applied.
  virtual bool Load() = 0;
  virtual ~IPreset() = default;
};

}  // namespace Orvel::Audio::Plugin
