#pragma once
// Identifiers that several subsystems compare byte for byte (braced GUID texts, letter case as
// written). The interfaces they name live with their subsystems and publish these as their ids; the header
// sits with the lowest of them (dsp), so every user includes this one copy.

namespace Orvel::Audio::Plugin::Identifiers {

// A custom property value that follows the sample rate (reads and sets it).
inline constexpr const char kSampleRateProperty[] = "{574C8AD2-6323-4f69-8F26-2E156B5F914C}";
// A custom property value initialised with the engine's processing information.
inline constexpr const char kAudioInit[] = "{8A9E5CCD-CA2F-4624-9AB6-BFC70768FEBE}";
// The hosted plug-in object behind a hosted plug-in property value.
inline constexpr const char kAudioPlugin[] = "{E900AD5C-B0A3-480f-A963-328411029EE6}";
// A custom property value connected to the engine's named objects when created, disconnected at teardown.
inline constexpr const char kPreferencesConnect[] = "{E00CA5A9-58FA-4e78-B724-556D1F9F9E2D}";
// The hosted plug-in property value interface.
inline constexpr const char kAudioPluginPropertyValue[] = "{1CB9A905-C305-400d-8779-1D74B17255AB}";
// The hosted plug-in property value class (such a value answers this id with itself).
inline constexpr const char kAudioPluginPropertyValueClass[] = "{5E522DDD-C426-466f-ACBD-6CBAA35C2FE6}";

}  // namespace Orvel::Audio::Plugin::Identifiers
