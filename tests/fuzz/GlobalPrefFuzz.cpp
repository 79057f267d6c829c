// The global settings reader over arbitrary documents: whatever it reads, every assignment stays
// in range and the refresh rate stays usable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/xml/CXmlDataObject.h"
#include "datamodel/objects/CParamInfo.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"

namespace {

using namespace Orvel::Audio::Plugin;
using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;

// A fixed list of three parameters in which each index gives the same info object.
class Infos : public Orvel::Containers::IConstVector<IConstParamInfo> {
 public:
  int GetCount() const override { return 3; }
  const IConstParamInfo& Get(int) const override { return mInfo; }

 private:
  CParamInfo mInfo{0, "p", "", "", nullptr, -1.0, 1.0, 0.0};
};

// Settings keeps a pointer to paths, so paths must be declared first: members are built in this
// order and destroyed in reverse. The 3 of inputs matches the count that Infos reports.
struct Fixture {
  CAudioPluginFilePathsBase paths;
  CAudioPluginDefaultSettings settings{&paths};
  CMIDICCSettings inputs{3};
  Fixture() { settings.SetParamInfos(Infos(), Infos()); }
};

// Calls abort directly, so the checks also work in builds where NDEBUG removes assert.
void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once and used for every input, so the same settings object takes one document after
  // another.
  static Fixture fixture;
  Orvel::Serialization::CXmlDataObject document("GlobalSettings", 0);
  if (!document.LoadFromBuffer(reinterpret_cast<const char*>(data), size)) return 0;
  fixture.settings.DeSerialize(document);
  Check(CAudioPluginDefaultSettings::IsUsableRefreshRate(fixture.settings.GetOutputRefreshRate()));
  // Copies the settings just read into inputs, which the loop then checks one by one.
  fixture.settings.GetInputCCSettings(fixture.inputs);
  for (int i = 0; i < fixture.inputs.GetCount(); ++i) {
    const IMIDICCSetting& s = fixture.inputs.Get(i);
    Check(s.GetChannel() >= 0 && s.GetChannel() <= 16);
    Check(s.GetNumber() >= 0 && s.GetNumber() <= 127);
    // Rejects NaN as well as infinities; a plain range comparison would need extra care for NaN.
    Check(std::isfinite(s.GetMin()) && std::isfinite(s.GetMax()));
    Check(s.GetCurve() >= 0 && s.GetCurve() < CMIDICCSetting::kCurveCount);
  }
  char* text = nullptr;
  Orvel::Serialization::CXmlDataObject out("GlobalSettings", 0);
  fixture.settings.Serialize(out);
  // On success the text is an array that the caller must delete.
  if (out.SaveToString(text)) delete[] text;
  return 0;
}
