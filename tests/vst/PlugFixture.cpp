/*
 * Builds the plug-in that the tests drive. Create makes a probe filter and passes it to
 * CreateWith, which fills a definition, hands CreateVSTPlug the fake host callback and the engine
 * factory, and keeps the resulting AEffect for the fixture's helpers.
 */
#include "tests/vst/PlugFixture.h"

#include "vst/plug/CreateVSTPlug.h"

namespace VstTest {

EngineTest::CFakeStaticSettings& StaticSettings() {
  static EngineTest::CFakeStaticSettings settings;
  return settings;
}

const Orvel::Audio::DSP::CFilterProductInfo& TestProductInfo() {
  static const Orvel::Audio::DSP::CFilterProductInfo info("Corvane Audio", "A Product Name Longer Than Thirty-One",
                                                          "5.02", "", "", 3, "TQ Test");
  return info;
}

std::unique_ptr<CVSTPlug::Engine> MakeChunkEngine(const Orvel::Audio::Plugin::PluginDefinition& definition) {
  auto engine = std::make_unique<CChunkEngine>(definition, &StaticSettings());
  // Null when the definition carries some other filter, as after a direct CreateWith.
  engine->filter = dynamic_cast<CProbeFilter*>(definition.filter);
  return engine;
}

void PlugTest::Create(EngineTest::FilterOptions options) {
  filter = new CProbeFilter(options);
  CreateWith(filter);
}

void PlugTest::CreateWith(Orvel::Audio::DSP::IFilter* anyFilter) {
  Orvel::Audio::Plugin::PluginDefinition definition;
  definition.filter = anyFilter;
  definition.productInfo = &TestProductInfo();
  plug = OrvelExt::VSTPlugin::CreateVSTPlug(&FakeHostCallback, Vst::FourCC("2b63"), definition, &MakeChunkEngine);
  // A fatal failure returns from this function alone, before `effect` is set; TearDown skips
  // effClose while `effect` is null.
  ASSERT_NE(plug, nullptr);
  effect = plug->GetAEffect();
}

}  // namespace VstTest
