#pragma once
// One delay line per channel, so that a plug-in that cannot bypass itself is bypassed by the host
// without a jump in timing: while it runs its inputs are recorded; while bypassed the output is the
// input delayed by the plug-in's latency.
#include <vector>

#include "core/containers/TCircularBuffer.h"
#include "dsp/filter/CProcessContext.h"

namespace Orvel::Audio::VSTHost {

class CLatencyDelayLines {
 public:
  explicit CLatencyDelayLines(int channels);

  // n > 0 sets the line count; every line gets room for maxDelay and is cleared.
  void SetChannels(int maxDelay, int n);
  // Lines too short for d (or all, when d exceeds the maximum given to SetChannels) are resized and
  // cleared; the others keep their history.
  void SetDelay(int d);
  // Records the block's inputs.
  void Feed(const DSP::CProcessContext& block);
  // Output = input delayed by the current delay.
  void ProcessBypassed(const DSP::CProcessContext& block);
  // Plays out the recorded history followed by silence; true while some of it is still to come.
  bool PlayTail(const DSP::CProcessContext& block);

  int GetLineCount() const { return static_cast<int>(mLines.size()); }
  int GetDelay() const { return mDelay; }
  int GetLineSize(int channel) const { return mLines[channel].GetSize(); }

 private:
  std::vector<Core::TCircularBuffer<float>> mLines;
  int mDelay = 0;
  int mMaxDelay = 0;
  int mTail = 0;
};

}  // namespace Orvel::Audio::VSTHost
