// Outside model files through the model factory: the first byte chooses between reading every object and reading
// after a pre-parse; the rest is the file. The model must stay usable: a second, valid file is read into it.
// ACTION elements of type "Probe" reach a custom action that asks for the object its "target" names. Nothing is
// executed (an "OpenUrl" action would start the system's opener).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/ICustomAction.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/orvel-fuzz-model-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  return folder;
}

struct ProbeAction : Orvel::AppEngine::ICustomAction {
  explicit ProbeAction(const char* t) : target(t != nullptr ? t : "") {}
  Orvel::Core::IMessageLog* SetMessageLog(Orvel::Core::IMessageLog* log) override { return log; }
  bool Connect(Orvel::AppEngine::IAppModelConnect& model) override {
    return model.GetObject(target.c_str()) != nullptr;
  }
  void Disconnect() override {}
  void Execute() override {}
  std::string target;
};

struct ProbeFactory : Orvel::AppEngine::ICustomActionFactory {
  Orvel::Core::IMessageLog* SetMessageLog(Orvel::Core::IMessageLog* log) override { return log; }
  Orvel::AppEngine::ICustomAction* Create(const Orvel::Containers::IConstNamedAttributes& attributes) const override {
    return new ProbeAction(attributes.GetValue("target"));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool prePass = (data[0] & 1) != 0;
  const std::string path = Folder() + "/model.xml";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  const std::string valid = Folder() + "/valid.xml";
  std::ofstream(valid, std::ios::binary | std::ios::trunc)
      << "<MODEL><FORMULA_PARAM id='fuzz_check' formula='fuzz_gain+1'/><PARAM id='fuzz_gain' max='2'/></MODEL>";
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser(&log);
  Orvel::AppEngine::CSkinModel model(nullptr, nullptr, &log);
  {
    Orvel::AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    factory.AddCustomActionFactory("Probe", new ProbeFactory(), 1);
    factory.ParseModel(path.c_str(), prePass);
  }
  {
    Orvel::AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    factory.ParseModel(valid.c_str(), false);
  }
  model.Clear();
  return 0;
}
