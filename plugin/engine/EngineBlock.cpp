// The audio block as the engine runs it for a host binding: bypass, silence test, input changes, the bypass
// manager over the filter, output pacing and commit, in pieces no longer than the engine was prepared for;
// then the output refresh that hands changed outputs back to the binding.
#include <algorithm>
#include <cmath>

#include "dsp/filter/CProcessContext.h"
#include "dsp/info/IIOConfiguration.h"
#include "dsp/streams/CAudioStreams.h"
#include "plugin/engine/CAudioPluginInternalsBase.h"

namespace Orvel::Audio::Plugin {

namespace {

// True when none of count samples, stride apart, is louder than the threshold.
inline bool IsSilent(const float* samples, int count, int stride) {
  for (int i = 0; i < count; ++i) {
    if (std::fabs(static_cast<double>(samples[static_cast<long>(i) * stride])) >
        CAudioPluginInternalsBase::kSilenceThreshold) {
      return false;
    }
  }
  return true;
}

// True when no sample of the first n of any stream is louder than the threshold; stops at the first that is.
bool IsSilent(const DSP::IAudioStreams& inputs, int n) {
  const int channels = inputs.GetCount();
  for (int c = 0; c < channels; ++c) {
    const DSP::CAudioStreamView stream = inputs.Get(c).GetView();
    const float* samples = stream.samples;
    if (samples == nullptr) continue;
    if (!IsSilent(samples, std::min(n, stream.count), stream.stride)) return false;
  }
  return true;
}

// IsSilent for `channels` unit-stride buffers of n samples each.
bool IsSilent(const float* const* buffers, int channels, int n) {
  for (int c = 0; c < channels; ++c)
    if (!IsSilent(buffers[c], n, 1)) return false;
  return true;
}

// Points view at samples [first, first + n) of stream (fewer when the stream ends sooner).
void ShowPiece(DSP::IAudioStream& stream, int first, int n, DSP::CAudioStream& view) {
  float* samples = stream.GetSamples();
  const int stride = stream.GetStride();
  const int count = std::clamp(stream.GetSampleCount() - first, 0, n);
  if (samples == nullptr || stride <= 0) {
    // A constant stream (stride 0) is the same everywhere.
    view.Set(samples, stride == 0 ? count : count * std::max(stride, 1), stride);
    return;
  }
  view.Set(samples + static_cast<long>(first) * stride, count * stride, stride);
}

}  // namespace

void CAudioPluginInternalsBase::SizePieceStreams() {
  int channels = std::max(mInputsCount.GetValue(), mOutputsCount.GetValue());
  if (mFilter != nullptr) {
    const DSP::IIOConfiguration& io = mFilter->GetIOConfiguration();
    channels = std::max({channels, io.GetInputs().GetCount(), io.GetOutputs().GetCount()});
  }
  if (channels <= mPieceChannels) return;
  mPieceInputs = std::make_unique<DSP::CAudioStream[]>(static_cast<size_t>(channels));
  mPieceOutputs = std::make_unique<DSP::CAudioStream[]>(static_cast<size_t>(channels));
  mPieceChannels = channels;
}

bool CAudioPluginInternalsBase::ProcessBlock(const CEngineBlock& block) {
  TakeBlockLock();
  const bool changed = ProcessHeldBlock(block);
  ReleaseBlockLock();
  return changed;
}

bool CAudioPluginInternalsBase::ProcessHeldBlock(const CEngineBlock& block) {
  if (!mBlockSeen.load(std::memory_order_relaxed)) mBlockSeen.store(true);
  TellCurveReaders();
  mBypassManager.SetBypass(mBypass.load());
  const int n = std::max(block.samplesCount, 0);
  bool changed = false;
  if (mPieceLimit < 1 || n <= mPieceLimit) {
    changed = ProcessPiece(block.inputs, block.outputs, n, block.midiEvents, block.transportInfo, block.inputBuffers,
                           block.outputBuffers);
  } else {
    const int ins = block.inputs != nullptr ? std::min(block.inputs->GetCount(), mPieceChannels) : 0;
    const int outs = block.outputs != nullptr ? std::min(block.outputs->GetCount(), mPieceChannels) : 0;
    for (int first = 0; first < n; first += mPieceLimit) {
      const int count = std::min(mPieceLimit, n - first);
      for (int c = 0; c < ins; ++c) ShowPiece(block.inputs->Get(c), first, count, mPieceInputs[c]);
      for (int c = 0; c < outs; ++c) ShowPiece(block.outputs->Get(c), first, count, mPieceOutputs[c]);
      DSP::CAudioStreams inputs(ins, mPieceInputs.get(), false);
      DSP::CAudioStreams outputs(outs, mPieceOutputs.get(), false);
      mPieceEvents.Show(block.midiEvents, first, count, first + count >= n);
      changed |=
          ProcessPiece(block.inputs != nullptr ? &inputs : nullptr, block.outputs != nullptr ? &outputs : nullptr,
                       count, block.midiEvents != nullptr ? &mPieceEvents : nullptr, block.transportInfo);
    }
  }
  return changed;
}

void CAudioPluginInternalsBase::TellCurveReaders() {
  // Readers come and go rarely: a block reads the one counter their changes raise, not every curve.
  const unsigned changes = mCurveReaderChanges.load(std::memory_order_acquire);
  if (mCurveReadersTold && changes == mCurveReaderChangesTold) return;
  mCurveReaderChangesTold = changes;
  mCurveReadersTold = true;
  for (const auto& [curve, flag] : mCurveReaders) flag->SetRead(curve->HasReaders());
}

bool CAudioPluginInternalsBase::ProcessPiece(DSP::IAudioStreams* inputs, DSP::IAudioStreams* outputs, int n,
                                             const MIDIEvents* events, DSP::ITransportInfo* transport,
                                             const float* const* inputBuffers, float* const* outputBuffers) {
  const int inputsCount = inputs != nullptr ? inputs->GetCount() : 0;
  const bool plain = inputBuffers != nullptr && outputBuffers != nullptr && outputs != nullptr;
  // A block of 0 samples with inputs counts as silent; without inputs the filter always computes.
  const bool silent = inputsCount > 0 && (plain ? IsSilent(inputBuffers, inputsCount, n) : IsSilent(*inputs, n));
  const DSP::IConstFilterPropertiesVariations* variations = BeginBlock(n);
  DSP::CProcessContext context;
  context.inputs = inputs;
  context.outputs = outputs;
  context.samplesCount = n;
  context.variations = variations;
  context.midiEvents = events;
  context.transportInfo = transport;
  LockFilter();
  if (silent)
    mBypassManager.ProcessSilent(context);
  else if (!plain ||
           !mBypassManager.ProcessPlain(context, inputBuffers, inputsCount, outputBuffers, outputs->GetCount()))
    mBypassManager.Process(context);
  UnlockFilter();
  EndBlock(n);
  if (variations == nullptr) return false;
  CommitNextValues();
  return true;
}

bool CAudioPluginInternalsBase::TakeOutputChanges(IOutputChangesReceiver& receiver) {
  TakeBlockLock();
  const bool ready = TakeHeldOutputChanges(receiver);
  ReleaseBlockLock();
  return ready;
}

bool CAudioPluginInternalsBase::TakeHeldOutputChanges(IOutputChangesReceiver& receiver) {
  const bool ready = mFilter != nullptr && TakeDueOutputs();
  if (ready) {
    ComputeOutputs();
    const DSP::IConstDoubleValues& values = mFilter->GetOutputParamsValues();
    const auto& settings = mMIDIController.GetOutputSettings();
    for (int i = 0; i < values.GetCount(); ++i) {
      const bool automate = i < settings.GetCount() && settings.Get(i).IsAutomationEnabled();
      receiver.OnOutputValue(i, values.Get(i), automate);
      // A change that finds no room is not marked sent, so a later refresh sends it.
      if (receiver.HasRoomForEvent() && MakeMIDIOutputEvent(i, mOutgoingScratch))
        receiver.OnOutputEvent(mOutgoingScratch);
    }
    receiver.OnOutputChangesEnd();
  }
  PublishOutputObjectsAfterRefresh(ready);
  return ready;
}

}  // namespace Orvel::Audio::Plugin
