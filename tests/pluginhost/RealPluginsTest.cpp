// Real third-party plug-ins from Debian's packages, hosted as a product would host them. Each test
// is skipped when its plug-in is not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/serialization/CMemDataObject.h"
#include "dsp/streams/CAudioStreams.h"
#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/VSTHost.h"

namespace {

using Orvel::Audio::Plugin::IAudioPlugin;
using Orvel::Audio::VSTHost::ListVSTPlugins;
using Orvel::Audio::VSTHost::LoadVSTPlugin;

struct RealPlugin {
  const char* path;
  const char* name;  // the listed name (the file name)
  // True expects a "chunk" key and no "p0" in the saved state, false expects the reverse.
  bool chunk;        // state through the plug-in's chunk rather than its parameters
  // With -1 the test tries the parameters in turn until one changes the output.
  int param;         // a parameter that changes the sound of a sine at 1 kHz
  // Read only when param is 0 or more.
  double paramValue;
};

const RealPlugin kPlugins[] = {
    {"/usr/lib/vst/3BandEQ-vst.so", "3BandEQ-vst", false, 1, 0.0},
    {"/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so", "para-equalizer-x16-stereo", true, -1, 0.0},
    {"/usr/lib/vst/ZamEQ2-vst.so", "ZamEQ2-vst", false, -1, 0.0},
};

// The S_ISREG check keeps a directory of the same name from counting as a plug-in.
bool Installed(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

constexpr int kFrames = 512;
// 16 blocks of 512 frames are 8192 samples, about 171 ms at 48 kHz, which gives filters time to
// settle before the block that is compared.
constexpr int kBlocks = 16;

// A 1 kHz sine at 48 kHz through the plug-in, block by block; the last block's output of both channels.
std::vector<float> Render(IAudioPlugin& plugin) {
  std::vector<float> in[2];
  std::vector<float> out[2];
  for (auto& v : in) v.resize(kFrames);
  for (auto& v : out) v.resize(kFrames);
  Orvel::Audio::DSP::CAudioStreams inputs(2, new Orvel::Audio::DSP::CAudioStream[2], true);
  Orvel::Audio::DSP::CAudioStreams outputs(2, new Orvel::Audio::DSP::CAudioStream[2], true);
  for (int c = 0; c < 2; ++c) {
    // The streams work on these vectors' memory, which is why the vectors get their size first and
    // must not be resized afterwards.
    dynamic_cast<Orvel::Audio::DSP::CAudioStream&>(inputs.Get(c)).Set(in[c].data(), kFrames);
    dynamic_cast<Orvel::Audio::DSP::CAudioStream&>(outputs.Get(c)).Set(out[c].data(), kFrames);
  }
  Orvel::Audio::DSP::CProcessContext block;
  block.inputs = &inputs;
  block.outputs = &outputs;
  block.samplesCount = kFrames;
  for (int b = 0; b < kBlocks; ++b) {
    // The phase counts on from b * kFrames. A block holds 512 / 48 = 10.67 periods, so starting
    // each block at phase zero would put a click at its edge.
    for (int i = 0; i < kFrames; ++i) {
      const float x =
          0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * (b * kFrames + i) / 48000.0));
      in[0][static_cast<size_t>(i)] = x;
      in[1][static_cast<size_t>(i)] = x;
    }
    plugin.GetProcessor().Process(block);
  }
  // Each block overwrites the one before, so out now holds block 15. The result is 1024 values: 0
  // to 511 from the first channel, 512 to 1023 from the second.
  std::vector<float> result(out[0]);
  result.insert(result.end(), out[1].begin(), out[1].end());
  return result;
}

// Must run before Render, whose blocks are exactly the maxBlockSize given here.
void Init(IAudioPlugin& plugin) {
  Orvel::Audio::DSP::CFilterConfig config;
  config.maxBlockSize = kFrames;
  config.inputsCount = 2;
  config.outputsCount = 2;
  plugin.GetProcessor().Init(config, 48000.0);
}

