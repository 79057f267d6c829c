/*
 * Holds one parameter's MIDI assignment and converts it to and from named values. Curves and types
 * are saved as names and looked up again on reading. Loading stores each acceptable field without
 * notifying, then compares the result with a copy taken at the start, so listeners hear of a load
 * at most once. The version read first decides which keys are expected.
 */
#include "plugin/midi/CMIDICCSetting.h"

#include <cmath>
#include <cstring>

#include "core/serialization/IDataStream.h"
#include "datamodel/objects/ScaleFunctions.h"

namespace Orvel::Audio::Plugin {

namespace {

// Curves are stored by the names of the scale kinds.
static_assert(CMIDICCSetting::kCurveCount == DataModel::Objects::kScaleCount);

// Indexed by EMIDICCType, so the order must match the enum. The texts are what gets saved;
// changing one makes settings stored under it unreadable.
const char* const kTypeNames[CMIDICCSetting::kTypeCount] = {"CC", "NoteOnOff", "Note"};

int FindName(const char* const* names, int count, const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(names[i], name) == 0) return i;
  return -1;
}

// Reads a text and gives what find makes of it, or -1 when it is missing.
int ReadName(const Serialization::IReadDataStream& reader, const char* key, int (*find)(const char*)) {
  // Stays null when there is no text, which makes the delete[] below harmless.
  char* text = nullptr;
  int index = -1;
  if (reader.ReadString(key, text)) index = find(text);
  delete[] text;
  return index;
}

template <class T>
T Load(const std::atomic<T>& field) {
  return field.load(std::memory_order_relaxed);
}

template <class T>
void Store(std::atomic<T>& field, T value) {
  field.store(value, std::memory_order_relaxed);
}

}  // namespace

CMIDICCSetting::CMIDICCSetting(bool automationDefault)
    : mAutomationEnabled(automationDefault), mAutomationDefault(automationDefault) {}

// Written out because atomics cannot be copied. The two automation flags have no default
// initialiser, so they get a placeholder value until CopyFields overwrites them.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : IMIDICCSetting(),
      ISerialize(),
      IDeSerialize(),
      ISerializable(),
      mAutomationEnabled(false),
      mAutomationDefault(false) {
  CopyFields(other);
}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other) {
  if (this != &other) CopyFields(other);
  return *this;
}

void CMIDICCSetting::CopyFields(const CMIDICCSetting& other) {
  Store(mChannel, Load(other.mChannel));
  Store(mNumber, Load(other.mNumber));
  Store(mMIDIEnabled, Load(other.mMIDIEnabled));
  Store(mAutomationEnabled, Load(other.mAutomationEnabled));
  mAutomationDefault = other.mAutomationDefault;
  Store(mMin, Load(other.mMin));
  Store(mMax, Load(other.mMax));
  Store(mCurve, Load(other.mCurve));
  Store(mType, Load(other.mType));
}

bool CMIDICCSetting::SameFields(const CMIDICCSetting& other) const {
  // Doubles compare by bits, so an unchanged value is never mistaken for a change.
  const double min = Load(mMin), otherMin = Load(other.mMin);
  const double max = Load(mMax), otherMax = Load(other.mMax);
  return Load(mChannel) == Load(other.mChannel) && Load(mNumber) == Load(other.mNumber) &&
         Load(mMIDIEnabled) == Load(other.mMIDIEnabled) && Load(mAutomationEnabled) == Load(other.mAutomationEnabled) &&
         std::memcmp(&min, &otherMin, sizeof min) == 0 && std::memcmp(&max, &otherMax, sizeof max) == 0 &&
         Load(mType) == Load(other.mType) && Load(mCurve) == Load(other.mCurve);
}

// NaN fails both comparisons, so it is neither stored nor notified. Setting the value already held
// is silent too.
void CMIDICCSetting::SetDouble(std::atomic<double>& field, double value) {
  const double current = Load(field);
  if (value < current || value > current) {
    Store(field, value);
    mChangedEvent.Notify();
  }
}

const char* CMIDICCSetting::GetCurveName(int curve) {
  return DataModel::Objects::GetScaleName(curve);
}

