// Outside skins through the parser and its preprocessor: the input is a root file and an included file,
// separated by the first NUL byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/orvel-fuzz-skin-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return folder;
}

class CAccept : public Orvel::AppEngine::CSkinParser::StartCommand {
 public:
  bool Execute(const Orvel::Containers::IConstNamedAttributes& attributes) override {
    return attributes.GetValue("fail") == nullptr;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string root = input.substr(0, split);
  const std::string included = split == std::string::npos ? std::string() : input.substr(split + 1);
  std::ofstream(Folder() + "/skin.xml", std::ios::binary | std::ios::trunc) << root;
  std::ofstream(Folder() + "/inc.xml", std::ios::binary | std::ios::trunc) << included;
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser(&log);
  parser.SetRootElementName("SKIN");
  // The bound's paths at a tenth of the elements: a sanitized run stays fast on expansions that reach it.
  parser.SetElementBound(Orvel::AppEngine::CSkinParser::kMaxDispatchedElements / 10);
  for (const char* name : {"SKIN", "W", "IMAGE"}) parser.AddStartElementHandler(name, new CAccept);
  parser.ParseFile((Folder() + "/skin.xml").c_str());
  return 0;
}
