// The effect's audio path: blocks, incoming MIDI, the output refresh with MIDI output, resume and suspend.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/filter/CProcessContext.h"
#include "dsp/info/IIOConfiguration.h"
#include "vst/plug/CVSTPlug.h"
#include "vst/transport/CVSTTransportInfo.h"

namespace OrvelExt::VSTPlugin {

namespace {

// True when no sample of the first `count` channels is louder than the threshold; stops at the first that is.
bool IsSilent(float* const* inputs, int count, int frames) {
  for (int c = 0; c < count; ++c) {
    const float* channel = inputs[c];
    if (!channel) continue;
    for (int i = 0; i < frames; ++i)
      if (std::fabs(static_cast<double>(channel[i])) > CVSTPlug::kSilenceThreshold) return false;
  }
  return true;
}

}  // namespace

void CVSTPlug::processReplacing(float** inputs, float** outputs, int32_t frames) {
  const int n = frames > 0 ? frames : 0;
  Engine& engine = *mEngine;
  engine.LockBlock();
  engine.GetBypassManager().SetBypass(mBypass.load());

  // Never more channels than the host handed over (its current layout) or than there are wrappers for.
  const auto& io = Filter().GetIOConfiguration();
  mInputStreams->Wrap(inputs, std::min(io.GetInputs().GetCount(), mCurrentInputs), n);
  mOutputStreams->Wrap(outputs, std::min(io.GetOutputs().GetCount(), mCurrentOutputs), n);
  const int ci = mInputStreams->GetCount();
  const int co = mOutputStreams->GetCount();
  const bool silent = ci > 0 && IsSilent(inputs, ci, n);

  const Orvel::Audio::DSP::IConstFilterPropertiesVariations* variations = engine.BeginBlock(n);
  CVSTTransportInfo transport(this);
  Orvel::Audio::DSP::CProcessContext context;
  context.inputs = mInputStreams.get();
  context.outputs = mOutputStreams.get();
  context.samplesCount = n;
  context.variations = variations;
  context.midiEvents = &mIncomingEvents;
  context.transportInfo = mHostSendsTimeInfo ? &transport : nullptr;
  engine.LockFilter();
  if (silent)
    engine.GetBypassManager().ProcessSilent(context);
  else
    engine.GetBypassManager().Process(context);
  engine.UnlockFilter();
  engine.EndBlock(n);
  if (variations) engine.CommitNextValues();

  SendMIDIOutput();
  if (io.GetOutputs().GetCount() == 0) {
    CopyInputsToOutputs(inputs, outputs, n);
  } else if (outputs) {
    // Host channels beyond what the filter writes would otherwise carry stale memory.
    for (int j = co; j < mCurrentOutputs; ++j)
      if (outputs[j]) std::memset(outputs[j], 0, sizeof(float) * static_cast<size_t>(n));
  }
  mIncomingEvents.Clear();

  const int latency = Filter().GetLatency();
  if (latency != GetAEffect()->initialDelay) {
    setInitialDelay(latency);
    mLatencyChanged = true;
  }
  engine.UnlockBlock();
}

void CVSTPlug::CopyInputsToOutputs(float** inputs, float** outputs, int32_t frames) {
  if (mCurrentInputs <= 0 || mCurrentOutputs <= 0 || !inputs || !outputs || frames <= 0) return;
  for (int j = 0; j < mCurrentOutputs; ++j) {
    const float* source = inputs[std::min(j, mCurrentInputs - 1)];
    if (source && outputs[j] && source != outputs[j])
      std::memmove(outputs[j], source, sizeof(float) * static_cast<size_t>(frames));
  }
}

void CVSTPlug::SendMIDIOutput() {
  Engine& engine = *mEngine;
  auto& sync = engine.GetOutputDataSync();
  const bool ready = sync.IsReady();
  if (ready) {
    sync.Reset();
    engine.ComputeOutputs();
    const auto& values = Filter().GetOutputParamsValues();
    auto& settings = engine.GetMIDIController().GetOutputSettings();
    const int k = std::min(values.GetCount(), mOutputParams->Count());
    int kept = 0;
    for (int i = 0; i < k; ++i) {
      CVSTParamAdapter& adapter = mOutputParams->At(i);
      const double v = values.Get(i);
      if (i < settings.GetCount() && settings.Get(i).IsAutomationEnabled()) {
        if (!adapter.IsCaptured()) adapter.BeginCapture();
        adapter.SetValue(v);
      } else {
        adapter.SetValueQuietly(v);
      }
      // An event that finds no room is not marked sent, so a later refresh sends it.
      if (kept >= mOutgoingStorageCount || !engine.MakeMIDIOutputEvent(i, mOutgoingScratch)) continue;
      Vst::VstMidiEvent& event = mOutgoingStorage[kept];
      std::memset(&event, 0, sizeof event);
      event.type = Vst::kVstMidiType;
      const int bytes = std::min(3, mOutgoingScratch.GetSize());
      for (int b = 0; b < bytes; ++b) event.midiData[b] = static_cast<char>(mOutgoingScratch.GetData()[b]);
      if (bytes > 0) {
        event.byteSize = sizeof(Vst::VstMidiEvent);
        event.deltaFrames = static_cast<int32_t>(mOutgoingScratch.GetTime());
        mOutgoingEvents.events[kept++] = reinterpret_cast<Vst::VstEvent*>(&event);
      }
    }
    mOutgoingEvents.numEvents = kept;
    if (kept > 0) sendVstEventsToHost(reinterpret_cast<Vst::VstEvents*>(&mOutgoingEvents));
  }
  engine.PublishOutputObjectsAfterRefresh(ready);
}

void CVSTPlug::RefreshOutputParams() {
  const auto& values = Filter().GetOutputParamsValues();
  const int k = std::min(values.GetCount(), mOutputParams->Count());
  for (int i = 0; i < k; ++i) mOutputParams->At(i).SetValueQuietly(values.Get(i));
}

int32_t CVSTPlug::processEvents(Vst::VstEvents* events) {
  if (!events) return 1;
  bool anyControlChange = false;
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const Vst::VstEvent* event = Vst::EventsOf(*events)[i];
    if (!event || event->type != Vst::kVstMidiType) continue;
    const auto* midi = reinterpret_cast<const Vst::VstMidiEvent*>(event);
    unsigned char* data = mIncomingScratch.GetData();
    for (int b = 0; b < 4; ++b) data[b] = static_cast<unsigned char>(midi->midiData[b]);
    mIncomingScratch.SetTime(static_cast<double>(midi->deltaFrames));
    mIncomingScratch.SetSize(3);
    // Beyond the queue's room the filter does not see the event, but its control change still applies.
    mIncomingEvents.Push(mIncomingScratch);
    if ((data[0] & 0xF0) == 0xB0) anyControlChange = true;
    mEngine->HandleMIDIEvent(mIncomingScratch, mIncomingMessage);
  }
  if (anyControlChange) mEngine->GetMIDIController().GetLastCCMessage().CopyFrom(mIncomingMessage, true);
  return 1;
}

void CVSTPlug::resume() {
  // The last chunk stays: a host may still read the text it was given until its next chunk request.
  InitEngine(false, FindIOConfiguration());
  // A new rate can change the latency; hosts read it right after resume, before any block.
  const int latency = Filter().GetLatency();
  if (latency != GetAEffect()->initialDelay) {
    setInitialDelay(latency);
    mLatencyChanged = false;
    ioChanged();
  }
  mEngine->LockBlock();
  SendMIDIOutput();
  mEngine->UnlockBlock();
  CallHost(Vst::audioMasterWantMidi, 0, 1);
}

void CVSTPlug::suspend() {
  for (int i = 0; i < mOutputParams->Count(); ++i)
    if (mOutputParams->At(i).IsCaptured()) mOutputParams->At(i).EndCapture();
  mEngine->Suspend();
  if (mLatencyChanged.exchange(false)) ioChanged();
}

}  // namespace OrvelExt::VSTPlugin
