/*
 * Plays the host for a VST 2 effect and checks what happens around audio processing: silence,
 * latency reports, output parameters, transport, MIDI and memory use. A test creates an effect,
 * starts it with effMainsChanged and then passes buffers to processReplacing, often by way of
 * Block. Results are read from the filter's own records, the fields of the AEffect and the fake
 * host's log of callbacks. That log keeps growing until Clear, so callback counts are totals since
 * the last clearing.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "tests/support/AllocCounter.h"
#include "tests/vst/PlugFixture.h"

namespace VstTest {
namespace {

using Edit = std::pair<int32_t, int32_t>;

class PlugAudioTest : public PlugTest {
 protected:
  // The new state travels in the value argument: 1 starts processing, 0 stops it. Starting also
  // prepares the filter again.
  void Resume() { Dispatch(Vst::effMainsChanged, 0, 1); }
  void Suspend() { Dispatch(Vst::effMainsChanged, 0, 0); }
};

TEST_F(PlugAudioTest, SilenceThreshold) {
  Create();
  Resume();
  struct Case {
    float sample;
    int frames;
    bool silent;
  };
  // The limit lies at a magnitude between 9.9e-11 and 1.1e-10. Both signs are tried, since a
  // comparison without the absolute value would call any negative sample silent. A block of 0
  // frames counts as silent whatever the sample field says.
  const Case cases[] = {{0.0f, 64, true},      {9.9e-11f, 64, true},  {-9.9e-11f, 64, true},
                        {1.1e-10f, 64, false}, {-1.1e-10f, 1, false}, {1.0f, 0, true}};
  for (const Case& c : cases) {
    std::vector<float> in(64, 0.0f), out(64, 1.0f);
    // The sample sits in the last frame, so a scan that stops early would miss it. With 0 frames
    // the subtraction would wrap around, hence the check.
    if (c.frames > 0) in[static_cast<size_t>(c.frames) - 1] = c.sample;
    const int before = filter->silentBlocks;
    Block(in.data(), out.data(), c.frames);
    EXPECT_EQ(filter->silentBlocks - before, c.silent ? 1 : 0) << c.sample << " " << c.frames;
  }
}

// The 256 samples arrive as blocks of 100, 1 and 155, so the delay has to carry its history across
// uneven block borders. The comparison is exact: 1.0 at index kLatency and 0 elsewhere.
TEST_F(PlugAudioTest, ImpulseComesOutAfterTheLatency) {
  Create();
  Resume();
  std::vector<float> in(256, 0.0f), out(256, 0.0f);
  in[0] = 1.0f;
  Block(in.data(), out.data(), 100);
  Block(in.data() + 100, out.data() + 100, 1);
  Block(in.data() + 101, out.data() + 101, 155);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], i == EngineTest::kLatency ? 1.0f : 0.0f) << i;
  EXPECT_EQ(filter->lastInputs, 1);
  EXPECT_EQ(filter->lastOutputs, 1);
}

TEST_F(PlugAudioTest, OddHostBuffersAreSurvived) {
  Create();
  Resume();
  float sample[4] = {1, 1, 1, 1};
  effect->processReplacing(effect, nullptr, nullptr, 4);
  float* none[] = {nullptr};
  effect->processReplacing(effect, none, none, 4);
  float* ins[] = {sample};
  effect->processReplacing(effect, ins, none, 4);
  effect->processReplacing(effect, ins, ins, -5);
  EXPECT_EQ(filter->lastOutputs, 1);
  // The wrapped channels never outnumber the host's.
  plug->CopyInputsToOutputs(ins, none, 4);
}

TEST_F(PlugAudioTest, CopyInputsToOutputs) {
  Create();
  float in[3] = {1, 2, 3}, out[3] = {0, 0, 0};
  float* ins[] = {in};
  float* outs[] = {out};
  plug->CopyInputsToOutputs(ins, outs, 3);
  EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{1, 2, 3}));
}

// A new latency is reported in two steps: the next block updates initialDelay at once, while
// audioMasterIOChanged is held back until the plug is suspended or resumed.
TEST_F(PlugAudioTest, LatencyChangeReportedOnceAtSuspend) {
  Create();
  Resume();
  std::vector<float> in(64, 0.5f), out(64);
  filter->SetLatencyNow(64);
  Block(in.data(), out.data(), 64);
  EXPECT_EQ(effect->initialDelay, 64);
  EXPECT_EQ(Host().Count(Vst::audioMasterIOChanged), 0);
  Block(in.data(), out.data(), 64);
  Suspend();
  EXPECT_EQ(Host().Count(Vst::audioMasterIOChanged), 1);
  // Resume prepares the filter afresh (back to its own latency): reported there, not again at suspend.
  Resume();
  // Preparing the filter undoes SetLatencyNow, so the latency moves from 64 back to kLatency, and
  // that second change earns a second report.
  EXPECT_EQ(effect->initialDelay, EngineTest::kLatency);
  EXPECT_EQ(Host().Count(Vst::audioMasterIOChanged), 2);
  Suspend();
  Resume();
  Suspend();
  EXPECT_EQ(Host().Count(Vst::audioMasterIOChanged), 2);
}

// A latency moved by the block's own property changes is the one the host reads after that block.
TEST_F(PlugAudioTest, LatencyMovedByABlocksChangesIsReportedAfterIt) {
  Create();
  Resume();
  std::vector<float> in(64, 0.5f), out(64);
  Block(in.data(), out.data(), 64);
  EXPECT_EQ(effect->initialDelay, EngineTest::kLatency);
  // The latency moves only when the filter takes in the change that the next block carries. A
  // value read before processing would still be kLatency.
  filter->latencyOnChange = 96;
  effect->setParameter(effect, 1, 0.25f);
  Block(in.data(), out.data(), 64);
  EXPECT_EQ(effect->initialDelay, 96);
}

TEST_F(PlugAudioTest, LatencyOfANewRateReportedAtResume) {
  CreateWith(new PluginsFilters::CTovraEQ());
  EXPECT_EQ(effect->initialDelay, 128);
  Dispatch(Vst::effSetSampleRate, 0, 0, nullptr, 96000.0f);
  Resume();
  EXPECT_EQ(effect->initialDelay, 256);
  EXPECT_EQ(Host().Count(Vst::audioMasterIOChanged), 1);
}

// Parameter 3 is the output, after bypass at 0 and the two inputs at 1 and 2. An automated output
// keeps one gesture open while the plug runs: BeginEdit with the first value at resume, Automate
// for a new value, EndEdit at suspend.
TEST_F(PlugAudioTest, AutomatedOutputGesture) {
  Create();
  plug->GetEngine().GetMIDIController().GetOutputSettings().Get(0).SetAutomationEnabled(true);
  filter->SetOutputValue(0, 0.5);
  Host().Clear();
  Resume();
  EXPECT_EQ(Host().Edits(), (std::vector<Edit>{{Vst::audioMasterBeginEdit, 3}, {Vst::audioMasterAutomate, 3}}));
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 3), 0.5f);
  std::vector<float> in(1024, 0.5f), out(1024);
  filter->SetOutputValue(0, 0.25);
  Block(in.data(), out.data(), 1024);
  EXPECT_EQ(Host().Count(Vst::audioMasterAutomate), 2);
  EXPECT_EQ(Host().Count(Vst::audioMasterBeginEdit), 1);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 3), 0.25f);
  Suspend();
  EXPECT_EQ(Host().Count(Vst::audioMasterEndEdit), 1);
  EXPECT_EQ(Host().Edits().back(), (Edit{Vst::audioMasterEndEdit, 3}));
}

// Without SetAutomationEnabled an output value still reaches getParameter, but causes no edit
// callbacks. RefreshOutputParams fetches a new value without a block being processed.
TEST_F(PlugAudioTest, QuietOutputsAndIdleRefresh) {
  Create();
  filter->SetOutputValue(0, 0.75);
  Host().Clear();
  Resume();
  EXPECT_TRUE(Host().Edits().empty());
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 3), 0.75f);
  filter->SetOutputValue(0, 0.125);
  plug->RefreshOutputParams();
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 3), 0.125f);
  EXPECT_TRUE(Host().Edits().empty());
}

TEST_F(PlugAudioTest, SampleRateAndBlockSizeFromTheHost) {
  Create();
  const float bad[] = {0.0f, -48000.0f, std::nanf(""), INFINITY};
  // Zero, negative, NaN and infinite rates are ignored, so the engine still starts at 44100.
  for (float rate : bad) Dispatch(Vst::effSetSampleRate, 0, 0, nullptr, rate);
  Resume();
  EXPECT_DOUBLE_EQ(plug->GetEngine().GetSampleRate(), 44100.0);
  Suspend();
  Dispatch(Vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(Vst::effSetBlockSize, 0, 512);
  Resume();
  EXPECT_DOUBLE_EQ(plug->GetEngine().GetSampleRate(), 48000.0);
  EXPECT_DOUBLE_EQ(plug->GetEngine().GetMaxBlockSize(), 512.0);
  EXPECT_EQ(filter->inits.back().maxBlockSize, 512);
}

TEST_F(PlugAudioTest, TransportOnlyWhenTheHostSendsIt) {
  Host().sendTimeInfo = 0;
  Create();
  Dispatch(Vst::effOpen);
  Resume();
  std::vector<float> in(16, 0.5f), out(16);
  Block(in.data(), out.data(), 16);
  EXPECT_FALSE(filter->hadTransport);
  Dispatch(Vst::effClose);
  // effClose ends the life of the effect, so the old pointer must not be used again. Create then
  // supplies a new one.
  effect = nullptr;
  Host().sendTimeInfo = 1;
  Create();
  Dispatch(Vst::effOpen);
  Resume();
  Block(in.data(), out.data(), 16);
  EXPECT_TRUE(filter->hadTransport);
  EXPECT_EQ(Host().timeQueries, 0);  // the filter did not read it
}

// Builds note-ons for channel 1, key 60, velocity 100. deltaFrames cycles through 0 to 63, so
// event 64 is back at frame 0 and the times do not rise over the whole list.
std::vector<Vst::VstMidiEvent> MakeEvents(int count) {
  std::vector<Vst::VstMidiEvent> events(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Vst::VstMidiEvent& e = events[static_cast<size_t>(i)];
    e.type = Vst::kVstMidiType;
    e.byteSize = sizeof e;
    e.deltaFrames = i % 64;
    e.midiData[0] = static_cast<char>(0x90);
    e.midiData[1] = 60;
    e.midiData[2] = 100;
  }
  return events;
}

// Lays out a VstEvents by hand, as its length varies: a byte buffer holds the header and has room
// for one pointer per event. The slots point into the caller's vector, which has to outlive the
// list and must not be resized. A copied EventList would still point to the storage of the first.
struct EventList {
  explicit EventList(std::vector<Vst::VstMidiEvent>& events) {
    storage.resize(sizeof(Vst::VstEvents) + events.size() * sizeof(void*));
    list = reinterpret_cast<Vst::VstEvents*>(storage.data());
    list->numEvents = static_cast<int32_t>(events.size());
    Vst::VstEvent** slots = Vst::EventsOf(*list);
    for (size_t i = 0; i < events.size(); ++i) slots[i] = reinterpret_cast<Vst::VstEvent*>(&events[i]);
  }
  std::vector<char> storage;
  Vst::VstEvents* list;
};

// Of 3000 events one is SysEx and is skipped, and of the remaining 2999 the filter's list takes
// 2048. The controller assignment is served apart from that limit, so the event at index 2999
// still moves the parameter.
TEST_F(PlugAudioTest, ThreeThousandEventsInOneBlock) {
  Create();
  auto& setting = plug->GetEngine().GetMIDIController().GetInputSettings().Get(1);
  setting.SetMIDIEnabled(true);
  setting.SetType(Orvel::Audio::Plugin::kMIDICCTypeCC);
  // Channel 0 does not tie the assignment to one channel: the control changes below use 0xB3
  // (channel 4) and 0xB0 (channel 1), and both get through.
  setting.SetChannel(0);
  setting.SetNumber(7);
  Resume();
  auto events = MakeEvents(3000);
  events[5].type = Vst::kVstSysExType;  // skipped
  // Control changes inside and beyond the filter's room all reach the assignment.
  events[100].midiData[0] = static_cast<char>(0xB3);
  events[100].midiData[1] = 7;
  events[100].midiData[2] = 0;
  events[2999].midiData[0] = static_cast<char>(0xB0);
  events[2999].midiData[1] = 7;
  events[2999].midiData[2] = 127;
  EventList list(events);
  Host().Clear();
  EXPECT_EQ(Dispatch(Vst::effProcessEvents, 0, 0, list.list), 1);
  // The assignment takes effect within effProcessEvents, before any audio block. The later value
  // 127 wins and puts the parameter at its top, 40.
  EXPECT_DOUBLE_EQ(plug->GetParamsAdapter().At(1).GetValue(), 40.0);
  EXPECT_EQ(Host().Count(Vst::audioMasterBeginEdit), 2);
  EXPECT_EQ(Host().Count(Vst::audioMasterAutomate), 2);
  auto& last = plug->GetEngine().GetMIDIController().GetLastCCMessage();
  EXPECT_EQ(last.GetNumber(), 7);
  EXPECT_EQ(last.GetValue(), 127);
  EXPECT_EQ(last.GetChannel(), 1);
  std::vector<float> in(64, 0.5f), out(64);
  Block(in.data(), out.data(), 64);
  EXPECT_EQ(filter->lastMidiCount, 2048);
  Block(in.data(), out.data(), 64);
  EXPECT_EQ(filter->lastMidiCount, 0);
}

// Values are scaled to 0..127: 0.5 gives 63.5, sent as 64, and 1.0 gives 127. Channels in the
// settings count from 1, so channel 2 goes out as status 0xB1.
TEST_F(PlugAudioTest, OutputValuesGoOutAsControlChanges) {
  Create();
  auto& setting = plug->GetEngine().GetMIDIController().GetOutputSettings().Get(0);
  setting.SetMIDIEnabled(true);
  setting.SetChannel(2);
  setting.SetNumber(20);
  filter->SetOutputValue(0, 0.5);
  Resume();
  ASSERT_EQ(Host().midiOut.size(), 1u);
  const Vst::VstMidiEvent& e = Host().midiOut[0];
  EXPECT_EQ(e.type, Vst::kVstMidiType);
  EXPECT_EQ(e.byteSize, 32);
  EXPECT_EQ(static_cast<unsigned char>(e.midiData[0]), 0xB1);
  EXPECT_EQ(e.midiData[1], 20);
  EXPECT_EQ(e.midiData[2], 64);
  // An unchanged value is not sent again.
  std::vector<float> in(1024, 0.5f), out(1024);
  Block(in.data(), out.data(), 1024);
  EXPECT_EQ(Host().midiOut.size(), 1u);
  filter->SetOutputValue(0, 1.0);
  Block(in.data(), out.data(), 1024);
  ASSERT_EQ(Host().midiOut.size(), 2u);
  EXPECT_EQ(Host().midiOut[1].midiData[2], 127);
}

TEST_F(PlugAudioTest, NothingAllocatedAfterResume) {
  CreateWith(new PluginsFilters::CTovraEQ());
  Dispatch(Vst::effOpen);
  Dispatch(Vst::effSetBlockSize, 0, 1024);
  Resume();
  // The fake host logs callbacks in these vectors, so without the reserve their growth would be
  // counted against the plug. Buffers and events are built before the scope opens for the same
  // reason.
  Host().calls.reserve(100000);
  Host().midiOut.reserve(100000);
  auto events = MakeEvents(3000);
  EventList list(events);
  std::vector<float> in(1024), out(1024);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
  Vst::VstTimeInfo time{};
  Host().timeInfo = &time;
  OrvelTest::AllocScope scope;
  for (int block = 0; block < 12; ++block) {
    effect->dispatcher(effect, Vst::effProcessEvents, 0, 0, list.list, 0.0f);
    effect->setParameter(effect, 1 + block % 8, static_cast<float>(block) / 12.0f);
    effect->setParameter(effect, 0, block == 6 ? 1.0f : 0.0f);
    Block(in.data(), out.data(), (block % 3 == 0) ? 1 : 1024);
  }
  Block(in.data(), out.data(), 0);
  EXPECT_EQ(scope.Allocations(), 0u);
  EXPECT_EQ(scope.Deallocations(), 0u);
  // The time record is a local, so the host must not keep its address.
  Host().timeInfo = nullptr;
}

// Blocks of 4096 are 16 times the announced 256, and 3001 is no multiple of it (11 * 256 = 2816,
// 185 left over). What Resume prepared has to be enough for both.
TEST_F(PlugAudioTest, BlocksBeyondTheAnnouncedSizeAllocateNothing) {
  CreateWith(new PluginsFilters::CDualTovraEQ());
  Dispatch(Vst::effOpen);
  Dispatch(Vst::effSetBlockSize, 0, 256);
  Resume();
  Host().calls.reserve(100000);
  Host().midiOut.reserve(100000);
  auto events = MakeEvents(3000);
  EventList list(events);
  std::vector<float> left(4096), right(4096);
  for (size_t i = 0; i < left.size(); ++i)
    left[i] = right[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
  float* ins[] = {left.data(), right.data()};
  // Input and output share their buffers, so each result is the input of the next round and the
  // final check covers a chain of eight blocks.
  float* outs[] = {left.data(), right.data()};
  OrvelTest::AllocScope scope;
  for (int block = 0; block < 8; ++block) {
    effect->dispatcher(effect, Vst::effProcessEvents, 0, 0, list.list, 0.0f);
    // Starting at 2 leaves parameter 1, the Stereo Mode of this filter, alone.
    effect->setParameter(effect, 2 + block % 8, static_cast<float>(block) / 8.0f);
    // The bypass fades (441 samples each way) start and end inside 4096-sample blocks.
    effect->setParameter(effect, 0, block == 2 || block == 3 ? 1.0f : 0.0f);
    effect->processReplacing(effect, ins, outs, block == 5 ? 3001 : 4096);
  }
  EXPECT_EQ(scope.Allocations(), 0u);
  EXPECT_EQ(scope.Deallocations(), 0u);
  for (float v : left) ASSERT_TRUE(std::isfinite(v));
}

TEST_F(PlugAudioTest, OutputRefreshAllocatesNothing) {
  Create();
  plug->GetEngine().GetMIDIController().GetOutputSettings().Get(0).SetAutomationEnabled(true);
  Resume();
  Host().calls.reserve(100000);
  Host().midiOut.reserve(100000);
  std::vector<float> in(1024, 0.5f), out(1024);
  OrvelTest::AllocScope scope;
  for (int block = 0; block < 8; ++block) {
    filter->SetOutputValue(0, block / 8.0);
    Block(in.data(), out.data(), 1024);
  }
  EXPECT_EQ(scope.Allocations(), 0u);
  // Shows that output values really were sent, so the zero above was not reached by doing nothing.
  EXPECT_GT(Host().Count(Vst::audioMasterAutomate), 4);
}

// The probe filter offering a stereo layout beside its mono one.
class CTwoLayoutFilter : public CProbeFilter {
 public:
  CTwoLayoutFilter() {
    mInfo.IOConfigurations().SetSize(2);
    mInfo.IOConfigurations().GetVector()[0] = Orvel::Audio::DSP::CIOConfiguration(1, 1);
    mInfo.IOConfigurations().GetVector()[1] = Orvel::Audio::DSP::CIOConfiguration(2, 2);
  }
  const Orvel::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return mInfo; }

 private:
  Orvel::Audio::DSP::CProcessInfo mInfo{1, 1};
};

// The input arrangement travels in the value argument, the output one in the pointer. After an
// answer of 1 the counts in the record must match the layout, since processReplacing is given no
// channel count.
TEST_F(PlugAudioTest, AcceptedLayoutSetsTheChannelCountsTheHostAllocates) {
  CreateWith(new CTwoLayoutFilter());
  EXPECT_EQ(effect->numInputs, 1);
  EXPECT_EQ(effect->numOutputs, 1);
  Vst::VstSpeakerArrangement in{}, out{};
  in.type = out.type = Vst::kSpeakerArrStereo;
  in.numChannels = out.numChannels = 2;
  EXPECT_EQ(Dispatch(Vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 1);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  // Back to mono before processing, because the block below carries a single channel each way.
  in.type = out.type = Vst::kSpeakerArrMono;
  in.numChannels = out.numChannels = 1;
  EXPECT_EQ(Dispatch(Vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 1);
  EXPECT_EQ(effect->numInputs, 1);
  EXPECT_EQ(effect->numOutputs, 1);
  Resume();
  std::vector<float> mono(64, 0.5f), result(64);
  Block(mono.data(), result.data(), 64);
}

TEST_F(PlugAudioTest, DualEqualizerLayoutAndShortHostChannels) {
  CreateWith(new PluginsFilters::CDualTovraEQ());
  EXPECT_EQ(effect->numParams, 28);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->initialDelay, 128);
  EXPECT_EQ(Text(Vst::effGetParamName, 1), "Stereo Mode");
  Vst::VstSpeakerArrangement in{}, out{};
  in.type = out.type = Vst::kSpeakerArrStereo;
  in.numChannels = out.numChannels = 2;
  EXPECT_EQ(Dispatch(Vst::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 1);
  Vst::VstPinProperties pin{};
  EXPECT_EQ(Dispatch(Vst::effGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_EQ(pin.flags & Vst::kVstPinUseSpeaker, Vst::kVstPinUseSpeaker);
  EXPECT_EQ(pin.arrangementType, Vst::kSpeakerArrStereo);
  Resume();
  std::vector<float> left(512, 0.25f), right(512, -0.25f), outLeft(512), outRight(512);
  float* ins[] = {left.data(), right.data()};
  float* outs[] = {outLeft.data(), outRight.data()};
  effect->processReplacing(effect, ins, outs, 512);
  // A host that leaves the second channel out: only the first is used, nothing is read or written past it.
  float* shortIns[] = {left.data(), nullptr};
  // The lists keep two entries with the second one null, so the shorter channel count can be found
  // only by looking at the pointers.
  float* shortOuts[] = {outLeft.data(), nullptr};
  effect->processReplacing(effect, shortIns, shortOuts, 512);
  effect->processReplacing(effect, ins, shortOuts, 1);
  effect->processReplacing(effect, ins, outs, 0);
  for (float v : outLeft) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace VstTest
