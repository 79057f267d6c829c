#pragma once
// A model on a timer the test ticks by hand (with a clock it advances), its parser and factory, and small model
// files written for one test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"
#include "tests/timed/TimedFakes.h"

namespace OrvelTest {

class LinksTest : public ::testing::Test {
 protected:
  LinksTest() {
    char pattern[] = "/tmp/orvel-modellinks-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder = made != nullptr ? made : "/tmp";
  }
  ~LinksTest() override {
    factory.reset();
    model.Clear();
    for (const std::string& path : mFiles) std::remove(path.c_str());
    rmdir(folder.c_str());
  }

  // Writes "<MODEL>" + body + "</MODEL>" and answers its path.
  std::string Write(const std::string& body) {
    const std::string path = folder + "/m" + std::to_string(mFiles.size()) + ".xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "<MODEL>" << body << "</MODEL>";
    mFiles.push_back(path);
    return path;
  }
  // Every object of the file (prePass false), or only those something in the file refers to.
  bool Parse(const std::string& body, bool prePass = false) {
    return factory->ParseModel(Write(body).c_str(), prePass);
  }
  // Only the parse-pass handlers: nothing is requested unless the test requested it.
  bool ParseUnrequested(const std::string& body) {
    parser.ResetElementHandlers();
    factory->RegisterParseHandlers();
    parser.SetRootElementName("MODEL");
    return parser.ParseFile(Write(body).c_str());
  }
  // Keeps the file's name in mFiles so that it is removed with the folder.
  std::string Track(const std::string& path) {
    mFiles.push_back(path);
    return path;
  }

  template <class Interface>
  Interface* Find(const char* id) {
    return Orvel::AppEngine::FindSkinModelObject<Interface>(&model.GetObjects(), id, false);
  }
  Orvel::AppEngine::SkinObject::Param& P(const char* id) {
    auto* param = Find<Orvel::AppEngine::SkinObject::Param>(id);
    EXPECT_NE(param, nullptr) << id;
    return param != nullptr ? *param : model.GetParamNotFound();
  }
  bool Has(const char* id) { return model.GetObjects().Find(id) != nullptr; }

  int Count(const std::string& text) const {
    int n = 0;
    for (int i = 0; i < log.GetEntryCount(); ++i) n += text == log.GetEntry(i).text.GetText() ? 1 : 0;
    return n;
  }
  std::vector<std::string> Messages(int type) const {
    std::vector<std::string> texts;
    for (int i = 0; i < log.GetEntryCount(); ++i)
      if (log.GetEntry(i).type == type) texts.emplace_back(log.GetEntry(i).text.GetText());
    return texts;
  }

  std::string folder;
  CFakeClock clock;
  CClockScope clockScope{clock};
  CTickingTimerProvider timer{clock};
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser{&log};
  Orvel::AppEngine::CSkinModel model{&timer, nullptr, &log};
  std::unique_ptr<Orvel::AppEngine::CSkinModelFactory> factory =
      std::make_unique<Orvel::AppEngine::CSkinModelFactory>(&log, &parser, &model, nullptr, nullptr);

 private:
  std::vector<std::string> mFiles;
};

}  // namespace OrvelTest
