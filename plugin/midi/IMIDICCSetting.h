#pragma once
// How one parameter follows (input) or is sent as (output) MIDI control changes.
#include "core/events/IEventProvider.h"

namespace Orvel::Audio::Plugin {

// Kinds of message a setting answers to.
enum EMIDICCType { kMIDICCTypeCC = 0, kMIDICCTypeNoteOnOff = 1, kMIDICCTypeNote = 2 };

class IMIDICCSetting {
 public:
  virtual void SetMIDIEnabled(bool enabled) = 0;
  virtual bool IsMIDIEnabled() const = 0;
  virtual int GetType() const = 0;
  virtual void SetType(int type) = 0;
  // 1-16; for an input setting 0 stands for any channel.
  virtual int GetChannel() const = 0;
  virtual void SetChannel(int channel) = 0;
  virtual int GetNumber() const = 0;
  virtual void SetNumber(int number) = 0;
  virtual void SetAutomationEnabled(bool enabled) = 0;
  virtual bool IsAutomationEnabled() const = 0;
  // A response-curve index 0-12 (6 is linear).
  virtual int GetCurve() const = 0;
  virtual void SetCurve(int curve) = 0;
  virtual double GetMin() const = 0;
  virtual void SetMin(double min) = 0;
  virtual double GetMax() const = 0;
  virtual void SetMax(double max) = 0;
  virtual Core::IEventProvider& GetChangedEvent() = 0;
  virtual ~IMIDICCSetting() = default;
};

}  // namespace Orvel::Audio::Plugin
