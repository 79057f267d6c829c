#pragma once
// The effect of the build this program is linked with, made as the library's entry makes it, but over a
// configuration of its own: no user folders, no global settings file, factory presets from a folder one names.
#include <memory>
#include <string>

#include "vst/plug/CVSTPlug.h"

namespace PresetWriter {

// Factory presets are read from factoryFolder (may be empty), user presets from userFolder (may be empty).
// Null when the build makes no effect.
std::unique_ptr<OrvelExt::VSTPlugin::CVSTPlug> MakeBuildPlug(const std::string& factoryFolder,
                                                             const std::string& userFolder);

}  // namespace PresetWriter
