#pragma once
// The MIDI assignment of one parameter, saved as named values (version 3). The engine reads the
// fields on the audio thread while the editor writes them, so each field is an atomic.
#include <atomic>

#include "core/events/CMTEventProvider.h"
#include "core/serialization/ISerializable.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable {
 public:
  static constexpr int kVersion = 3;
  static constexpr int kCurveCount = 13;
  static constexpr int kLinearCurve = 6;
  static constexpr int kTypeCount = 3;

  // automationDefault: whether automation starts enabled; also what settings saved before
  // version 3 (which did not store the flag) read back as.
  explicit CMIDICCSetting(bool automationDefault = false);
  // Copies carry every field and notify nothing; each keeps its own event.
  CMIDICCSetting(const CMIDICCSetting& other);
  CMIDICCSetting& operator=(const CMIDICCSetting& other);
  ~CMIDICCSetting() override = default;

  void SetMIDIEnabled(bool enabled) override { Set(mMIDIEnabled, enabled); }
  bool IsMIDIEnabled() const override { return mMIDIEnabled.load(std::memory_order_relaxed); }
  int GetType() const override { return mType.load(std::memory_order_relaxed); }
  void SetType(int type) override { Set(mType, type); }
  int GetChannel() const override { return mChannel.load(std::memory_order_relaxed); }
  void SetChannel(int channel) override { Set(mChannel, channel); }
  int GetNumber() const override { return mNumber.load(std::memory_order_relaxed); }
  void SetNumber(int number) override { Set(mNumber, number); }
  void SetAutomationEnabled(bool enabled) override { Set(mAutomationEnabled, enabled); }
  bool IsAutomationEnabled() const override { return mAutomationEnabled.load(std::memory_order_relaxed); }
  int GetCurve() const override { return mCurve.load(std::memory_order_relaxed); }
  void SetCurve(int curve) override { Set(mCurve, curve); }
  double GetMin() const override { return mMin.load(std::memory_order_relaxed); }
  void SetMin(double min) override { SetDouble(mMin, min); }
  double GetMax() const override { return mMax.load(std::memory_order_relaxed); }
  void SetMax(double max) override { SetDouble(mMax, max); }
  Core::IEventProvider& GetChangedEvent() override { return mChangedEvent; }

  bool GetAutomationDefault() const { return mAutomationDefault; }

  // Writes channel, version, number, midiEnabled, automationEnabled, curve, min, max, type in
  // that order; a curve or type out of range is left out and makes the result false.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // Applies what it can read and notifies once when anything changed. Values out of range
  // (channel beyond 0-16, number beyond 0-127, min or max not finite) keep the current value
  // and make the result false.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  // The saved names of the curve indices and types; null out of range.
  static const char* GetCurveName(int curve);
  static const char* GetTypeName(int type);
  // The index of a saved name (exact match), or -1.
  static int FindCurve(const char* name);
  static int FindType(const char* name);

 private:
  template <class T>
  void Set(std::atomic<T>& field, T value) {
    if (field.exchange(value, std::memory_order_relaxed) != value) mChangedEvent.Notify();
  }
  // Only a value less or greater than the current one is stored, so NaN never is.
  void SetDouble(std::atomic<double>& field, double value);
  void CopyFields(const CMIDICCSetting& other);
  bool SameFields(const CMIDICCSetting& other) const;

  std::atomic<int> mChannel{0};
  std::atomic<int> mNumber{0};
  std::atomic<bool> mMIDIEnabled{false};
  std::atomic<bool> mAutomationEnabled;
  bool mAutomationDefault;
  std::atomic<double> mMin{0.0};
  std::atomic<double> mMax{0.0};
  std::atomic<int> mCurve{kLinearCurve};
  std::atomic<int> mType{kMIDICCTypeCC};
  System::CMTEventProvider mChangedEvent;
};

// The setting of an input parameter: automation starts enabled.
class CInputMIDICCSetting : public CMIDICCSetting {
 public:
  CInputMIDICCSetting() : CMIDICCSetting(true) {}
  CInputMIDICCSetting(const CInputMIDICCSetting& other) = default;
  CInputMIDICCSetting& operator=(const CInputMIDICCSetting& other) = default;
  ~CInputMIDICCSetting() override = default;
};

}  // namespace Orvel::Audio::Plugin
