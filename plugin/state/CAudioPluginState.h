#pragma once
// The whole state of a plug-in engine as one stream: what a host saves in its project, what a
// preset file holds and what an undo step records (a partial stream: missing keys keep their values).
#include "core/serialization/ISerializable.h"
#include "plugin/state/IAudioPluginStateAccess.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginState {
 public:
  static constexpr int kVersion = 4;
  // Older documents hold no input objects (below 3) and no filter state (below 4).
  static constexpr int kFirstVersionWithInputObjects = 3;
  static constexpr int kFirstVersionWithInternalState = 4;
  // Where the MIDI assignments lie: an object per side, one item per assignment.
  static constexpr const char* kMIDIInputDefaultKey = "MIDIInputDefault";
  static constexpr const char* kMIDIOutputDefaultKey = "MIDIOutputDefault";
  static constexpr const char* kMIDIInputSettingsKey = "MIDIInputSettings";
  static constexpr const char* kMIDIOutputSettingsKey = "MIDIOutputSettings";
  static constexpr const char* kMIDISettingItem = "setting";

  explicit CAudioPluginState(IAudioPluginStateAccess& engine) : mEngine(engine) {}

  // Every key is written even after a failed write; false when any write failed.
  bool Write(Serialization::IWriteDataStream& writer) const;
  // Each key is taken on its own: a missing or unreadable one takes its default (complete stream)
  // or leaves the current value (partial stream). Always true.
  bool Read(const Serialization::IReadDataStream& reader);

  // Every input parameter to its default (no edit gesture), then ResetInputObjects.
  void ResetInputs();
  // Every input string, curve, surface and custom property to its description's default.
  void ResetInputObjects();

 private:
  void ReadProgramName(const Serialization::IReadDataStream& reader);
  void ReadMIDI(const Serialization::IReadDataStream& reader, bool input);
  void ReadInputObjects(const Serialization::IReadDataStream& reader);
  bool ReadInternalState(const Serialization::IReadDataStream& reader);
  // Read from key, or from an empty stream (the object's defaults) when that fails on a complete stream.
  static void ReadOrDefault(const Serialization::IReadDataStream& reader, const char* key,
                            Serialization::IDeSerialize& target);

  IAudioPluginStateAccess& mEngine;
};

}  // namespace Orvel::Audio::Plugin
