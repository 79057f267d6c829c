#pragma once
// The host's transport as a filter may read it during a block. Values the host does not give read as 0/false.
#include <cstdint>

namespace Orvel::Audio::DSP {

class ITransportInfo {
 public:
  virtual double GetTempo() = 0;
  virtual int GetTimeSigNumerator() = 0;
  virtual int GetTimeSigDenominator() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsCycleActive() = 0;
  virtual bool IsRecording() = 0;
  virtual int64_t GetSamplePosition() = 0;
  virtual double GetTimeInSeconds() = 0;
  // Positions in quarter notes.
  virtual double GetPPQPosition() = 0;
  virtual double GetBarStartPosition() = 0;
  virtual double GetCycleStartPosition() = 0;
  virtual double GetCycleEndPosition() = 0;
  // 1 24 fps, 2 25, 3 29.97, 4 29.97 drop, 5 30, 6 30 drop, 7 and 8 the two further film rates,
  // 9 23.9, 10 24.9; 0 unknown.
  virtual int GetSMPTEFrameRate() = 0;
  // In frames.
  virtual double GetSMPTEOffset() = 0;
  virtual ~ITransportInfo() = default;
};

}  // namespace Orvel::Audio::DSP
