// A parameter the host sets always reaches the filter, whatever block carries it first: an empty block, a
// block inside a bypass fade, or a block with fewer channels than the layout has.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "tests/vst/PlugFixture.h"
#include "vst/plug/CreateVSTPlug.h"

namespace VstTest {
namespace {

constexpr int kBlock = 512;

// Each effect gets settings of its own: shared ones would keep the control ranges of the first filter seen.
std::unique_ptr<CVSTPlug::Engine> MakeOwnSettingsEngine(const Orvel::Audio::Plugin::PluginDefinition& definition) {
  static std::vector<std::unique_ptr<EngineTest::CFakeStaticSettings>> settings;
  settings.push_back(std::make_unique<EngineTest::CFakeStaticSettings>());
  return std::make_unique<CChunkEngine>(definition, settings.back().get());
}

// One effect over a real equalizer, fed a running sine on every channel.
class CEqualizerEffect {
 public:
  explicit CEqualizerEffect(Orvel::Audio::DSP::IFilter* filter) {
    Orvel::Audio::Plugin::PluginDefinition definition;
    definition.filter = filter;
    definition.productInfo = &TestProductInfo();
    plug =
        OrvelExt::VSTPlugin::CreateVSTPlug(&FakeHostCallback, Vst::FourCC("2b63"), definition, &MakeOwnSettingsEngine);
    effect = plug->GetAEffect();
    effect->dispatcher(effect, Vst::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    effect->dispatcher(effect, Vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    channels = effect->numInputs;
    in.assign(static_cast<size_t>(channels), std::vector<float>(kBlock));
    out.assign(static_cast<size_t>(channels), std::vector<float>(kBlock));
  }
  ~CEqualizerEffect() { effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0.0f); }

  int FindParameter(const char* prefix) {
    for (int i = 0; i < effect->numParams; ++i) {
      char name[64] = {};
      effect->dispatcher(effect, Vst::effGetParamName, i, 0, name, 0.0f);
      if (std::string(name).rfind(prefix, 0) == 0) return i;
    }
    return -1;
  }
  // n samples; with `channelsGiven` below the layout's count the host leaves the rest out (null pointers).
  void Block(int n, int channelsGiven = -1) {
    if (channelsGiven < 0) channelsGiven = channels;
    float* ins[8] = {};
    float* outs[8] = {};
    for (int c = 0; c < channels; ++c) {
      for (int i = 0; i < n; ++i) in[c][i] = 0.1f * static_cast<float>(std::sin(0.0713 * static_cast<double>(t + i)));
      if (c < channelsGiven) {
        ins[c] = in[c].data();
        outs[c] = out[c].data();
      }
    }
    effect->processReplacing(effect, ins, outs, n);
    t += n;
  }

  CVSTPlug* plug = nullptr;
  Vst::AEffect* effect = nullptr;
  int channels = 0;
  long t = 0;
  std::vector<std::vector<float>> in, out;
};

enum class Carrier { kEmptyBlock, kBypassFade, kShortStreamList };

TEST(PlugParameterChange, TheNextNormalBlockHasTheNewValue) {
  struct Build {
    const char* name;
    std::function<Orvel::Audio::DSP::IFilter*()> make;
  };
  const Build builds[] = {{"Dual", [] { return new PluginsFilters::CDualTovraEQ(); }},
                          {"Stereo", [] { return new PluginsFilters::CTovraEQStereo(); }},
                          {"Mono", [] { return new PluginsFilters::CTovraEQ(); }}};
  const std::pair<Carrier, const char*> carriers[] = {{Carrier::kEmptyBlock, "0-sample block"},
                                                      {Carrier::kBypassFade, "bypass fade"},
                                                      {Carrier::kShortStreamList, "short stream list"}};
  constexpr float kPlus20dB = 0.75f;  // "Gain" spans -40 to +40 dB
  for (const Build& build : builds) {
    for (const auto& [carrier, what] : carriers) {
      SCOPED_TRACE(std::string(build.name) + ", " + what);
      CEqualizerEffect tested(build.make()), reference(build.make());
      const int gain = tested.FindParameter("Gain");
      ASSERT_GT(gain, 0);
      for (CEqualizerEffect* e : {&tested, &reference}) e->Block(kBlock);

      if (carrier == Carrier::kBypassFade) {
        // The change arrives while the output fades towards bypass, first in an empty block.
        tested.effect->setParameter(tested.effect, 0, 1.0f);
        tested.Block(64);
        tested.effect->setParameter(tested.effect, gain, kPlus20dB);
        tested.Block(0);
        tested.Block(64);
        tested.effect->setParameter(tested.effect, 0, 0.0f);
        reference.Block(64);
        reference.effect->setParameter(reference.effect, gain, kPlus20dB);
        reference.Block(64);
      } else {
        tested.effect->setParameter(tested.effect, gain, kPlus20dB);
        reference.effect->setParameter(reference.effect, gain, kPlus20dB);
        if (carrier == Carrier::kEmptyBlock) tested.Block(0);
        if (carrier == Carrier::kShortStreamList) {
          tested.Block(kBlock, tested.channels - 1);
          reference.Block(kBlock);
        }
      }
      EXPECT_EQ(tested.effect->getParameter(tested.effect, gain), kPlus20dB);

      // Long enough for the fades and the kernel's history to settle.
      for (int i = 0; i < 8; ++i) {
        tested.Block(kBlock);
        reference.Block(kBlock);
      }
      ASSERT_EQ(tested.t, reference.t);
      float loudest = 0.0f;
      for (int i = 0; i < kBlock; ++i) {
        const float expected = reference.out[0][i];
        loudest = std::max(loudest, std::fabs(expected));
        ASSERT_NEAR(tested.out[0][i], expected, 1e-5f + 1e-4f * std::fabs(expected)) << "sample " << i;
      }
      // The reference itself runs at +20 dB: the 0.1 sine comes out near 1.
      EXPECT_GT(loudest, 0.8f);
    }
  }
}

}  // namespace
}  // namespace VstTest
