#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/events/CMTEventProvider.h"

#include "tests/vst/PlugFixture.h"

namespace VstTest {
namespace {

// One volume controller message (channel 1) in a list as the host hands it over; the value is set per block.
struct CVolumeEvent {
  CVolumeEvent() {
    cc.type = Vst::kVstMidiType;
    cc.byteSize = sizeof cc;
    cc.midiData[0] = static_cast<char>(0xB0);
    cc.midiData[1] = 7;
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<Vst::VstEvent*>(&cc);
  }
  CVolumeEvent(const CVolumeEvent&) = delete;  // the list points at this one's message
  CVolumeEvent& operator=(const CVolumeEvent&) = delete;

  Vst::VstMidiEvent cc{};
  Vst::VstEvents list{};
};

// The host's main thread moves parameters and reads texts and chunks while its audio thread runs blocks.
TEST_F(PlugTest, HostThreadsAtOnce) {
  Create();
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> in(256, 0.5f), out(256);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    CVolumeEvent volume;
    for (int i = 0; i < 400 && !stop.load(); ++i) {
      volume.cc.midiData[2] = static_cast<char>(i % 128);
      effect->dispatcher(effect, Vst::effProcessEvents, 0, 0, &volume.list, 0.0f);
      effect->processReplacing(effect, ins, outs, 256);
    }
  });
  char text[64];
  for (int i = 0; i < 200; ++i) {
    effect->setParameter(effect, 1 + i % 2, static_cast<float>(i % 10) / 10.0f);
    effect->setParameter(effect, 0, i % 50 == 0 ? 1.0f : 0.0f);
    effect->dispatcher(effect, Vst::effGetParamDisplay, 1, 0, text, 0.0f);
    effect->getParameter(effect, 3);
    if (i % 50 == 0) {
      void* chunk = nullptr;
      effect->dispatcher(effect, Vst::effGetChunk, 0, 0, &chunk, 0.0f);
    }
  }
  stop = true;
  audio.join();
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 0, nullptr, 0.0f);
  EXPECT_GE(effect->getParameter(effect, 1), 0.0f);
}

// Hears a parameter (or the last MIDI message) on whatever thread delivers it.
struct Listener {
  void Hit() {
    lastValue.store(param != nullptr ? param->GetValue() : 0.0);
    heard.fetch_add(1);
  }
  const Orvel::DataModel::Objects::ICaptureParam* param = nullptr;
  std::atomic<int> heard{0};
  std::atomic<double> lastValue{0.0};
};

bool WaitFor(const std::atomic<bool>& flag, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!flag.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return flag.load();
}

// Host automation, MIDI in and out, meters and output curves on the audio thread while another thread holds
// the listeners' locks (a listener running long): the audio side never waits for them, and the listeners
// hear of it on the engine's loop.
TEST_F(PlugTest, AudioThreadNeverWaitsForAListener) {
  Create();
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  Listener parameter, midi;
  parameter.param = &plug->GetParamsAdapter().At(1);
  Orvel::Core::TCommand<Listener> onParameter(&parameter, &Listener::Hit), onMIDI(&midi, &Listener::Hit);
  auto& parameterEvent = dynamic_cast<Orvel::System::CMTEventProvider&>(parameter.param->GetValueChangedEvent());
  auto& midiEvent = dynamic_cast<Orvel::System::CMTEventProvider&>(
      plug->GetEngine().GetMIDIController().GetLastCCMessage().GetReceivedEvent());
  parameterEvent.AddListener(&onParameter);
  midiEvent.AddListener(&onMIDI);
  // An editor meter and an output curve, both refreshed by the first block.
  Listener meter, curve;
  Orvel::Core::TCommand<Listener> onMeter(&meter, &Listener::Hit), onCurve(&curve, &Listener::Hit);
  auto& meterEvent = dynamic_cast<Orvel::System::CMTEventProvider&>(
      plug->GetEngine().GetGUIOutputParams().Get(0).GetValueChangedEvent());
  auto& curveEvent = dynamic_cast<Orvel::System::CMTEventProvider&>(
      plug->GetEngine().GetOutputCurves().GetElement(0).GetValueChangedEvent());
  meterEvent.AddListener(&onMeter);
  curveEvent.AddListener(&onCurve);
  filter->SetGUIValue(0, -20.0);
  filter->SetOutputCurve(0.5);

  std::atomic<bool> done{false};
  Orvel::System::CMTEventProvider* held[] = {&parameterEvent, &midiEvent, &meterEvent, &curveEvent};
  for (auto* event : held) event->GetLock().Lock();
  std::thread audio([&] {
    std::vector<float> in(256, 0.5f), out(256);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    CVolumeEvent volume;
    for (int i = 0; i < 100; ++i) {
      effect->setParameter(effect, 1, static_cast<float>(i % 10) / 10.0f);
      volume.cc.midiData[2] = static_cast<char>(i % 128);
      effect->dispatcher(effect, Vst::effProcessEvents, 0, 0, &volume.list, 0.0f);
      effect->processReplacing(effect, ins, outs, 256);
    }
    effect->setParameter(effect, 1, 0.25f);
    done = true;
  });
  const bool finished = WaitFor(done, std::chrono::seconds(20));
  for (auto* event : held) event->GetLock().Unlock();
  audio.join();
  EXPECT_TRUE(finished) << "the audio thread waited for a listener's lock";

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end &&
         !(parameter.heard.load() > 0 && midi.heard.load() > 0 && meter.heard.load() > 0 && curve.heard.load() > 0 &&
           parameter.lastValue.load() == parameter.param->GetValue())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(parameter.heard.load(), 0);
  EXPECT_GT(midi.heard.load(), 0);
  EXPECT_GT(meter.heard.load(), 0);
  EXPECT_GT(curve.heard.load(), 0);
  EXPECT_EQ(parameter.lastValue.load(), parameter.param->GetValue());
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 0, nullptr, 0.0f);
  parameterEvent.RemoveAllListener(&onParameter);
  midiEvent.RemoveAllListener(&onMIDI);
  meterEvent.RemoveAllListener(&onMeter);
  curveEvent.RemoveAllListener(&onCurve);
}

}  // namespace
}  // namespace VstTest
