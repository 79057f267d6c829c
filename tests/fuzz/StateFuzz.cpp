// The engine state reader over arbitrary documents: whatever it reads, every parameter stays a
// finite value inside its range and the load always completes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/xml/CXmlDataObject.h"
#include "plugin/registry/SerializableClasses.h"
#include "tests/state/FakeStateEngine.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Stored curves may then name any class a saved file can hold.
  static const bool registered = Orvel::Audio::Plugin::RegisterSerializableClasses();
  (void)registered;
  Orvel::Serialization::CXmlDataObject document("Preset", 0);
  if (!document.LoadFromBuffer(reinterpret_cast<const char*>(data), size)) return 0;
  OrvelTest::CFakeStateEngine engine;
  engine.withFilterState = true;
  engine.inputDefault = false;
  engine.outputDefault = false;
  Check(engine.DeSerializeState(document));
  for (int i = 0; i < engine.params.GetCount(); ++i) {
    const auto& param = engine.params.Param(i);
    const double value = param.GetValue();
    Check(std::isfinite(value) && value >= param.GetInfo().GetMin() && value <= param.GetInfo().GetMax());
  }
  Check(engine.filterLocks == 0 && !engine.loadingNow);
  delete[] engine.strings->Get(0).CreateValue();
  (void)engine.Curve();
  return 0;
}
