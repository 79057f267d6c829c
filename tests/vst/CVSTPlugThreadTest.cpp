#include <atomic>
#include <thread>
#include <vector>

#include "tests/vst/PlugFixture.h"

namespace VstTest {
namespace {

// The host's main thread moves parameters and reads texts and chunks while its audio thread runs blocks.
TEST_F(PlugTest, HostThreadsAtOnce) {
  Create();
  effect->dispatcher(effect, Vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> in(256, 0.5f), out(256);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    Vst::VstMidiEvent cc{};
    cc.type = Vst::kVstMidiType;
    cc.byteSize = sizeof cc;
    cc.midiData[0] = static_cast<char>(0xB0);
    cc.midiData[1] = 7;
    Vst::VstEvents list{};
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<Vst::VstEvent*>(&cc);
    for (int i = 0; i < 400 && !stop.load(); ++i) {
      cc.midiData[2] = static_cast<char>(i % 128);
      effect->dispatcher(effect, Vst::effProcessEvents, 0, 0, &list, 0.0f);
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

}  // namespace
}  // namespace VstTest