// Compares the common length, so an empty vector gives 0. A NaN difference loses the comparison
// inside std::max and is ignored, hence the separate isfinite checks in the test.
double MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
  double d = 0.0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::fabs(double(a[i]) - double(b[i])));
  return d;
}

class RealPluginTest : public ::testing::TestWithParam<RealPlugin> {};

TEST_P(RealPluginTest, ListsLoadsProcessesAndRestoresItsState) {
  const RealPlugin& p = GetParam();
  if (!Installed(p.path)) GTEST_SKIP() << p.path << " is not installed";

  const auto list = ListVSTPlugins(p.path);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, 0);
  EXPECT_STREQ(list[0].name.GetText(), p.name);

  std::unique_ptr<IAudioPlugin> plugin(LoadVSTPlugin(p.path, 0));
  ASSERT_TRUE(plugin);
  Init(*plugin);
  const std::vector<float> dry = Render(*plugin);
  for (float x : dry) ASSERT_TRUE(std::isfinite(x));

  // Some parameter moves the sound: the one named, or the first that does.
  auto& params = plugin->GetProcessor().GetParams();
  ASSERT_GT(params.GetCount(), 0);
  std::vector<float> changed;
  for (int i = 0; i < params.GetCount() && changed.empty(); ++i) {
    // When the row names a parameter, the others are left alone.
    if (p.param >= 0 && i != p.param) continue;
    const double before = params.Get(i).GetValue();
    // In a search the value jumps to the far side of its range, 0.3 to 0.9 or 0.7 to 0.1, so that
    // the change is large enough to hear.
    params.Get(i).SetValue(p.param >= 0 ? p.paramValue : (before < 0.5 ? 0.9 : 0.1));
    std::vector<float> output = Render(*plugin);
    if (MaxDifference(output, dry) > 1e-3) {
      changed = std::move(output);
    } else {
      // Put back a parameter without effect, so that the saved state differs from the defaults by
      // the one that matters.
      params.Get(i).SetValue(before);
    }
  }
  ASSERT_FALSE(changed.empty()) << "no parameter changed the output";
  for (float x : changed) ASSERT_TRUE(std::isfinite(x));

  Orvel::Serialization::CMemDataObject state;
  ASSERT_TRUE(plugin->Serialize(state));
  EXPECT_EQ(state.HasValue("chunk"), p.chunk);
  EXPECT_EQ(state.HasValue("p0"), !p.chunk);

  std::unique_ptr<IAudioPlugin> fresh(LoadVSTPlugin(p.path, 0));
  ASSERT_TRUE(fresh);
  // The state goes in before Init, so the comparisons below also show that Init does not reset it.
  ASSERT_TRUE(fresh->DeSerialize(state));
  Init(*fresh);
  Orvel::Serialization::CMemDataObject again;
  ASSERT_TRUE(fresh->Serialize(again));
  if (p.chunk) {
    unsigned char* a = nullptr;
    unsigned char* b = nullptr;
    int na = 0;
    int nb = 0;
    ASSERT_TRUE(state.ReadData("chunk", a, na));
    ASSERT_TRUE(again.ReadData("chunk", b, nb));
    // Built with explicit lengths, because a chunk is binary and may contain zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), static_cast<size_t>(na)),
              std::string(reinterpret_cast<char*>(b), static_cast<size_t>(nb)));
    delete[] a;
    delete[] b;
  } else {
    for (int i = 0; i < params.GetCount(); ++i)
      EXPECT_DOUBLE_EQ(fresh->GetProcessor().GetParams().Get(i).GetValue(), params.Get(i).GetValue()) << i;
  }
  // The first instance has already rendered several times and the fresh one never. Comparing the
  // last of 16 blocks, with a small tolerance, keeps that history from counting.
  EXPECT_LT(MaxDifference(Render(*fresh), Render(*plugin)), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Debian, RealPluginTest, ::testing::ValuesIn(kPlugins),
                         [](const ::testing::TestParamInfo<RealPlugin>& info) {
                           // GoogleTest does not accept a dash in a test name, so "3BandEQ-vst"
                           // becomes "3BandEQvst".
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
