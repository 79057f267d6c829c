#pragma once
// One short MIDI message with its position inside the current audio block.

namespace Orvel::Audio::MIDI {

class IConstMIDIEvent {
 public:
  virtual int GetSize() const = 0;
  virtual const unsigned char* GetData() const = 0;
  virtual double GetTime() const = 0;
  virtual ~IConstMIDIEvent() = default;
};

class IMIDIEvent : public virtual IConstMIDIEvent {
 public:
  using IConstMIDIEvent::GetData;
  virtual void SetSize(int size) = 0;
  virtual unsigned char* GetData() = 0;
  virtual void SetTime(double time) = 0;
};

class CMIDIEvent : public virtual IMIDIEvent {
 public:
  static constexpr int kMaxSize = 4;

  CMIDIEvent() = default;
  CMIDIEvent(const CMIDIEvent& other) = default;
  CMIDIEvent& operator=(const CMIDIEvent& other) = default;
  ~CMIDIEvent() override = default;

  int GetSize() const override { return mSize; }
  const unsigned char* GetData() const override { return mData; }
  double GetTime() const override { return mTime; }
  // The count of valid bytes is kept within the four the event holds.
  void SetSize(int size) override { mSize = size < 0 ? 0 : (size > kMaxSize ? kMaxSize : size); }
  unsigned char* GetData() override { return mData; }
  void SetTime(double time) override { mTime = time; }

 private:
  unsigned char mData[kMaxSize] = {0, 0, 0, 0};
  int mSize = 3;
  double mTime = 0.0;
};

}  // namespace Orvel::Audio::MIDI
