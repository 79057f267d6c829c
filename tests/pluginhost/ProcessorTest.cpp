/*
 * Drives hosted test plug-ins through their processor and compares two records: what the plug-in's
 * probe saw, and what ended up in the host's buffers. A test takes a probe with FreshProbe, loads
 * the same variant, usually calls Init, then passes a HostBlock's context to Process. HostBlock,
 * MIDIEvents and Transport own the audio, events and timing that the context merely points to, so
 * they have to outlive the call. Input samples encode their channel and position, so a swapped
 * channel or a misplaced slice shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "core/containers/TDynamicCollection.h"
#include "dsp/filter/ITransportInfo.h"
#include "dsp/streams/CAudioStreams.h"
#include "plugin/midi/CMIDIEvent.h"
#include "tests/pluginhost/TestPlugins.h"
#include "tests/support/AllocCounter.h"

namespace {

using Orvel::Audio::DSP::CAudioStream;
using Orvel::Audio::DSP::CAudioStreams;
using Orvel::Audio::DSP::CFilterConfig;
using Orvel::Audio::DSP::CProcessContext;
using PluginHostTest::CountCalls;
using PluginHostTest::FreshProbe;
using PluginHostTest::Load;

// Host channels over plain vectors; each may have its own stride.
class HostBlock {
 public:
  // Gives a channel frames * stride floats and uses those at multiples of stride: 300 frames at
  // stride 3 need 900 floats, and frame 2 sits at index 6. With zero channels the context's stream
  // pointer stays null, which is how a host without inputs is played.
  HostBlock(int inputs, int outputs, int frames, int stride = 1)
      : mIn(static_cast<size_t>(inputs)),
        mOut(static_cast<size_t>(outputs)),
        mInStreams(inputs, inputs > 0 ? new CAudioStream[static_cast<size_t>(inputs)] : nullptr, true),
        mOutStreams(outputs, outputs > 0 ? new CAudioStream[static_cast<size_t>(outputs)] : nullptr, true) {
    // The outer vector already has its final size, and a channel is filled once before its address
    // is handed to the stream. Resizing either later could leave the stream pointing at freed
    // memory.
    for (int c = 0; c < inputs; ++c) {
      auto& v = mIn[static_cast<size_t>(c)];
      v.assign(static_cast<size_t>(frames) * static_cast<size_t>(stride), 0.0f);
      // Channel 1, frame 52 becomes 200 + 2 = 202. Channel 0 stays within 100 to 149 and channel 1
      // within 200 to 249, so channels cannot be confused. The values are small whole numbers,
      // exact as floats even when doubled, which is why the tests can compare with EXPECT_EQ.
      for (int i = 0; i < frames; ++i)
        v[static_cast<size_t>(i) * static_cast<size_t>(stride)] = static_cast<float>(100 * (c + 1) + i % 50);
      dynamic_cast<CAudioStream&>(mInStreams.Get(c)).Set(v.data(), frames * stride, stride);
    }
    for (int c = 0; c < outputs; ++c) {
      auto& v = mOut[static_cast<size_t>(c)];
      // No input sample or expected output has the value -7, so finding it after Process means
      // that the element was not written. It also fills the gaps between strided samples.
      v.assign(static_cast<size_t>(frames) * static_cast<size_t>(stride), -7.0f);
      dynamic_cast<CAudioStream&>(mOutStreams.Get(c)).Set(v.data(), frames * stride, stride);
    }
    block.inputs = inputs > 0 ? &mInStreams : nullptr;
    block.outputs = outputs > 0 ? &mOutStreams : nullptr;
    block.samplesCount = frames;
  }

  // The stride has to match the constructor's to address frames. Left at 1 on a strided block, i
  // is a raw element index, which is how a test can look into the gaps.
  float In(int c, int i, int stride = 1) const {
    return mIn[static_cast<size_t>(c)][static_cast<size_t>(i) * static_cast<size_t>(stride)];
  }
  float Out(int c, int i, int stride = 1) const {
    return mOut[static_cast<size_t>(c)][static_cast<size_t>(i) * static_cast<size_t>(stride)];
  }
  float* InData(int c) { return mIn[static_cast<size_t>(c)].data(); }
  float* OutData(int c) { return mOut[static_cast<size_t>(c)].data(); }

  // Points at the stream collections inside this same object, so it must not be used after the
  // HostBlock is gone.
  CProcessContext block;

 private:
  std::vector<std::vector<float>> mIn;
  std::vector<std::vector<float>> mOut;
  CAudioStreams mInStreams;
  CAudioStreams mOutStreams;
};

// The default of -1 leaves the channel counts open; Init then sends the plug-in no channel
// arrangement.
CFilterConfig Config(int maxBlock, int inputs = -1, int outputs = -1) {
  CFilterConfig config;
  config.maxBlockSize = maxBlock;
  config.inputsCount = inputs;
  config.outputsCount = outputs;
  return config;
}

TEST(CVSTAudioProcessor, BlocksAreCutToTheAnnouncedSize) {
  // A maximum of 0 falls back to 1024, so 3000 frames become 1024 + 1024 + 952. With -1, a block
  // of 1024 still goes through whole. A block shorter than the maximum is passed on at its own
  // length and not padded.
  const struct {
    int maxBlock;
    int frames;
    std::vector<int> slices;
  } cases[] = {{0, 3000, {1024, 1024, 952}}, {256, 600, {256, 256, 88}}, {-1, 1024, {1024}}, {512, 100, {100}}};
  for (const auto& c : cases) {
    auto& probe = FreshProbe("basic");
    auto plugin = Load("basic");
    ASSERT_TRUE(plugin);
    plugin->GetProcessor().Init(Config(c.maxBlock), 48000.0);
    HostBlock host(2, 2, c.frames);
    plugin->GetProcessor().Process(host.block);
    std::vector<int> slices;
    // The probe stores details for a limited number of calls while processCount may go on
    // counting, so the loop is bounded by both.
    for (int i = 0; i < std::min(probe.processCount, TestPlugin::Probe::kMaxProcessCalls); ++i)
      slices.push_back(probe.process[i].frames);
    EXPECT_EQ(slices, c.slices) << c.maxBlock << "/" << c.frames;
    // Contiguous host streams are handed over in place, advanced slice by slice.
    int offset = 0;
    for (size_t s = 0; s < slices.size(); ++s) {
      // Comparing addresses, not samples, proves that no copy was made. In the 3000-frame case the
      // second slice has to start at the host's pointer plus 1024.
      EXPECT_EQ(probe.process[s].inputs[1], host.InData(1) + offset);
      EXPECT_EQ(probe.process[s].outputs[0], host.OutData(0) + offset);
      offset += slices[s];
    }
    // The gain parameter has not been touched here, and at its default the plug-in returns its
    // input unchanged.
    for (int i = 0; i < c.frames; i += 97) EXPECT_EQ(host.Out(1, i), host.In(1, i)) << i;
  }
}

// Covers three states in turn: before Init, stopped after Init, and started again. Init alone
// leaves the processor running, so the explicit Stop is needed to reach the middle state.
TEST(CVSTAudioProcessor, NothingReachesProcessReplacingBeforeStart) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  plugin->GetProcessor().GetParams().Get(0).SetValue(1.0);  // gain 2: the plug-in's output differs from dry
  HostBlock host(2, 2, 64);
  plugin->GetProcessor().Process(host.block);
  EXPECT_EQ(probe.processCount, 0);
  EXPECT_EQ(host.Out(0, 10), host.In(0, 10));
  plugin->GetProcessor().Init(Config(64), 44100.0);
  plugin->GetProcessor().Stop();
  plugin->GetProcessor().Process(host.block);
  EXPECT_EQ(probe.processCount, 0);
  plugin->GetProcessor().Start();
  plugin->GetProcessor().Process(host.block);
  EXPECT_EQ(probe.processCount, 1);
  // In(0, 10) is 110, so dry output would be 110 and processed output is 220.
  EXPECT_EQ(host.Out(0, 10), 2.0f * host.In(0, 10));
}

// Outputs 0 and 1 receive the matching inputs. Output 2 has no input to copy, so it must be
// cleared to 0 and not left at the fill value of -7.
TEST(CVSTAudioProcessor, APluginWithoutProcessingPassesDry) {
  FreshProbe("noprocess");
  auto plugin = Load("noprocess");
  ASSERT_TRUE(plugin);
  plugin->GetProcessor().Init(Config(64), 44100.0);
  HostBlock host(2, 3, 64);
  plugin->GetProcessor().Process(host.block);
  EXPECT_EQ(host.Out(1, 5), host.In(1, 5));
  EXPECT_EQ(host.Out(2, 5), 0.0f);
  // No parameter calls either.
  auto& param = plugin->GetProcessor().GetParams().Get(0);
  EXPECT_EQ(param.GetValue(), 0.0);
  // Nothing is compared for these calls; the test asks that they return normally although the
  // plug-in offers no parameter functions.
  param.SetValue(0.3);
  plugin->GetProcessor().SetParameter(0, 0.3f);
  // The text is handed over as an array that the caller frees. Starting from null keeps the
  // delete[] valid if no text is produced.
  char* text = nullptr;
  param.GetInfo().GetValueToText()->ToText(text, 0.3);
  delete[] text;
}

TEST(CVSTAudioProcessor, ChannelsAreMappedOntoThePlugins) {
  // The row order is tied to the case numbers in the switch below, so a row inserted in the middle
  // needs its own case and a renumbering of those after it.
  const struct {
    const char* name;
    const char* variant;
    int hostIn;
    int hostOut;
    int stride;
  } cases[] = {
      {"mono output copied to the second stream", "mono", 1, 2, 1},
      {"one input stream feeds both inputs", "basic", 1, 2, 1},
      {"strided streams are copied", "basic", 2, 2, 3},
      {"an output beyond the plug-in's is dry", "basic", 3, 3, 1},
  };
  for (const auto& c : cases) {
    auto& probe = FreshProbe(c.variant);
    auto plugin = Load(c.variant);
    ASSERT_TRUE(plugin) << c.name;
    plugin->GetProcessor().Init(Config(256), 44100.0);
    plugin->GetProcessor().GetParams().Get(0).SetValue(1.0);  // output = 2 * input
    HostBlock host(c.hostIn, c.hostOut, 300, c.stride);
    plugin->GetProcessor().Process(host.block);
    // 300 frames at a maximum of 256 make slices of 256 and 44. The sampled frames 259 and 296 lie
    // in the second one, so the mapping is checked past the cut too.
    ASSERT_EQ(probe.processCount, 2) << c.name;
    for (int i = 0; i < 300; i += 37) {
      const int s = c.stride;
      // c is a reference into the array, so the pointer difference is the row's index.
      switch (&c - cases) {
        case 0:
          EXPECT_EQ(host.Out(0, i), 2.0f * host.In(0, i)) << c.name;
          EXPECT_EQ(host.Out(1, i), host.Out(0, i)) << c.name;
          break;
        case 1:
          EXPECT_EQ(host.Out(0, i), 2.0f * host.In(0, i)) << c.name;
          EXPECT_EQ(host.Out(1, i), 2.0f * host.In(0, i)) << c.name;
          break;
        case 2:
          EXPECT_EQ(host.Out(0, i, s), 2.0f * host.In(0, i, s)) << c.name;
          EXPECT_EQ(host.Out(1, i, s), 2.0f * host.In(1, i, s)) << c.name;
          // Read with stride 1, so the index is a raw element: frame 37 at stride 3 gives 112, one
          // past the sample at 111. Copying back must leave it alone.
          EXPECT_EQ(host.Out(1, i * s + 1), -7.0f) << "between the strided samples";
          break;
        default:
          EXPECT_EQ(host.Out(1, i), 2.0f * host.In(1, i)) << c.name;
          // The gain is 2, so the third output at frame 0 would be 600 if it had been processed;
          // 300 shows the plain input.
          EXPECT_EQ(host.Out(2, i), host.In(2, i)) << c.name;
          break;
      }
    }
  }
}

// The context has no input collection at all, yet the plug-in is still called and must be given
// readable zeros. The outputs turn from -7 to 0, so they were really written.
TEST(CVSTAudioProcessor, AnInputStreamMissingForAPluginInputIsSilence) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  plugin->GetProcessor().Init(Config(64), 44100.0);
  HostBlock host(0, 2, 64);
  plugin->GetProcessor().Process(host.block);
  ASSERT_EQ(probe.processCount, 1);
  EXPECT_EQ(host.Out(0, 3), 0.0f);
  EXPECT_EQ(host.Out(1, 3), 0.0f);
}

// Presents a vector through the host's read-only event interface. Get does not check its index,
// and the reference it returns is valid as long as this object lives.
class MIDIEvents : public Orvel::Containers::IConstVector<Orvel::Audio::MIDI::IConstMIDIEvent> {
 public:
  explicit MIDIEvents(std::vector<Orvel::Audio::MIDI::CMIDIEvent> events) : mEvents(std::move(events)) {}
  int GetCount() const override { return static_cast<int>(mEvents.size()); }
  const Orvel::Audio::MIDI::IConstMIDIEvent& Get(int index) const override {
    return mEvents[static_cast<size_t>(index)];
  }

 private:
  std::vector<Orvel::Audio::MIDI::CMIDIEvent> mEvents;
};

// Builds note-ons one sample apart, starting again at 0.75 once i reaches frames. 3000 events over
// 4096 frames have rising times; over 256 frames, event 256 drops back to 0.75.
std::vector<Orvel::Audio::MIDI::CMIDIEvent> NoteOns(int count, int frames) {
  std::vector<Orvel::Audio::MIDI::CMIDIEvent> events(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& e = events[static_cast<size_t>(i)];
    e.SetTime(static_cast<double>(i % frames) + 0.75);
    // 0x90 is a MIDI note-on for the first channel. Data bytes have to stay below 128, hence the
    // modulo, and the velocity is not 0 because a note-on with velocity 0 counts as a note-off.
    e.GetData()[0] = 0x90;
    e.GetData()[1] = static_cast<unsigned char>(i % 128);
    e.GetData()[2] = 100;
  }
  return events;
}

TEST(CVSTAudioProcessor, MIDIEventsBeyond2048AreDropped) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  // Maximum and block length are both 4096, so there is one slice and the limit is met within a
  // single delivery.
  plugin->GetProcessor().Init(Config(4096), 44100.0);
  const MIDIEvents events(NoteOns(3000, 4096));
  HostBlock host(2, 2, 4096);
  host.block.midiEvents = &events;
  plugin->GetProcessor().Process(host.block);
  EXPECT_EQ(probe.midiEvents, 2048);
  EXPECT_EQ(probe.midiFirstDelta, 0);
  // Event 2047 has time 2047.75. The fraction is cut off; rounding would give 2048 here and 1 for
  // the first event.
  EXPECT_EQ(probe.midiLastDelta, 2047);
  EXPECT_EQ(probe.midiFirstBytes[0], 0x90);
}

TEST(CVSTAudioProcessor, MIDIEventsGoWithTheirSlice) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  plugin->GetProcessor().Init(Config(100), 44100.0);
  std::vector<Orvel::Audio::MIDI::CMIDIEvent> list(2);
  list[0].SetTime(10.0);
  list[1].SetTime(250.5);
  const MIDIEvents events(list);
  HostBlock host(2, 2, 300);
  host.block.midiEvents = &events;
  plugin->GetProcessor().Process(host.block);
  // The slices start at 0, 100 and 200. The event at 10.0 belongs to the first and the one at
  // 250.5 to the third; the middle slice has none and causes no call.
  EXPECT_EQ(CountCalls(probe, Vst::effProcessEvents), 2);
  EXPECT_EQ(probe.midiEvents, 1);
  // The probe shows the latest delivery: 250.5 less the slice start of 200 is 50.5, cut to 50.
  EXPECT_EQ(probe.midiFirstDelta, 50);
}

// The fields are what the tests vary; the remaining answers are fixed so that they can be
// recognised in the plug-in's time record.
class Transport : public Orvel::Audio::DSP::ITransportInfo {
 public:
  // Zero stands for a tempo or time signature the host does not know, which the processor has to
  // fill in itself.
  double tempo = 0.0;
  int numerator = 0;
  int denominator = 0;
  bool playing = true;
  bool cycle = true;
  int smpteKind = 0;
  double smpteOffset = 0.0;

  double GetTempo() override { return tempo; }
  int GetTimeSigNumerator() override { return numerator; }
  int GetTimeSigDenominator() override { return denominator; }
  bool IsPlaying() override { return playing; }
  bool IsCycleActive() override { return cycle; }
  bool IsRecording() override { return false; }
  // Agrees with the 0.1 seconds below at the 48000 Hz of the time tests.
  int64_t GetSamplePosition() override { return 4800; }
  double GetTimeInSeconds() override { return 0.1; }
  double GetPPQPosition() override { return 2.5; }
  double GetBarStartPosition() override { return 2.0; }
  double GetCycleStartPosition() override { return 1.0; }
  double GetCycleEndPosition() override { return 9.0; }
  int GetSMPTEFrameRate() override { return smpteKind; }
  double GetSMPTEOffset() override { return smpteOffset; }
};

// The plug-in asks for the time in every block, so from the second block on it receives it; the
// third sees the transport unchanged.
Vst::VstTimeInfo TimeAfterThreeBlocks(Orvel::Audio::Plugin::IAudioPlugin& plugin, TestPlugin::Probe& probe,
                                      Transport* transport) {
  // A null transport is allowed and means a host without timing. 32 frames equal the maximum block
  // size given to Init by the callers, so a Process call is one slice.
  HostBlock host(2, 2, 32);
  host.block.transportInfo = transport;
  for (int i = 0; i < 3; ++i) plugin.GetProcessor().Process(host.block);
  return probe.lastTime;
}

TEST(CVSTAudioProcessor, TimeInformationIsCompleted) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  plugin->GetProcessor().Init(Config(32), 48000.0);

  Transport transport;
  Vst::VstTimeInfo time = TimeAfterThreeBlocks(*plugin, probe, &transport);
  EXPECT_EQ(time.tempo, 100.0);
  // The plug-in gets a usable tempo of 100, but the cleared flag tells it that the host did not
  // supply it. The 4/4 signature is treated the same way.
  EXPECT_EQ(time.flags & Vst::kVstTempoValid, 0);
  EXPECT_EQ(time.timeSigNumerator, 4);
  EXPECT_EQ(time.timeSigDenominator, 4);
  EXPECT_EQ(time.flags & Vst::kVstTimeSigValid, 0);
  for (int32_t flag : {Vst::kVstTransportPlaying, Vst::kVstTransportCycleActive, Vst::kVstCyclePosValid,
                       Vst::kVstNanosValid, Vst::kVstPpqPosValid, Vst::kVstBarsValid})
    EXPECT_NE(time.flags & flag, 0) << flag;
  EXPECT_EQ(time.flags & Vst::kVstTransportChanged, 0) << "still playing";
  EXPECT_EQ(time.sampleRate, 48000.0);
  EXPECT_EQ(time.samplePos, 4800.0);
  EXPECT_EQ(time.cycleEndPos, 9.0);
  EXPECT_GT(time.nanoSeconds, 0.0);

  transport.tempo = 120.0;
  transport.numerator = 3;
  transport.denominator = 8;
  transport.playing = false;
  // A single block is run here on purpose: the plug-in has already asked for the time in the
  // earlier blocks, and the changed flag would be gone again by the third.
  HostBlock host(2, 2, 32);
  host.block.transportInfo = &transport;
  plugin->GetProcessor().Process(host.block);
  time = probe.lastTime;
  EXPECT_EQ(time.tempo, 120.0);
  EXPECT_NE(time.flags & Vst::kVstTempoValid, 0);
  EXPECT_EQ(time.timeSigNumerator, 3);
  EXPECT_NE(time.flags & Vst::kVstTimeSigValid, 0);
  EXPECT_EQ(time.flags & Vst::kVstTransportPlaying, 0);
  EXPECT_NE(time.flags & Vst::kVstTransportChanged, 0);

  // Without a transport: everything reset, then completed.
  time = TimeAfterThreeBlocks(*plugin, probe, nullptr);
  // The previous position of 4800 and tempo of 120 must not linger once the host offers no
  // transport.
  EXPECT_EQ(time.samplePos, 0.0);
  EXPECT_EQ(time.tempo, 100.0);
  EXPECT_EQ(time.flags & Vst::kVstTransportPlaying, 0);
}

// Kinds 1 to 10 are valid. Kind 1 maps to rate 0, the same number that the unknown kinds 0 and 11
// give, so the valid flag is what tells them apart. Kinds 4 and 5 map to 4 and 3, not in rising
// order.
TEST(CVSTAudioProcessor, SMPTEKindsMapOntoFrameRates) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  plugin->GetProcessor().Init(Config(32), 48000.0);
  const struct {
    int kind;
    int32_t rate;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 4}, {5, 3}, {6, 5}, {7, 10}, {8, 11}, {9, 12}, {10, 13}, {11, 0}};
  Transport transport;
  transport.smpteOffset = 2.5;
  for (const auto& c : cases) {
    transport.smpteKind = c.kind;
    const Vst::VstTimeInfo time = TimeAfterThreeBlocks(*plugin, probe, &transport);
    EXPECT_EQ(time.smpteFrameRate, c.rate) << c.kind;
    EXPECT_EQ((time.flags & Vst::kVstSmpteValid) != 0, c.kind >= 1 && c.kind <= 10) << c.kind;
    // The plug-in counts SMPTE offsets in eightieths of a frame: 2.5 * 80 = 200. The offset is
    // filled in even where the valid flag is clear.
    EXPECT_EQ(time.smpteOffset, 200);
  }
}

// 64 samples of latency and no bypass of its own: the host bypasses it with the dry signal delayed.
TEST(CVSTAudioProcessor, HostBypassDelaysTheDrySignalByTheLatency) {
  auto& probe = FreshProbe("latency");
  auto plugin = Load("latency");
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetProcessor();
  EXPECT_EQ(processor.GetLatency(), 64);
  processor.Init(Config(256), 44100.0);
  // Runs before the bypass so that the processor has real input to remember; without it the first
  // 64 delayed samples would have no known source.
  HostBlock warm(2, 2, 256);
  processor.Process(warm.block);
  // Going on, off and on again without a block in between must neither reach the plug-in nor lose
  // the remembered samples.
  processor.SetBypass(true);
  processor.SetBypass(false);
  processor.SetBypass(true);
  EXPECT_EQ(CountCalls(probe, Vst::effSetBypass), 0);
  // The warm block has already counted, so the bypassed block is measured against this number and
  // not against zero.
  const int before = probe.processCount;
  HostBlock host(2, 2, 256);
  processor.Process(host.block);
  EXPECT_EQ(probe.processCount, before);
  // The history recorded while running continues: the warm block's last 64 samples come first.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(host.Out(1, i), warm.In(1, 192 + i)) << i;
  // Frame 64 expects this block's frame 0, which is 200. Frame 0 in the loop above expects the
  // warm block's frame 192: 200 + 192 % 50 = 242.
  for (int i = 64; i < 256; ++i) EXPECT_EQ(host.Out(1, i), host.In(1, i - 64)) << i;
}

TEST(CVSTAudioProcessor, APluginThatBypassesItselfIsToldSo) {
  auto& probe = FreshProbe("latencybypass");
  auto plugin = Load("latencybypass");
  ASSERT_TRUE(plugin);
  plugin->GetProcessor().Init(Config(64), 44100.0);
  plugin->GetProcessor().SetBypass(true);
  EXPECT_EQ(CountCalls(probe, Vst::effSetBypass), 1);
  HostBlock host(2, 2, 64);
  plugin->GetProcessor().Process(host.block);
  // Unlike the host-side bypass, the plug-in keeps being called, since producing the bypassed
  // signal is now its own task.
  EXPECT_EQ(probe.processCount, 1);
}

TEST(CVSTAudioProcessor, ProcessAllocatesNothing) {
  for (const char* variant : {"basic", "latency", "mono"}) {
    FreshProbe(variant);
    auto plugin = Load(variant);
    ASSERT_TRUE(plugin);
    auto& processor = plugin->GetProcessor();
    processor.Init(Config(256, 2, 2), 44100.0);
    // 3000 events exceed the limit of 2048, so dropping the surplus is part of what must not
    // allocate.
    const MIDIEvents events(NoteOns(3000, 256));
    Transport transport;
    HostBlock plain(2, 2, 256);
    plain.block.midiEvents = &events;
    plain.block.transportInfo = &transport;
    // Takes the copying paths: one input for three outputs, stride 2, and 1000 frames cut into
    // 256, 256, 256 and 232.
    HostBlock strided(1, 3, 1000, 2);
    // One block runs before counting starts, so one-time work in a first call is left out. The
    // events and buffers are also built earlier because their vectors allocate.
    processor.Process(plain.block);
    OrvelTest::AllocScope scope;
    for (int round = 0; round < 3; ++round) {
      processor.Process(plain.block);
      processor.Process(strided.block);
      // Bypass is switched on after round 1, so round 2 processes both blocks bypassed, and it
      // ends switched off.
      processor.SetBypass(round == 1);
    }
    EXPECT_EQ(scope.Allocations(), 0u) << variant;
    EXPECT_EQ(scope.Deallocations(), 0u) << variant;
  }
}

TEST(CVSTAudioProcessor, TellsThePluginItsConfiguration) {
  auto& probe = FreshProbe("basic");
  auto plugin = Load("basic");
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetProcessor();
  // Drops the calls made while loading, so the trace starts with Init.
  probe.callCount = 0;
  processor.Init(Config(0, 1, 5), 96000.0);
  // The numbers are dispatcher opcodes: 10 sets the sample rate, 11 the block size, 42 the channel
  // arrangement, and 12 switches processing on or off. The block size of 0 reaches the plug-in as
  // 1024.
  EXPECT_EQ(PluginHostTest::DispatcherTrace(probe), "10 11 42 12");
  EXPECT_EQ(probe.calls[0].opt, 96000.0f);
  EXPECT_EQ(probe.calls[1].value, 1024);
  processor.Init(Config(128), 96000.0);
  // Stopped and started again; no arrangement without channel counts.
  EXPECT_EQ(PluginHostTest::DispatcherTrace(probe), "10 11 42 12 12 10 11 12");
  EXPECT_EQ(processor.GetTailSize(), 0);
}

}  // namespace
