// Time to load (or refuse) outside XML documents of the sizes a host or a preset folder may hand us.
#include <benchmark/benchmark.h>

#include <string>

#include "core/serialization/ContainerKeys.h"
#include "core/xml/CXmlDataObject.h"

namespace {

using Orvel::Serialization::CXmlDataObject;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ISerializable;
using Orvel::Serialization::IWriteDataStream;

// Each text in these benchmarks starts with this declaration, so the parser meets it before the
// root element.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// About 1 MB: <Preset a0="" a1="" ... a99999="" />.
std::string ManyAttributes() {
  std::string text = kDecl + "<Preset";
  for (int i = 0; i < 100000; ++i) text += " a" + std::to_string(i) + "=\"\"";
  return text + " />";
}

// About 1 MB: <Preset><c0 /> ... <c99999 /></Preset>.
std::string ManyChildren() {
  std::string text = kDecl + "<Preset>";
  for (int i = 0; i < 100000; ++i) text += "<c" + std::to_string(i) + " />";
  return text + "</Preset>";
}

// The size cap filled with empty elements: refused once the document holds too many items.
std::string ManySmallElementsAtTheCap() {
  // The unit added is 15 characters and holds three elements, an "e" with two "x" inside, so the
  // item count climbs far faster than in the other texts of the same length.
  std::string text = kDecl + "<Preset>";
  while (text.size() + 16 < CXmlDataObject::kMaxBytes) text += "<e><x/><x/></e>";
  return text + "</Preset>";
}

// Times one load per iteration. The document is made inside the loop, so no load starts from what
// an earlier one left behind. The counter "loaded" tells which path was timed: 1 when the last
// load succeeded, 0 when it was refused.
void LoadOrRefuse(benchmark::State& state, const std::string& text) {
  bool loaded = false;
  for (auto _ : state) {
    CXmlDataObject document("Preset", 0);
    loaded = document.LoadFromBuffer(text.data(), text.size());
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["loaded"] = loaded ? 1 : 0;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void RefuseManyAttributes(benchmark::State& state) {
  // Built once and kept, because the library may call the function several times while it settles
  // on an iteration count; the building stays outside the timed loop.
  static const std::string text = ManyAttributes();
  LoadOrRefuse(state, text);
}
BENCHMARK(RefuseManyAttributes)->Unit(benchmark::kMillisecond);

void RefuseManyChildren(benchmark::State& state) {
  static const std::string text = ManyChildren();
  LoadOrRefuse(state, text);
}
BENCHMARK(RefuseManyChildren)->Unit(benchmark::kMillisecond);

void RefuseSmallElementsAtTheCap(benchmark::State& state) {
  static const std::string text = ManySmallElementsAtTheCap();
  LoadOrRefuse(state, text);
}
BENCHMARK(RefuseSmallElementsAtTheCap)->Unit(benchmark::kMillisecond);

// The smallest object the list can hold: one integer under "v", written and read by the same key.
struct Item : ISerializable {
  int value = 0;
  bool Serialize(IWriteDataStream& w) const override { return w.WriteInt("v", value); }
  bool DeSerialize(const IReadDataStream& r) override { return r.ReadInt("v", value); }
};

// The longest stored list, item0 ... item65535 as objects, read back key by key.
void LoadAndReadLongestList(benchmark::State& state) {
  // The largest count is taken from the serialization limit itself, so the benchmark follows when
  // that limit changes.
  const int count = Orvel::Serialization::kMaxStoredCount;
  CXmlDataObject source("Preset", 0);
  Item item;
  for (int i = 0; i < count; ++i) {
    item.value = i;
    source.WriteObject(("item" + std::to_string(i)).c_str(), item);
  }
  // SaveToString hands over a new[] text; it is copied into a string and freed at once, so nothing
  // leaks however the loop below ends.
  char* printed = nullptr;
  source.SaveToString(printed);
  const std::string text = printed;
  delete[] printed;
  for (auto _ : state) {
    CXmlDataObject document("Preset", 0);
    if (!document.LoadFromBuffer(text.data(), text.size())) state.SkipWithError("not loaded");
    long sum = 0;
    // Keys are asked for from the last to the first, against the order they were written in, so a
    // lookup that only goes on from the previous hit gains nothing here.
    for (int i = count - 1; i >= 0; --i) {
      document.ReadObject(("item" + std::to_string(i)).c_str(), item);
      sum += item.value;
    }
    // The sum uses each value read, and handing it to the library keeps the compiler from dropping
    // it as unused.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(LoadAndReadLongestList)->Unit(benchmark::kMillisecond);

}  // namespace
