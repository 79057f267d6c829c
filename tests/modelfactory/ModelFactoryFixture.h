#pragma once
// A model, its parser and factory, and small model files written for one test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace OrvelTest {

class ModelFactoryTest : public ::testing::Test {
 protected:
  ModelFactoryTest() {
    char pattern[] = "/tmp/orvel-modelfactory-XXXXXX";
    const char* made = mkdtemp(pattern);
    mFolder = made != nullptr ? made : "/tmp";
  }
  ~ModelFactoryTest() override {
    for (const std::string& path : mFiles) std::remove(path.c_str());
    rmdir(mFolder.c_str());
  }

  // Writes "<MODEL>" + body + "</MODEL>" (or the text as it is when raw) and answers its path.
  std::string Write(const std::string& body, bool raw = false) {
    const std::string path = mFolder + "/m" + std::to_string(mFiles.size()) + ".xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << (raw ? body : "<MODEL>" + body + "</MODEL>");
    mFiles.push_back(path);
    return path;
  }

  bool Parse(const std::string& body, bool prePass) { return factory->ParseModel(Write(body).c_str(), prePass); }

  // Runs only the parse-pass handlers: nothing is requested unless the test requested it.
  bool ParseUnrequested(const std::string& body, Orvel::AppEngine::CSkinModelFactory* with = nullptr) {
    parser.ResetElementHandlers();
    (with != nullptr ? with : factory.get())->RegisterParseHandlers();
    parser.SetRootElementName("MODEL");
    return parser.ParseFile(Write(body).c_str());
  }

  template <class Interface>
  Interface* Find(const char* id) {
    return Orvel::AppEngine::FindSkinModelObject<Interface>(&model.GetObjects(), id, false);
  }

  bool Has(const char* id) { return model.GetObjects().Find(id) != nullptr; }

  int Count(const std::string& text) const {
    int n = 0;
    for (int i = 0; i < log.GetEntryCount(); ++i) n += text == log.GetEntry(i).text.GetText() ? 1 : 0;
    return n;
  }

  std::vector<std::string> Messages(int type) const {
    std::vector<std::string> texts;
    for (int i = 0; i < log.GetEntryCount(); ++i) {
      if (log.GetEntry(i).type == type) texts.emplace_back(log.GetEntry(i).text.GetText());
    }
    return texts;
  }

  std::string mFolder;
  std::vector<std::string> mFiles;
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser{&log};
  Orvel::AppEngine::CSkinModel model{nullptr, nullptr, &log};
  std::unique_ptr<Orvel::AppEngine::CSkinModelFactory> factory =
      std::make_unique<Orvel::AppEngine::CSkinModelFactory>(&log, &parser, &model, nullptr, nullptr);
};

}  // namespace OrvelTest