const char* CMIDICCSetting::GetTypeName(int type) {
  return type >= 0 && type < kTypeCount ? kTypeNames[type] : nullptr;
}

int CMIDICCSetting::FindCurve(const char* name) {
  return DataModel::Objects::GetScaleFromName(name);
}

int CMIDICCSetting::FindType(const char* name) {
  return FindName(kTypeNames, kTypeCount, name);
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& writer) const {
  bool result = writer.WriteInt("channel", Load(mChannel));
  // The write stands to the left of && so that it still runs after an earlier failure; one failed
  // key doesn't suppress the rest.
  result = writer.WriteInt("version", kVersion) && result;
  result = writer.WriteInt("number", Load(mNumber)) && result;
  result = writer.WriteBool("midiEnabled", Load(mMIDIEnabled)) && result;
  result = writer.WriteBool("automationEnabled", Load(mAutomationEnabled)) && result;
  const char* curve = GetCurveName(Load(mCurve));
  // The null check comes first, so an out-of-range curve writes no key and only turns the result
  // false.
  result = (curve != nullptr && writer.WriteString("curve", curve)) && result;
  result = writer.WriteDouble("min", Load(mMin)) && result;
  result = writer.WriteDouble("max", Load(mMax)) && result;
  const char* type = GetTypeName(Load(mType));
  result = (type != nullptr && writer.WriteString("type", type)) && result;
  return result;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& reader) {
  // The copy has its own event, so taking it disturbs no listener.
  const CMIDICCSetting before(*this);
  const bool partial = reader.IsPartial();

  int version = 0;
  bool result = reader.ReadInt("version", version);

  int channel = Load(mChannel);
  if (reader.ReadInt("channel", channel)) {
    // 0 is accepted because it stands for any channel. A stored 17 is refused: the current channel
    // stays and the result becomes false, but reading goes on.
    if (channel >= 0 && channel <= 16)
      Store(mChannel, channel);
    else
      result = false;
  } else {
    result = false;
  }
  int number = Load(mNumber);
  if (reader.ReadInt("number", number)) {
    if (number >= 0 && number <= 127)
      Store(mNumber, number);
    else
      result = false;
  } else {
    result = false;
  }

  bool flag = false;
  // Full data up to version 2 has a single "enabled" flag for MIDI, and automation returns to its
  // default. So version 2 data read into an input setting turns automation on. Version 3 data, and
  // partial data of any version, uses the two separate flags.
  if (version <= 2 && !partial) {
    flag = Load(mMIDIEnabled);
    result = reader.ReadBool("enabled", flag) && result;
    Store(mMIDIEnabled, flag);
    Store(mAutomationEnabled, mAutomationDefault);
  } else {
    flag = Load(mMIDIEnabled);
    result = reader.ReadBool("midiEnabled", flag) && result;
    Store(mMIDIEnabled, flag);
    flag = Load(mAutomationEnabled);
    result = reader.ReadBool("automationEnabled", flag) && result;
    Store(mAutomationEnabled, flag);
  }

  // Linear is stored before the name is looked up, so a missing or unknown curve ends as linear
  // instead of keeping the current one, unlike the number and channel above.
  Store(mCurve, kLinearCurve);
  const int curve = ReadName(reader, "curve", &FindCurve);
  if (curve >= 0)
    Store(mCurve, curve);
  else
    result = false;

  // Each limit is checked on its own: an infinite "max" is refused while a valid "min" is still
  // applied. Their order is not compared, so min may exceed max.
  for (auto [key, field] : {std::pair{"min", &mMin}, std::pair{"max", &mMax}}) {
    double value = Load(*field);
    if (!reader.ReadDouble(key, value))
      result = false;
    else if (!std::isfinite(value))
      result = false;
    else
      Store(*field, value);
  }

  // Full version 1 data is not asked for a type, so the current type stays and the result is not
  // affected.
  if (version > 1 || partial) {
    const int type = ReadName(reader, "type", &FindType);
    if (type >= 0)
      Store(mType, type);
    else
      result = false;
  }

  // Compared only after every field is in place, so listeners see the finished setting, and
  // reloading identical data stays silent.
  if (!SameFields(before)) mChangedEvent.Notify();
  return result;
}

}  // namespace Orvel::Audio::Plugin
