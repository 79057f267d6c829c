/*
 * Runs one VST effect through its dispatcher and processReplacing calls. The constructor asks for
 * pin names and abilities and prepares the buffers; Init switches the effect off, sends rate,
 * block size and speaker layout, and switches it on again. Process refreshes the time record once
 * a block, then works in slices no longer than the announced block size: it sends the slice's MIDI
 * events, points the effect at host memory or scratch streams, and copies scratch results back.
 * For an effect without its own bypass, the input is also recorded in mDelayLines, which take the
 * effect's place while bypassed.
 */
#include "pluginhost/CVSTAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "dsp/filter/ITransportInfo.h"
#include "dsp/streams/AudioStreamOps.h"
#include "plugin/midi/CMIDIEvent.h"

namespace Orvel::Audio::VSTHost {

namespace {

int ProcessorStreamCount(const DSP::IAudioStreams* streams) {
  return streams != nullptr ? streams->GetCount() : 0;
}

// Samples [offset, offset + count) of a stream into contiguous memory; what the stream lacks reads as 0.
void CopySliceToScratch(const DSP::IAudioStream& stream, int offset, int count, float* target) {
  const float* source = stream.GetConstSamples();
  const int stride = stream.GetStride();
  // A stream of 100 samples asked for 64 from offset 64 supplies 36, and 28 zeros follow. An
  // offset past the end gives a negative number, which the clamp turns into 0.
  const int available = source != nullptr ? std::clamp(stream.GetSampleCount() - offset, 0, count) : 0;
  for (int i = 0; i < available; ++i) target[i] = source[(offset + i) * stride];
  std::fill(target + available, target + count, 0.0f);
}

void CopySliceFromScratch(const float* source, int offset, int count, DSP::IAudioStream& stream) {
  float* target = stream.GetSamples();
  if (target == nullptr) return;
  const int stride = stream.GetStride();
  const int available = std::clamp(stream.GetSampleCount() - offset, 0, count);
  for (int i = 0; i < available; ++i) target[(offset + i) * stride] = source[i];
}

void ZeroStream(DSP::IAudioStream& stream, int count) {
  float* target = stream.GetSamples();
  if (target == nullptr) return;
  const int stride = stream.GetStride();
  const int n = std::min(count, stream.GetSampleCount());
  for (int i = 0; i < n; ++i) target[i * stride] = 0.0f;
}

// A stream the plug-in may use in place: contiguous, writable and long enough for the block.
bool IsDirectStream(DSP::IAudioStream& stream, int count) {
  // The length must cover the whole block, not one slice, because Process adds each slice's offset
  // to the same base pointer.
  return stream.GetSamples() != nullptr && stream.GetStride() == 1 && stream.GetSampleCount() >= count;
}

// Entry 0 is a filler, so kinds 1 to 10 index the table directly. Other kinds give 0, and
// UpdateTimeInfo then clears the valid flag.
int32_t SMPTERateOfKind(int kind) {
  static constexpr int32_t kRates[] = {0,
                                       Vst::kVstSmpte24fps,
                                       Vst::kVstSmpte25fps,
                                       Vst::kVstSmpte2997fps,
                                       Vst::kVstSmpte2997dfps,
                                       Vst::kVstSmpte30fps,
                                       Vst::kVstSmpte30dfps,
                                       Vst::kVstSmpte239fps,
                                       Vst::kVstSmpte249fps,
                                       Vst::kVstSmpte599fps,
                                       Vst::kVstSmpte60fps};
  return kind >= 1 && kind <= 10 ? kRates[kind] : 0;
}

int32_t TruncateToInt32(double value) {
  // Converting NaN or a value out of range to an integer is undefined. NaN fails every comparison,
  // so the negated test catches it here and returns 0.
  if (!(value > -2147483648.0)) return value < 0 ? INT32_MIN : 0;
  if (!(value < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

// InputCount and OutputCount read mEffect, so the class has to declare it before mProcessInfo. The
// events record already contains two event pointers, which is why the block adds room for two
// fewer than kMaxMIDIEvents.
CVSTAudioProcessor::CVSTAudioProcessor(Vst::AEffect* effect, Vst::HostCallback host)
    : mParams(effect, host),
      mEffect(effect),
      mProcessInfo(InputCount(), OutputCount()),
      mDelayLines(1),
      mEventsBlock(new unsigned char[sizeof(Vst::VstEvents) + (kMaxMIDIEvents - 2) * sizeof(Vst::VstEvent*)]()),
      mMIDIEvents(new Vst::VstMidiEvent[kMaxMIDIEvents]()) {
  // Gives the time record usable defaults before the effect is first called from this body.
  CompleteTimeInfo();
  // Pin labels; the record is followed by spare room for plug-ins that write past it.
  struct {
    Vst::VstPinProperties pin;
    char spare[256];
  } pin{};
  const int inputs = mProcessInfo.GetInputs().GetCount();
  for (int i = 0; i < inputs; ++i) {
    std::memset(&pin, 0, sizeof(pin));
    if (mEffect->dispatcher(mEffect, Vst::effGetInputProperties, i, 0, &pin, 0.0f) != 0) {
      // A label may fill its field without a terminator, so the last byte is set to zero before it
      // is read as text.
      pin.pin.label[sizeof(pin.pin.label) - 1] = '\0';
      mProcessInfo.Inputs().Get(i).SetName(pin.pin.label);
    }
  }
  const int outputs = mProcessInfo.GetOutputs().GetCount();
  for (int i = 0; i < outputs; ++i) {
    std::memset(&pin, 0, sizeof(pin));
    if (mEffect->dispatcher(mEffect, Vst::effGetOutputProperties, i, 0, &pin, 0.0f) != 0) {
      pin.pin.label[sizeof(pin.pin.label) - 1] = '\0';
      mProcessInfo.Outputs().Get(i).SetName(pin.pin.label);
    }
  }
  AllocateChannels();
  auto* events = reinterpret_cast<Vst::VstEvents*>(mEventsBlock.get());
  events->numEvents = 0;
  events->reserved = 0;
  Vst::VstEvent** slots = Vst::EventsOf(*events);
  // These pointers are set once; SendMIDI refills the records behind them and changes only the
  // number in use.
  for (int i = 0; i < kMaxMIDIEvents; ++i) slots[i] = reinterpret_cast<Vst::VstEvent*>(&mMIDIEvents[i]);
  // Writable copies: the plug-in is handed memory it may scribble on.
  char bypass[] = "bypass";
  // Only 1 counts as yes. After any other answer the effect is bypassed here through the delay
  // lines.
  mHandlesBypass = mEffect->dispatcher(mEffect, Vst::effCanDo, 0, 0, bypass, 0.0f) == 1;
  char receiveTimeInfo[] = "receiveTimeInfo";
  mReceiveTimeInfo.store(mEffect->dispatcher(mEffect, Vst::effCanDo, 0, 0, receiveTimeInfo, 0.0f) == 1);
}

CVSTAudioProcessor::~CVSTAudioProcessor() = default;

int CVSTAudioProcessor::InputCount() const {
  // Read from the effect on each call, so Process notices when the number of channels has grown.
  return ClampPluginCount(mEffect->numInputs, kMaxChannels);
}

int CVSTAudioProcessor::OutputCount() const {
  return ClampPluginCount(mEffect->numOutputs, kMaxChannels);
}

int CVSTAudioProcessor::GetTailSize() {
  const intptr_t answer = mEffect->dispatcher(mEffect, Vst::effGetTailSize, 0, 0, nullptr, 0.0f);
  // The answers 0 and 1 are codes, not lengths: 0 says nothing about the tail and becomes -1, and
  // 1 means no tail and becomes 0. Other answers are taken as samples and limited to the int
  // range.
  if (answer == 0) return -1;
  if (answer == 1) return 0;
  return static_cast<int>(std::clamp<intptr_t>(answer, -1, INT32_MAX));
}

int CVSTAudioProcessor::GetLatency() const {
  // The delay lines are sized from this value, so a negative or huge one is limited before memory
  // is taken.
  return std::clamp(mEffect->initialDelay, 0, kMaxLatency);
}

void CVSTAudioProcessor::AllocateChannels() {
  const int inputs = InputCount();
  const int outputs = OutputCount();
  if (inputs > 0 && inputs != mAllocatedInputs) mAllocatedInputs = inputs;
  if (outputs > 0 && outputs != mAllocatedOutputs) mAllocatedOutputs = outputs;
  // Inputs and outputs share one set of scratch streams, so the larger side decides: 2 inputs and
  // 6 outputs need 6.
  const int n = std::max(mAllocatedInputs, mAllocatedOutputs);
  mScratch.SetSize(n, GetAnnouncedBlockSize());
  // This also clears the lines, so input recorded earlier is lost.
  mDelayLines.SetChannels(GetLatency(), n);
}

void CVSTAudioProcessor::Init(const DSP::CFilterConfig& config, double sampleRate) {
  // The effect is off while its rate and block size change; Start below switches it on again.
  Stop();
  mSampleRate = sampleRate;
  mEffect->dispatcher(mEffect, Vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  mMaxBlockSize = std::max(config.maxBlockSize, 0);
  mEffect->dispatcher(mEffect, Vst::effSetBlockSize, 0, GetAnnouncedBlockSize(), nullptr, 0.0f);
  mScratch.SetSize(mScratch.GetCount(), GetAnnouncedBlockSize());
  // A negative count on either side leaves the effect's speaker layout as it is.
  if (config.inputsCount >= 0 && config.outputsCount >= 0) {
    const int counts[2] = {std::min(config.inputsCount, InputCount()), std::min(config.outputsCount, OutputCount())};
    std::unique_ptr<unsigned char[]> arrangements[2];
    for (int side = 0; side < 2; ++side) {
      const int n = counts[side];
      // The record has room for at least 8 speakers even when fewer are used: 2 channels allocate
      // 8, and 12 allocate 12.
      const size_t size = offsetof(Vst::VstSpeakerArrangement, speakers) +
                          static_cast<size_t>(std::max(8, n)) * sizeof(Vst::VstSpeakerProperties);
      arrangements[side].reset(new unsigned char[size]());
      auto* arrangement = reinterpret_cast<Vst::VstSpeakerArrangement*>(arrangements[side].get());
      arrangement->type = n == 0   ? Vst::kSpeakerArrEmpty
                          : n == 1 ? Vst::kSpeakerArrMono
                          : n == 2 ? Vst::kSpeakerArrStereo
                                   : Vst::kSpeakerArrUserDefined;
      arrangement->numChannels = n;
      auto* speakers = reinterpret_cast<Vst::VstSpeakerProperties*>(arrangements[side].get() +
                                                                    offsetof(Vst::VstSpeakerArrangement, speakers));
      for (int i = 0; i < n; ++i) speakers[i].type = Vst::kSpeakerUndefined;
    }
    // The input layout travels in the integer argument and the output layout in the pointer. Both
    // buffers live until the call has returned.
    mEffect->dispatcher(mEffect, Vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(arrangements[0].get()),
                        arrangements[1].get(), 0.0f);
  }
  Start();
  // Repeated after the settings above, since the effect may now report other channel counts or
  // another latency.
  AllocateChannels();
}

void CVSTAudioProcessor::Start() {
  // A repeated call sends nothing, so the effect sees on and off in turn.
  if (mStarted) return;
  mStarted = true;
  mEffect->dispatcher(mEffect, Vst::effMainsChanged, 0, 1, nullptr, 0.0f);
}

void CVSTAudioProcessor::Stop() {
  if (!mStarted) return;
  mStarted = false;
  mEffect->dispatcher(mEffect, Vst::effMainsChanged, 0, 0, nullptr, 0.0f);
}

void CVSTAudioProcessor::SetBypass(bool bypass) {
  if (mHandlesBypass) mEffect->dispatcher(mEffect, Vst::effSetBypass, 0, bypass ? 1 : 0, nullptr, 0.0f);
  // Kept for both kinds of effect, but Process leaves out only those without their own bypass; the
  // others go on being called.
  mBypassed = bypass;
}

void CVSTAudioProcessor::SetParameter(int index, float value) {
  // An index out of range is ignored, as is an effect that has no setParameter.
  if (index >= 0 && index < ClampPluginCount(mEffect->numParams, kMaxParams) && mEffect->setParameter != nullptr)
    mEffect->setParameter(mEffect, index, value);
}

void CVSTAudioProcessor::CompleteTimeInfo() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  mTimeInfo.nanoSeconds = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
  mTimeInfo.flags |= Vst::kVstNanosValid;
  // Must run on freshly written values. The defaults filled in here are not zero, so a second run
  // over the same record would mark them as valid; UpdateTimeInfo therefore rewrites the tempo and
  // signature before each call.
  if (mTimeInfo.tempo == 0.0) {
    mTimeInfo.tempo = 100.0;
    mTimeInfo.flags &= ~Vst::kVstTempoValid;
  } else {
    mTimeInfo.flags |= Vst::kVstTempoValid;
  }
  // One missing part replaces both: 3/0 becomes 4/4 with the flag cleared.
  if (mTimeInfo.timeSigNumerator == 0 || mTimeInfo.timeSigDenominator == 0) {
    mTimeInfo.timeSigNumerator = 4;
    mTimeInfo.timeSigDenominator = 4;
    mTimeInfo.flags &= ~Vst::kVstTimeSigValid;
  } else {
    mTimeInfo.flags |= Vst::kVstTimeSigValid;
  }
  mTimeInfo.flags |= Vst::kVstPpqPosValid | Vst::kVstBarsValid;
}

void CVSTAudioProcessor::UpdateTimeInfo(DSP::ITransportInfo* transport) {
  if (!mReceiveTimeInfo.load(std::memory_order_relaxed)) return;
  if (transport == nullptr) {
    // The whole record is reset, so no position or playing flag of an earlier transport remains.
    mTimeInfo = Vst::VstTimeInfo{};
    CompleteTimeInfo();
    return;
  }
  mTimeInfo.sampleRate = mSampleRate;
  mTimeInfo.samplePos = static_cast<double>(transport->GetSamplePosition());
  mTimeInfo.tempo = transport->GetTempo();
  mTimeInfo.timeSigNumerator = transport->GetTimeSigNumerator();
  mTimeInfo.timeSigDenominator = transport->GetTimeSigDenominator();
  mTimeInfo.ppqPos = transport->GetPPQPosition();
  mTimeInfo.barStartPos = transport->GetBarStartPosition();
  constexpr int32_t kPlayBits = Vst::kVstTransportPlaying | Vst::kVstTransportRecording;
  const int32_t bits = (transport->IsPlaying() ? Vst::kVstTransportPlaying : 0) |
                       (transport->IsRecording() ? Vst::kVstTransportRecording : 0);
  // The flags still hold the previous block's state. Going from stopped to playing sets the
  // changed flag for that block, and the next block, still playing, clears it.
  if ((mTimeInfo.flags & kPlayBits) == bits) {
    mTimeInfo.flags &= ~Vst::kVstTransportChanged;
  } else {
    mTimeInfo.flags = (mTimeInfo.flags & ~kPlayBits) | bits | Vst::kVstTransportChanged;
  }
  constexpr int32_t kCycleBits = Vst::kVstCyclePosValid | Vst::kVstTransportCycleActive;
  if (transport->IsCycleActive()) {
    mTimeInfo.cycleStartPos = transport->GetCycleStartPosition();
    mTimeInfo.cycleEndPos = transport->GetCycleEndPosition();
    mTimeInfo.flags |= kCycleBits;
  } else {
    mTimeInfo.flags &= ~kCycleBits;
  }
  // The record counts in eightieths of a frame, so an offset of 2.5 becomes 200.
  mTimeInfo.smpteOffset = TruncateToInt32(transport->GetSMPTEOffset() * 80.0);
  const int kind = transport->GetSMPTEFrameRate();
  mTimeInfo.smpteFrameRate = SMPTERateOfKind(kind);
  if (kind >= 1 && kind <= 10) {
    mTimeInfo.flags |= Vst::kVstSmpteValid;
  } else {
    mTimeInfo.flags &= ~Vst::kVstSmpteValid;
  }
  CompleteTimeInfo();
}

// Called once for each slice. Process has already turned away blocks without samples, so the last
// valid position is at least 0.
void CVSTAudioProcessor::SendMIDI(const DSP::CProcessContext& block, int offset, int count) {
  if (block.midiEvents == nullptr) return;
  auto* events = reinterpret_cast<Vst::VstEvents*>(mEventsBlock.get());
  const int total = block.midiEvents->GetCount();
  int n = 0;
  // The record array ends at kMaxMIDIEvents, so a slice delivers no more than that.
  for (int e = 0; e < total && n < kMaxMIDIEvents; ++e) {
    const MIDI::IConstMIDIEvent& event = block.midiEvents->Get(e);
    // Events outside the block are delivered at its nearest end.
    const int32_t time = std::clamp(TruncateToInt32(event.GetTime()), 0, block.samplesCount - 1);
    // Each event falls into one slice, and its time is counted from the slice's start: with slices
    // of 512, an event at 700 goes into the second with 188.
    if (time < offset || time >= offset + count) continue;
    Vst::VstMidiEvent& record = mMIDIEvents[n++];
    record.type = Vst::kVstMidiType;
    record.byteSize = static_cast<int32_t>(sizeof(Vst::VstMidiEvent));
    record.deltaFrames = time - offset;
    record.flags = 0;
    const int size = std::clamp(event.GetSize(), 0, 4);
    const unsigned char* data = event.GetData();
    // Bytes the event lacks are set to zero, so nothing of an earlier event stays in the reused
    // record.
    for (int b = 0; b < 4; ++b) record.midiData[b] = static_cast<char>(b < size && data != nullptr ? data[b] : 0);
  }
  events->numEvents = n;
  if (n > 0) mEffect->dispatcher(mEffect, Vst::effProcessEvents, 0, 0, events, 0.0f);
}

void CVSTAudioProcessor::PassDry(const DSP::CProcessContext& block) {
  const int outputs = ProcessorStreamCount(block.outputs);
  const int inputs = ProcessorStreamCount(block.inputs);
  for (int k = 0; k < outputs; ++k) {
    if (k < inputs) {
      DSP::CopyAudioStream(block.inputs->Get(k), block.outputs->Get(k), block.samplesCount);
    } else {
      // An output without a matching input is silenced, so it does not keep what its memory held
      // before.
      ZeroStream(block.outputs->Get(k), block.samplesCount);
    }
  }
}

void CVSTAudioProcessor::Process(const DSP::CProcessContext& block) {
  const int count = block.samplesCount;
  if (count <= 0) return;
  // Only growth allocates again; fewer channels fit into what is there.
  if (InputCount() > mAllocatedInputs || OutputCount() > mAllocatedOutputs) AllocateChannels();
  UpdateTimeInfo(block.transportInfo);
  if (mBypassed && !mHandlesBypass) {
    // The latency is read for each block because the effect may change it while running.
    mDelayLines.SetDelay(GetLatency());
    mDelayLines.ProcessBypassed(block);
    return;
  }
  if (!mStarted || mEffect->processReplacing == nullptr) {
    PassDry(block);
    return;
  }
  // Recorded before the effect runs, as its output may overwrite the input when the host uses the
  // same memory for both.
  if (!mHandlesBypass) {
    mDelayLines.SetDelay(GetLatency());
    mDelayLines.Feed(block);
  }

  // The effect's counts are read again below, so the number of scratch streams limits them should
  // they have grown since the check above.
  const int scratchCount = mScratch.GetCount();
  const int inputs = std::min(InputCount(), scratchCount);
  const int outputs = std::min(OutputCount(), scratchCount);
  const int hostInputs = ProcessorStreamCount(block.inputs);
  const int hostOutputs = ProcessorStreamCount(block.outputs);
  for (int j = 0; j < outputs; ++j) mDirectOutput[j] = j < hostOutputs && IsDirectStream(block.outputs->Get(j), count);

  const int slice = GetAnnouncedBlockSize();
  // A block of 1000 with an announced size of 512 runs as 512 and 488. The size must be above
  // zero, or the loop would not advance.
  for (int offset = 0; offset < count; offset += slice) {
    const int n = std::min(slice, count - offset);
    SendMIDI(block, offset, n);
    for (int i = 0; i < inputs; ++i) {
      float* scratch = mScratch.GetStream(i).GetSamples();
      if (i < hostInputs) {
        DSP::IAudioStream& stream = block.inputs->Get(i);
        if (IsDirectStream(stream, count)) {
          mInputs[i] = stream.GetSamples() + offset;
        } else {
          CopySliceToScratch(stream, offset, n, scratch);
          mInputs[i] = scratch;
        }
      } else if (hostInputs == 1) {
        // A single host input also feeds the effect's remaining inputs, so a mono source reaches
        // both sides of a stereo effect.
        CopySliceToScratch(block.inputs->Get(0), offset, n, scratch);
        mInputs[i] = scratch;
      } else {
        // Filled again for every slice, since the effect may have written output into this same
        // scratch stream.
        std::fill(scratch, scratch + n, 0.0f);
        mInputs[i] = scratch;
      }
    }
    // Input and output of the same number can point to one scratch stream, in which case the
    // effect works in place. Outputs the host did not ask for go to scratch and are dropped.
    for (int j = 0; j < outputs; ++j)
      mOutputs[j] = mDirectOutput[j] ? block.outputs->Get(j).GetSamples() + offset : mScratch.GetStream(j).GetSamples();
    mEffect->processReplacing(mEffect, mInputs, mOutputs, n);
    for (int j = 0; j < std::min(outputs, hostOutputs); ++j) {
      if (!mDirectOutput[j]) CopySliceFromScratch(mScratch.GetStream(j).GetSamples(), offset, n, block.outputs->Get(j));
    }
  }

  for (int k = outputs; k < hostOutputs; ++k) {
    DSP::IAudioStream& stream = block.outputs->Get(k);
    // Host outputs the effect does not have: a single effect output is copied to them all,
    // otherwise they get the input of the same number, or silence when there is none.
    if (outputs == 1) {
      DSP::CopyAudioStream(block.outputs->Get(0), stream, count);
    } else if (k < hostInputs) {
      DSP::CopyAudioStream(block.inputs->Get(k), stream, count);
    } else {
      ZeroStream(stream, count);
    }
  }
}

}  // namespace Orvel::Audio::VSTHost
