// Parse time of a generated skin of about 2,000 dispatched elements (definitions, templates, repeats), of an
// entity bomb that the reader refuses, and of one file per class of hostile skin or model. Run one row per process
// (--benchmark_filter) to read its peak memory from the "peak_MiB" counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace {

// Generates skin and model texts, writes them to files and times how the parser accepts or refuses
// them. Skins go through Parse, which drives the parser alone, with this command accepting every
// SKIN and W element, and fails the row if the result is not the expected one. Models go through
// ParseModelFile, which fills a real model through its factory and reports sizes without checking
// the outcome. The pattern benchmark needs no file and queries the exposure object directly.
class CAccept : public Orvel::AppEngine::CSkinParser::StartCommand {
 public:
  bool Execute(const Orvel::Containers::IConstNamedAttributes&) override { return true; }
};

std::string WriteSkin(const std::string& name, const std::string& text) {
  // The static makes the folder once, on the first call; later calls add their files to it, kept
  // apart by name.
  static const std::string folder = [] {
    // mkdtemp writes the final name over the X characters, so this must be a writable array. It
    // returns a pointer into that array, which is why the name is copied into a string before the
    // lambda ends.
    char pattern[] = "/tmp/orvel-bench-skin-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

std::string GeneratedSkin() {
  std::string text = "<SKIN><DEFINE><KNOB base_type='W' size='20' color='$c$'/></DEFINE>";
  text += "<VARIABLE id='c' value='red'/><VARIABLE id='n' formula='4*5'/>";
  text += "<TEMPLATE id='ROW' label='x'><W text='$label$'/><TEMPLATE_INNER_CONTENT/><KNOB/></TEMPLATE>";
  // 25 repeats of n = 4*5 = 20 passes give 500 uses of ROW. Each brings the template's own W, the
  // W passed in as inner content and a KNOB based on W, so 1,500 elements in all. Every repeat has
  // its own index name, k0 to k24, which its label reads.
  for (int i = 0; i < 25; ++i) {
    text += "<REPEAT count='$n$' index_name='k" + std::to_string(i) + "'><ROW label='$k" + std::to_string(i) +
            "$'><W/></ROW></REPEAT>";
  }
  text += "</SKIN>";
  return text;
}

std::string EntityBomb() {
  std::string doc = "<?xml version='1.0'?><!DOCTYPE SKIN [<!ENTITY l0 'lol'>";
  // Each entity refers ten times to the one before, so l1 stands for 10 copies of "lol" and l9 for
  // 10^9, about 3 GB of text from a document of well under 2 KB.
  for (int i = 1; i < 10; ++i) {
    std::string refs;
    for (int k = 0; k < 10; ++k) refs += "&l" + std::to_string(i - 1) + ";";
    doc += "<!ENTITY l" + std::to_string(i) + " '" + refs + "'>";
  }
  return doc + "]><SKIN><W v='&l9;'/></SKIN>";
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in KiB, so this gives MiB. The figure is the highest since the process
  // started and never falls, so a later row also shows the peak of a hungrier earlier one.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string Times(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::string Skin(const std::string& body) {
  return "<SKIN>" + body + "</SKIN>";
}

// Attribute-heavy: one definition of 2,000 attributes used 1,000 times.
std::string WideDefinitions() {
  std::string attributes;
  for (int i = 0; i < 2000; ++i) attributes += " a" + std::to_string(i) + "='v'";
  // Copying every attribute into every use would make 2,000 x 1,000 = 2 million attributes from a
  // file of under 25 KB.
  return Skin("<DEFINE><D base_type='W'" + attributes + "/></DEFINE>" + Times("<D/>", 1000));
}

// Retained text: 2,000 definitions of 64 KiB values each, from one variable.
std::string RetainedDefinitions() {
  std::string body = "<VARIABLE id='v' value='" + std::string(65000, 'x') + "'/><DEFINE>";
  // The names D0 to D1999 differ, so no definition replaces another. Expanded, the values come to
  // 2,000 x 65,000 = 130 million bytes, though the file holds the text once.
  for (int i = 0; i < 2000; ++i) body += "<D" + std::to_string(i) + " base_type='W' t='$v$'/>";
  return Skin(body + "</DEFINE>");
}

std::string MultiplyingTemplates() {
  std::string body = "<TEMPLATE id='T0'><W/></TEMPLATE>";
  // Each level uses the one below ten times, so one T5 comes to 10^5 W elements and the two uses
  // at the end to 200,000.
  for (int i = 1; i < 6; ++i)
    body +=
        "<TEMPLATE id='T" + std::to_string(i) + "'>" + Times("<T" + std::to_string(i - 1) + "/>", 10) + "</TEMPLATE>";
  return Skin(body + "<T5/><T5/>");
}

std::string NestedCollections(int depth) {
  std::string text;
  // Each inner id starts from the item name of the collection around it: depth 2 gives the ids "n"
  // and "$i0$.n". Depth 0 leaves only the leaf parameter.
  for (int i = 0; i < depth; ++i)
    text += "<COLLECTION id='" + (i == 0 ? std::string("n") : "$i" + std::to_string(i - 1) + "$.n") + "' item_name='i" +
            std::to_string(i) + "' count='1'>";
  text += "<PARAM id='leaf'/>";
  for (int i = 0; i < depth; ++i) text += "</COLLECTION>";
  return "<MODEL>" + text + "</MODEL>";
}

void ParseModelFile(benchmark::State& state, const std::string& path, bool prePass = false) {
  long long retained = 0;
  for (auto _ : state) {
    Orvel::CoreUtilities::CMemMessageLog log;
    Orvel::AppEngine::CSkinParser parser(&log);
    Orvel::AppEngine::CSkinModel model(nullptr, nullptr, &log);
    {
      // The factory holds pointers to the parser and the model, so the inner block ends it before
      // the model is cleared. The retained size is read while the parser still exists, and the
      // last pass's value is reported.
      Orvel::AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
      factory.ParseModel(path.c_str(), prePass);
      retained = parser.GetRetainedBytes();
    }
    model.Clear();
  }
  state.counters["retained_MiB"] = static_cast<double>(retained) / (1 << 20);
  state.counters["peak_MiB"] = PeakMiB();
}

// Text a model would keep: 2,000 object ids, connection ids or requested names of 60 KB each, or 4,096 items with
// such an id each.
std::string ModelTextFlood(int kind) {
  const std::string variable = "<VARIABLE id='v' value='" + std::string(60000, 'x') + "'/>";
  switch (kind) {
    case 0:
      // The index at the end makes every id distinct, so 2,000 ids of 60,000 characters add up to
      // 120 MB.
      return "<MODEL>" + variable + "<REPEAT count='2000'><PARAM id='$v$$index$'/></REPEAT></MODEL>";
    case 1:
    // Kinds 1 and 2 share one text; the caller tells them apart by asking for a pre-pass for kind
    // 2. Each link has two long names, so 4,000 in all.
    case 2:
      return "<MODEL>" + variable +
             "<REPEAT count='2000'><PARAM_LINK from='$v$a$index$' to='$v$b$index$'/></REPEAT></MODEL>";
    default:
      return "<MODEL><COLLECTION id='c' count='4096'><PARAM id='$item_id$." + std::string(60000, 'x') +
             "'/></COLLECTION></MODEL>";
  }
}

void Parse(benchmark::State& state, const std::string& path, bool expected) {
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser(&log);
  parser.SetRootElementName("SKIN");
  parser.AddStartElementHandler("SKIN", new CAccept);
  parser.AddStartElementHandler("W", new CAccept);
  for (auto _ : state) {
    log.Clear();
    const bool ok = parser.ParseFile(path.c_str());
    // A hostile file that is accepted fails the row, just as a good skin that is refused does.
    if (ok != expected) state.SkipWithError("unexpected parse result");
  }
  state.counters["elements"] = parser.GetDispatchedElementCount();
  state.counters["peak_MiB"] = PeakMiB();
}

void BM_GeneratedSkin(benchmark::State& state) {
  // The text is generated and written before Parse starts its loop, so only reading and parsing
  // the file are timed.
  Parse(state, WriteSkin("skin.xml", GeneratedSkin()), true);
}
void BM_RefusedEntityBomb(benchmark::State& state) {
  Parse(state, WriteSkin("bomb.xml", EntityBomb()), false);
}

void BM_HostileNestedRepeats(benchmark::State& state) {
  // Unchecked, this would come to 10,000 x 10,000 = 100 million W elements. The inner repeat names
  // its index j to keep it apart from the outer one.
  Parse(state,
        WriteSkin("repeats.xml", Skin("<REPEAT count='10000'><REPEAT count='10000' index_name='j'><W/></REPEAT>"
                                      "</REPEAT>")),
        false);
}
void BM_HostileMultiplyingTemplates(benchmark::State& state) {
  Parse(state, WriteSkin("templates.xml", MultiplyingTemplates()), false);
}
void BM_HostileWideDefinitions(benchmark::State& state) {
  Parse(state, WriteSkin("wide.xml", WideDefinitions()), false);
}
void BM_HostileRetainedText(benchmark::State& state) {
  Parse(state, WriteSkin("retained.xml", RetainedDefinitions()), false);
}
void BM_HostileNestedCollections(benchmark::State& state) {
  ParseModelFile(state, WriteSkin("nested.xml", NestedCollections(static_cast<int>(state.range(0)))));
}
void BM_HostileItemIncludesOutside(benchmark::State& state) {
  // The path has more steps up than the temporary folder is deep; ".." at the root stays there, so
  // it leads out of the folder wherever that sits. The include stands inside the collection, once
  // for all 4,096 items.
  ParseModelFile(state, WriteSkin("items.xml",
                                  "<MODEL><COLLECTION id='c' count='4096'><INCLUDE file='"
                                  "../../../../../../../../../../etc/passwd'/></COLLECTION></MODEL>"));
}
// 0 object ids, 1 connection ids, 2 names requested by a pre-parse, 3 ids inside collection items.
void BM_HostileModelText(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  ParseModelFile(state, WriteSkin("model-text.xml", ModelTextFlood(kind)), kind == 2);
}
// Attribute text multiplied by expansion: 3,000 uses of a 65 KB variable.
void BM_HostileExpandedAttributes(benchmark::State& state) {
  // Fully expanded, the attribute values would total 3,000 x 65,000 = 195 million bytes.
  Parse(state,
        WriteSkin("expanded.xml", Skin("<VARIABLE id='v' value='" + std::string(65000, 'x') +
                                       "'/><REPEAT count='3000'><W t='$v$'/></REPEAT>")),
        false);
}
// A pre-parse's worth of patterns and a model's worth of flag queries against long ids.
void BM_HostilePatternFlood(benchmark::State& state) {
  std::string id(4000, 'a');
  std::string longPattern = "*";
  // The ids below hold only the letter a and digits, so this pattern, which needs a b, can match
  // none of them, yet its runs of a fit at many places.
  for (int i = 0; i < 50; ++i) longPattern += "aaab*";
  for (auto _ : state) {
    Orvel::AppEngine::CSkinModelExposure exposure;
    for (int i = 0; i < 2000; ++i) exposure.Request(("*a*a*a*" + std::to_string(i) + "*").c_str());
    exposure.Request(longPattern.c_str());
    int flags = 0;
    // 2,000 ids against 2,001 patterns make about 4 million pairs if each is tried.
    for (int i = 0; i < 2000; ++i) flags += exposure.GetParamRequestFlags((id + std::to_string(i)).c_str());
    benchmark::DoNotOptimize(flags);
  }
  state.counters["peak_MiB"] = PeakMiB();
}

BENCHMARK(BM_GeneratedSkin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedEntityBomb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostileNestedRepeats)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileMultiplyingTemplates)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileWideDefinitions)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileRetainedText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileNestedCollections)->Arg(17)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileItemIncludesOutside)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostilePatternFlood)->Unit(benchmark::kMillisecond)->Iterations(1);
// DenseRange includes both ends, so kinds 0 to 3 each get a row; 3 takes the default branch of
// ModelTextFlood.
BENCHMARK(BM_HostileModelText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HostileExpandedAttributes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
