#pragma once
// Runs a hosted plug-in's audio: configures it, maps the block's streams onto its channel
// pointers, hands over MIDI and transport, and bypasses it in the host (its dry signal delayed by
// its latency) when it cannot bypass itself. Process allocates nothing while the block fits the
// size given to Init and the plug-in's channels and latency have not grown.
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/info/CProcessInfo.h"
#include "dsp/streams/CDynamicAudioStreams.h"
#include "plugin/hosting/IAudioProcessor.h"
#include "pluginhost/CLatencyDelayLines.h"
#include "pluginhost/CVSTHostParamAdapter.h"
#include "pluginhost/VSTHost.h"

namespace Orvel::Audio::VSTHost {

class CVSTAudioProcessor : public virtual Plugin::IAudioProcessor {
 public:
  static constexpr int kMaxMIDIEvents = 2048;
  // Blocks are cut to the size announced to the plug-in; this one when none was given.
  static constexpr int kDefaultBlockSize = 1024;

  CVSTAudioProcessor(Vst::AEffect* effect, Vst::HostCallback host);
  CVSTAudioProcessor(const CVSTAudioProcessor&) = delete;
  CVSTAudioProcessor& operator=(const CVSTAudioProcessor&) = delete;
  ~CVSTAudioProcessor() override;

  const DSP::IProcessInfo& GetProcessInfo() const override { return mProcessInfo; }
  int GetTailSize() override;
  // The plug-in's initialDelay, 0 when negative, at most kMaxLatency.
  int GetLatency() const override;
  void Init(const DSP::CFilterConfig& config, double sampleRate) override;
  void Start() override;
  // Blocks before Start, and every block of a plug-in without processReplacing, pass through dry.
  void Process(const DSP::CProcessContext& block) override;
  void Reset() override {}
  void Stop() override;
  void SetBypass(bool bypass) override;
  bool IsBypassed() const override { return mBypassed; }
  Containers::IVector<DataModel::Objects::ICaptureParam>& GetParams() override { return mParams; }
  const Containers::IConstVector<DataModel::Objects::ICaptureParam>& GetConstParams() const override { return mParams; }
  void SetParameter(int index, float value) override;

  // For the host callback.
  CVSTHostParamsAdapter& GetParamAdapters() { return mParams; }
  double GetSampleRate() const { return mSampleRate; }
  // The size the plug-in was told: the one given to Init, or kDefaultBlockSize when not positive.
  int GetAnnouncedBlockSize() const { return mMaxBlockSize > 0 ? mMaxBlockSize : kDefaultBlockSize; }
  Vst::VstTimeInfo* GetTimeInfo() { return &mTimeInfo; }
  void SetReceiveTimeInfo() { mReceiveTimeInfo.store(true); }
  bool IsStarted() const { return mStarted; }
  bool HandlesBypass() const { return mHandlesBypass; }

 private:
  int InputCount() const;
  int OutputCount() const;
  void AllocateChannels();
  void UpdateTimeInfo(DSP::ITransportInfo* transport);
  void CompleteTimeInfo();
  void SendMIDI(const DSP::CProcessContext& block, int offset, int count);
  void PassDry(const DSP::CProcessContext& block);

  CVSTHostParamsAdapter mParams;
  Vst::AEffect* mEffect;
  DSP::CProcessInfo mProcessInfo;
  double mSampleRate = 44100.0;
  CLatencyDelayLines mDelayLines;
  float* mInputs[kMaxChannels] = {};
  float* mOutputs[kMaxChannels] = {};
  // Which output pointers point into the host's streams (the others are scratch, copied back).
  bool mDirectOutput[kMaxChannels] = {};
  DSP::CDynamicAudioStreams mScratch;
  int mAllocatedInputs = 0;
  int mAllocatedOutputs = 0;
  int mMaxBlockSize = -1;
  std::unique_ptr<unsigned char[]> mEventsBlock;
  std::unique_ptr<Vst::VstMidiEvent[]> mMIDIEvents;
  bool mStarted = false;
  bool mBypassed = false;
  bool mHandlesBypass = false;
  std::atomic<bool> mReceiveTimeInfo{false};
  Vst::VstTimeInfo mTimeInfo{};
};

}  // namespace Orvel::Audio::VSTHost
