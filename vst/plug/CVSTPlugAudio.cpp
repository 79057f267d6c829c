// The effect's audio path: blocks, incoming MIDI, the output refresh with MIDI output, resume and suspend.
#include <algorithm>
#include <cstring>

#include "vst/plug/CVSTPlug.h"
#include "vst/transport/CVSTTransportInfo.h"

namespace OrvelExt::VSTPlugin {

void CVSTPlug::processReplacing(float** inputs, float** outputs, int32_t frames) {
  const int n = frames > 0 ? frames : 0;
  Engine& engine = *mEngine;
  // The layout and the wrappers change under the block lock (setSpeakerArrangement).
  engine.LockBlock();
  // Never more channels than the host handed over (its current layout) or than there are wrappers for.
  int filterInputs = 0, filterOutputs = 0;
  engine.GetFilterChannelCounts(filterInputs, filterOutputs);
  mInputStreams.Wrap(inputs, std::min(filterInputs, mCurrentInputs), n);
  mOutputStreams.Wrap(outputs, std::min(filterOutputs, mCurrentOutputs), n);
  const int co = mOutputStreams.GetCount();

  CVSTTransportInfo transport(this);
  Orvel::Audio::Plugin::CEngineBlock block;
  block.inputs = &mInputStreams;
  block.outputs = &mOutputStreams;
  // Wrap shows the first buffers as they are.
  block.inputBuffers = inputs;
  block.outputBuffers = outputs;
  block.samplesCount = n;
  block.midiEvents = &mIncomingEvents;
  block.transportInfo = mHostSendsTimeInfo ? &transport : nullptr;
  // Both under the lock taken above, not again.
  const bool changed = engine.ProcessHeldBlock(block);
  engine.TakeHeldOutputChanges(mOutputPacker);

  if (filterOutputs == 0) {
    CopyInputsToOutputs(inputs, outputs, n);
  } else if (outputs) {
    // Host channels beyond what the filter writes would otherwise carry stale memory.
    for (int j = co; j < mCurrentOutputs; ++j)
      if (outputs[j]) std::memset(outputs[j], 0, sizeof(float) * static_cast<size_t>(n));
  }
  mIncomingEvents.Clear();

  // Read as the block began; only the block's property changes can have moved it since.
  const int latency = changed ? Filter().GetLatency() : engine.GetBypassManager().GetFilterLatency();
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
  mEngine->TakeOutputChanges(mOutputPacker);
}

void CVSTPlug::COutputPacker::OnOutputValue(int index, double value, bool automate) {
  if (index >= mPlug.mOutputParams->Count()) return;
  CVSTParamAdapter& adapter = mPlug.mOutputParams->At(index);
  if (automate) {
    if (!adapter.IsCaptured()) adapter.BeginCapture();
    adapter.SetValue(value);
  } else {
    adapter.SetValueQuietly(value);
  }
}

void CVSTPlug::COutputPacker::OnOutputEvent(const Orvel::Audio::MIDI::IConstMIDIEvent& midi) {
  Vst::VstMidiEvent& event = mPlug.mOutgoingStorage[mKept];
  std::memset(&event, 0, sizeof event);
  event.type = Vst::kVstMidiType;
  const int bytes = std::min(3, midi.GetSize());
  for (int b = 0; b < bytes; ++b) event.midiData[b] = static_cast<char>(midi.GetData()[b]);
  if (bytes > 0) {
    event.byteSize = sizeof(Vst::VstMidiEvent);
    event.deltaFrames = static_cast<int32_t>(midi.GetTime());
    mPlug.mOutgoingEvents.events[mKept++] = reinterpret_cast<Vst::VstEvent*>(&event);
  }
}

void CVSTPlug::COutputPacker::OnOutputChangesEnd() {
  // The list's count is written only for a list that goes out, so a block without output events leaves its page alone.
  if (mKept > 0) {
    mPlug.mOutgoingEvents.numEvents = mKept;
    mPlug.sendVstEventsToHost(reinterpret_cast<Vst::VstEvents*>(&mPlug.mOutgoingEvents));
  }
  mKept = 0;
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
  SendMIDIOutput();
  CallHost(Vst::audioMasterWantMidi, 0, 1);
}

void CVSTPlug::suspend() {
  for (int i = 0; i < mOutputParams->Count(); ++i)
    if (mOutputParams->At(i).IsCaptured()) mOutputParams->At(i).EndCapture();
  mEngine->Suspend();
  if (mLatencyChanged.exchange(false)) ioChanged();
}

}  // namespace OrvelExt::VSTPlugin
