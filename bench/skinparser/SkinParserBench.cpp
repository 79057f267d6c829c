// Parse time of a generated skin of about 2,000 dispatched elements (definitions, templates, repeats), and of an
// entity bomb that the reader refuses.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace {

class CAccept : public Orvel::AppEngine::CSkinParser::StartCommand {
 public:
  bool Execute(const Orvel::Containers::IConstNamedAttributes&) override { return true; }
};

std::string WriteSkin(const std::string& name, const std::string& text) {
  static const std::string folder = [] {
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
  for (int i = 0; i < 25; ++i) {
    text += "<REPEAT count='$n$' index_name='k" + std::to_string(i) + "'><ROW label='$k" + std::to_string(i) +
            "$'><W/></ROW></REPEAT>";
  }
  text += "</SKIN>";
  return text;
}

std::string EntityBomb() {
  std::string doc = "<?xml version='1.0'?><!DOCTYPE SKIN [<!ENTITY l0 'lol'>";
  for (int i = 1; i < 10; ++i) {
    std::string refs;
    for (int k = 0; k < 10; ++k) refs += "&l" + std::to_string(i - 1) + ";";
    doc += "<!ENTITY l" + std::to_string(i) + " '" + refs + "'>";
  }
  return doc + "]><SKIN><W v='&l9;'/></SKIN>";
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
    if (ok != expected) state.SkipWithError("unexpected parse result");
  }
  state.counters["elements"] = parser.GetDispatchedElementCount();
}

void BM_GeneratedSkin(benchmark::State& state) {
  Parse(state, WriteSkin("skin.xml", GeneratedSkin()), true);
}
void BM_RefusedEntityBomb(benchmark::State& state) {
  Parse(state, WriteSkin("bomb.xml", EntityBomb()), false);
}

BENCHMARK(BM_GeneratedSkin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedEntityBomb)->Unit(benchmark::kMicrosecond);

}  // namespace
