#pragma once
// A model, its parser and factory, and small model files written for one test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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

// The model of a TModelFileTest without a timer.
struct CNoModelTimer {
  Orvel::System::ITimerProvider* ModelTimer() { return nullptr; }
};

// The fixture's model gets its timer from TimerHolder, a base so that the timer is there before the model and
// outlives it.
template <class TimerHolder>
class TModelFileTest : public ::testing::Test, protected TimerHolder {
 protected:
  // folderPattern: a mkdtemp pattern for the folder of the test's files.
  explicit TModelFileTest(const char* folderPattern) {
    std::string pattern = folderPattern;
    const char* made = mkdtemp(pattern.data());
    folder = made != nullptr ? made : "/tmp";
  }
  ~TModelFileTest() override {
    factory.reset();
    model.Clear();
    for (const std::string& path : mFiles) std::remove(path.c_str());
    rmdir(folder.c_str());
  }

  // Writes "<MODEL>" + body + "</MODEL>" (or the text as it is when raw) and answers its path.
  std::string Write(const std::string& body, bool raw = false) {
    const std::string path = folder + "/m" + std::to_string(mFiles.size()) + ".xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << (raw ? body : "<MODEL>" + body + "</MODEL>");
    return Track(path);
  }
  // Every object of the file (prePass false), or only those something in the file refers to.
  bool Parse(const std::string& body, bool prePass = false) {
    return factory->ParseModel(Write(body).c_str(), prePass);
  }
  // Runs only the parse-pass handlers (of the factory given, else the fixture's): nothing is requested unless the
  // test requested it.
  bool ParseUnrequested(const std::string& body, Orvel::AppEngine::CSkinModelFactory* with = nullptr) {
    parser.ResetElementHandlers();
    (with != nullptr ? with : factory.get())->RegisterParseHandlers();
    parser.SetRootElementName("MODEL");
    return parser.ParseFile(Write(body).c_str());
  }
  // Keeps the file's name so that it is removed with the folder.
  std::string Track(const std::string& path) {
    mFiles.push_back(path);
    return path;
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

  std::string folder;
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser{&log};
  Orvel::AppEngine::CSkinModel model{this->ModelTimer(), nullptr, &log};
  std::unique_ptr<Orvel::AppEngine::CSkinModelFactory> factory =
      std::make_unique<Orvel::AppEngine::CSkinModelFactory>(&log, &parser, &model, nullptr, nullptr);

 private:
  std::vector<std::string> mFiles;
};

class ModelFactoryTest : public TModelFileTest<CNoModelTimer> {
 protected:
  ModelFactoryTest() : TModelFileTest("/tmp/orvel-modelfactory-XXXXXX") {}
};

}  // namespace OrvelTest
