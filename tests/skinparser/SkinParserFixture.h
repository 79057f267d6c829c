/*
 * Each test gets its own temp folder, message log and parser, with tracing handlers already
 * registered for six element names. Parse() writes the skin text to a file and runs the parser
 * over it; the handlers append to mTrace, and Joined() turns that into one string a test can
 * compare. Messages() and HasMessage() read the log, which collects messages over all parses of a
 * test until it is cleared. The two lambda classes let a test pass a callable where the parser
 * wants a command object.
 */
#pragma once
// Small skins written to a private temp folder and parsed with handlers that trace what they receive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/parser/CSkinParser.h"
#include "core/log/CMemMessageLog.h"

namespace OrvelTest {

class CLambdaStart : public Orvel::AppEngine::CSkinParser::StartCommand {
 public:
  explicit CLambdaStart(std::function<bool(const Orvel::Containers::IConstNamedAttributes&)> f) : mF(std::move(f)) {}
  bool Execute(const Orvel::Containers::IConstNamedAttributes& a) override { return mF(a); }

 private:
  std::function<bool(const Orvel::Containers::IConstNamedAttributes&)> mF;
};

class CLambdaEnd : public Orvel::AppEngine::CSkinParser::EndCommand {
 public:
  explicit CLambdaEnd(std::function<bool()> f) : mF(std::move(f)) {}
  bool Execute() override { return mF(); }

 private:
  std::function<bool()> mF;
};

// "name a=1 b=2": attributes sorted by name.
inline std::string Describe(const char* name, const Orvel::Containers::IConstNamedAttributes& attributes) {
  std::vector<std::string> items;
  // The iterator is owned by the caller, so it is held in a unique_ptr.
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> n(attributes.GetNamesIterator());
  for (n->First(); !n->IsDone(); n->Next())
    items.push_back(std::string(n->Current()) + "=" + attributes.GetValue(n->Current()));
  // Sorting the finished "name=value" strings makes the result independent of the order in which
  // the container walks its names.
  std::sort(items.begin(), items.end());
  std::string text = name;
  for (const auto& item : items) text += " " + item;
  return text;
}

class SkinParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/orvel-skinparser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mFolder = pattern;
    mParser = std::make_unique<Orvel::AppEngine::CSkinParser>(&mLog);
    mParser->SetRootElementName("SKIN");
    for (const char* name : {"SKIN", "W", "X", "Y", "FAIL", "COLLECT"}) Trace(name);
  }
  void TearDown() override {
    // The parser holds a pointer to mLog and handlers that capture this, so it is dropped while
    // the whole fixture still exists.
    mParser.reset();
    std::filesystem::remove_all(mFolder);
  }

  // Traces the element's start ("S:" and its attributes) and end ("E:").
  void Trace(const char* name) {
    const std::string key = name;
    mParser->AddStartElementHandler(name, new CLambdaStart([this, key](const auto& attributes) {
                                      mTrace.push_back("S:" + Describe(key.c_str(), attributes));
                                      // The start is traced before the result is given, so a
                                      // refused FAIL element still shows its "S:" entry.
                                      return key != "FAIL";
                                    }));
    mParser->AddEndElementHandler(name, new CLambdaEnd([this, key] {
                                    mTrace.push_back("E:" + key);
                                    return true;
                                  }));
  }

  std::string Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(mFolder) / relative;
    // The relative path may name subfolders, such as "skin/skin.xml", which are made on demand.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps the bytes exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  bool Parse(const std::string& body, const std::string& root = "skin.xml") {
    // Only the trace starts afresh. A test that parses several times and checks messages for each
    // parse has to clear mLog itself.
    mTrace.clear();
    const std::string path = Write(root, body);
    return mParser->ParseFile(path.c_str());
  }

  std::string Joined() const {
    std::string text;
    // The separator goes in front of every item but the first: "S:SKIN" and "E:SKIN" give
    // "S:SKIN|E:SKIN".
    for (const auto& item : mTrace) text += (text.empty() ? "" : "|") + item;
    return text;
  }

  std::vector<std::string> Messages(int type) const {
    std::vector<std::string> texts;
    for (int i = 0; i < mLog.GetEntryCount(); ++i)
      if (mLog.GetEntry(i).type == type) texts.emplace_back(mLog.GetEntry(i).text.GetText());
    return texts;
  }

  bool HasMessage(int type, const std::string& part) const {
    for (const auto& text : Messages(type))
      if (text.find(part) != std::string::npos) return true;
    return false;
  }

  std::string mFolder;
  Orvel::CoreUtilities::CMemMessageLog mLog;
  std::unique_ptr<Orvel::AppEngine::CSkinParser> mParser;
  std::vector<std::string> mTrace;
};

}  // namespace OrvelTest
