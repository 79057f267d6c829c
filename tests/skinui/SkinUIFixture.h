#pragma once
// A skin window stand-in, its parser and skin UI factory, and skin files written for one test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "tests/skinui/CSkinUIElementsHandlerTestAccess.h"
#include "tests/support/FakeSkinWindow.h"

namespace OrvelTest {

class SkinUITest : public ::testing::Test {
 protected:
  SkinUITest() {
    std::string pattern = "/tmp/orvel-skinui-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    folder = made != nullptr ? made : "/tmp";
  }
  ~SkinUITest() override {
    factory.reset();
    for (const std::string& path : mFiles) std::remove(path.c_str());
    rmdir(folder.c_str());
  }

  // Writes "<SKIN>" + body + "</SKIN>" (or the text as it is when raw) and answers its path.
  std::string Write(const std::string& body, bool raw = false) {
    const std::string path = folder + "/s" + std::to_string(mFiles.size()) + ".xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << (raw ? body : "<SKIN>" + body + "</SKIN>");
    mFiles.push_back(path);
    return path;
  }
  bool Parse(const std::string& body, bool raw = false) {
    factory->ResetState();
    return factory->Parse(Write(body, raw).c_str());
  }
  Orvel::AppEngine::CSkinUIElementsHandler& Handler() { return factory->GetHandler(); }
  // Entries left on the handler's stacks: 0 once every start has met its end.
  int StackDepth() { return Orvel::AppEngine::CSkinUIElementsHandlerTestAccess::GetStackDepth(Handler()); }

  // The texts of the log in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < log.GetEntryCount(); ++i) texts.emplace_back(log.GetEntry(i).text.GetText());
    return texts;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& entry : Texts()) n += entry == text ? 1 : 0;
    return n;
  }
  // Index of the first entry equal to text, -1 when none.
  int IndexOf(const std::string& text) const {
    const std::vector<std::string> texts = Texts();
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == text) return static_cast<int>(i);
    return -1;
  }
  int CountStartingWith(const std::string& head) const {
    int n = 0;
    for (const std::string& entry : Texts()) n += entry.rfind(head, 0) == 0 ? 1 : 0;
    return n;
  }

  std::string folder;
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser{&log};
  CFakeSkinWindow window{&log};
  std::unique_ptr<Orvel::AppEngine::CSkinUIFactory> factory =
      std::make_unique<Orvel::AppEngine::CSkinUIFactory>(&log, &parser, &window, nullptr);

 private:
  std::vector<std::string> mFiles;
};

}  // namespace OrvelTest
