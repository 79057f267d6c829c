#pragma once
// An effect over the engine test rig's fake filter (a 128-sample delay with two input parameters and one output
// parameter), with a small state of its own so chunks round-trip, driven through its AEffect like a host does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/EngineFixtures.h"
#include "tests/vst/FakeHost.h"
#include "vst/plug/CVSTPlug.h"

namespace VstTest {

using EngineTest::CFakeFilter;
using OrvelExt::VSTPlugin::CVSTPlug;

// The fake filter with hooks: what each block was given, silent blocks, and a latency that can move.
class CProbeFilter : public CFakeFilter {
 public:
  using CFakeFilter::CFakeFilter;
  void Process(const Orvel::Audio::DSP::CProcessContext& context) override {
    RecordContext(context);
    if (context.variations != nullptr && latencyOnChange > 0) mLatency = latencyOnChange;
    CFakeFilter::Process(context);
  }
  bool ProcessSilent(const Orvel::Audio::DSP::CProcessContext& context) override {
    RecordContext(context);
    ++silentBlocks;
    return CFakeFilter::ProcessSilent(context);
  }
  void SetLatencyNow(int latency) { mLatency = latency; }

  // Non-zero: the latency a block carrying property changes moves to, as a filter's latency may follow a setting.
  int latencyOnChange = 0;
  int silentBlocks = 0;
  int lastMidiCount = -1;
  int lastInputs = -1;
  int lastOutputs = -1;
  bool hadTransport = false;

 private:
  void RecordContext(const Orvel::Audio::DSP::CProcessContext& context) {
    lastMidiCount = context.midiEvents ? context.midiEvents->GetCount() : -1;
    lastInputs = context.inputs ? context.inputs->GetCount() : -1;
    lastOutputs = context.outputs ? context.outputs->GetCount() : -1;
    hadTransport = context.transportInfo != nullptr;
  }
};

// Saves and loads the parameters as the real state does: a gesture per parameter around each value.
class CChunkEngine : public EngineTest::CTestEngine {
 public:
  using CTestEngine::CTestEngine;
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    auto* params = GetInputParams();
    const int n = params->GetCount();
    bool ok = writer.WriteInt("count", n);
    for (int i = 0; i < n; ++i)
      ok = writer.WriteDouble(("p" + std::to_string(i)).c_str(), params->Get(i).GetValue()) && ok;
    return ok;
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    int count = 0;
    if (!reader.ReadInt("count", count)) return false;
    auto* params = GetInputParams();
    for (int i = 0; i < params->GetCount(); ++i) {
      double v = params->Get(i).GetInfo().GetDefault();
      reader.ReadDouble(("p" + std::to_string(i)).c_str(), v);
      params->Get(i).BeginCapture();
      params->Get(i).SetValue(v);
      params->Get(i).EndCapture();
    }
    return true;
  }
  bool LoadDefaultPreset() override {
    // As a default preset does: every parameter through a gesture.
    if (auto* params = GetInputParams()) {
      for (int i = 0; i < params->GetCount(); ++i) {
        params->Get(i).BeginCapture();
        params->Get(i).SetValue(params->Get(i).GetInfo().GetDefault());
        params->Get(i).EndCapture();
      }
    }
    return EngineTest::CTestEngine::LoadDefaultPreset();
  }
};

EngineTest::CFakeStaticSettings& StaticSettings();
const Orvel::Audio::DSP::CFilterProductInfo& TestProductInfo();
std::unique_ptr<CVSTPlug::Engine> MakeChunkEngine(const Orvel::Audio::Plugin::PluginDefinition& definition);

class PlugTest : public ::testing::Test {
 protected:
  void SetUp() override { Host().Clear(); }
  void TearDown() override {
    if (effect) effect->dispatcher(effect, Vst::effClose, 0, 0, nullptr, 0.0f);
  }
  void Create(EngineTest::FilterOptions options = {});
  // Over any filter; `filter` stays null.
  void CreateWith(Orvel::Audio::DSP::IFilter* anyFilter);
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  std::string Text(int32_t opcode, int32_t index = 0) {
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    Dispatch(opcode, index, 0, buffer);
    return buffer;
  }
  void Block(float* in, float* out, int n) {
    float* ins[] = {in};
    float* outs[] = {out};
    effect->processReplacing(effect, ins, outs, n);
  }

  CProbeFilter* filter = nullptr;
  CVSTPlug* plug = nullptr;
  Vst::AEffect* effect = nullptr;
};

}  // namespace VstTest
