// Hostile skins: each gives its error and a false answer, with bounded work and memory, and never crashes.
#include <sys/stat.h>

#include <chrono>

#include "SkinParserFixture.h"
#include "core/files/FileSystem.h"
#include "tests/support/AllocCounter.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinParser;
using Orvel::Core::kMessageError;
using Orvel::Core::kMessageWarning;

// Every file opened through the files layer while a hostile skin is read.
std::vector<std::string> gHostileSkinOpened;
void HostileSkinCountOpen(const char* path) {
  gHostileSkinOpened.emplace_back(path);
}

class HostileSkinTest : public SkinParserTest {
 protected:
  void SetUp() override {
    SkinParserTest::SetUp();
    gHostileSkinOpened.clear();
    Orvel::System::SetFileOpenHook(&HostileSkinCountOpen);
  }
  void TearDown() override {
    Orvel::System::SetFileOpenHook(nullptr);
    SkinParserTest::TearDown();
  }

  // Every file opened since the last call lies in the folder's tree (real paths: links are followed).
  void ExpectOpenedOnlyInside(const std::string& folder) {
    std::error_code error;
    const std::string inside = std::filesystem::canonical(folder, error).string() + "/";
    for (const std::string& path : gHostileSkinOpened) {
      const std::string real = std::filesystem::weakly_canonical(path, error).string();
      EXPECT_EQ(real.rfind(inside, 0), 0u) << path;
    }
    gHostileSkinOpened.clear();
  }

  // Fails, says so with the expected text, stays within the parser's bounds and opens nothing outside the skin.
  void ExpectRefused(const std::string& body, int type, const std::string& message) {
    const auto start = std::chrono::steady_clock::now();
    {
      const AllocScope allocations;
      EXPECT_FALSE(Parse(body));
      mPeakBytes = allocations.PeakLiveBytes();
    }
    ExpectOpenedOnlyInside(mFolder);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 60.0) << "watchdog";
    EXPECT_TRUE(HasMessage(type, message))
        << message << "\nfirst message: " << (mLog.GetEntryCount() ? mLog.GetEntry(0).text.GetText() : "");
    EXPECT_LE(mParser->GetDispatchedElementCount(), CSkinParser::kMaxDispatchedElements + 1);
    EXPECT_LE(mParser->GetExpansionCount(), CSkinParser::kMaxDispatchedElements + 1);
    // No refused file makes the parse hold more than the text it may keep.
    EXPECT_LE(mPeakBytes, static_cast<std::size_t>(CSkinParser::kMaxRetainedBytes)) << "peak bytes";
  }

  std::size_t mPeakBytes = 0;  // the most bytes the last refused parse held at once
};

TEST_F(HostileSkinTest, IncludeLoopStopsAtTheNestingBound) {
  Write("a.xml", "<A><INCLUDE file='b.xml'/></A>");
  Write("b.xml", "<B><INCLUDE file='a.xml'/></B>");
  ExpectRefused("<SKIN><INCLUDE file='a.xml'/></SKIN>", kMessageError, "xml: includes nested too deep");
  EXPECT_LE(mParser->GetExpansionCount(), CSkinParser::kMaxIncludeDepth + 1);
}

TEST_F(HostileSkinTest, EntityBombIsRefused) {
  std::string doc = "<?xml version='1.0'?><!DOCTYPE SKIN [<!ENTITY l0 'lol'>";
  for (int i = 1; i < 10; ++i)
    doc += "<!ENTITY l" + std::to_string(i) + " '" + std::string() + [&] {
      std::string refs;
      for (int k = 0; k < 10; ++k) refs += "&l" + std::to_string(i - 1) + ";";
      return refs;
    }() + "'>";
  doc += "]><SKIN><W v='&l9;'/></SKIN>";
  ExpectRefused(doc, kMessageError, "Fatal error line 1: ");
  EXPECT_EQ(Joined().find("lollol"), std::string::npos);
}

TEST_F(HostileSkinTest, ExternalEntityIsNeverRead) {
  const std::string secret = Write("secret.txt", "TOP-SECRET");
  ExpectRefused("<?xml version='1.0'?><!DOCTYPE SKIN [<!ENTITY s SYSTEM 'file://" + secret +
                    "'>]><SKIN><W>&s;</W><X v='1'/></SKIN>",
                kMessageError, "external entities are not read");
  for (int i = 0; i < mLog.GetEntryCount(); ++i)
    EXPECT_EQ(std::string(mLog.GetEntry(i).text.GetText()).find("TOP-SECRET"), std::string::npos);
  EXPECT_EQ(Joined().find("TOP-SECRET"), std::string::npos);
}

TEST_F(HostileSkinTest, ExternalDtdIsNotLoaded) {
  Write("evil.dtd", "<!ENTITY x 'FROM-DTD'>");
  Parse("<?xml version='1.0'?><!DOCTYPE SKIN SYSTEM 'evil.dtd'><SKIN><W v='&x;'/></SKIN>");
  EXPECT_EQ(Joined().find("FROM-DTD"), std::string::npos);
}

TEST_F(HostileSkinTest, FilesOutsideTheSkinFoldersAreRefused) {
  const std::string outside =
      std::filesystem::path(mFolder).parent_path() / ("orvel-outside-" + std::to_string(getpid()) + ".xml");
  std::ofstream(outside) << "<W/>";
  std::filesystem::create_directories(std::filesystem::path(mFolder) / "skin");
  std::filesystem::create_symlink(outside, std::filesystem::path(mFolder) / "skin" / "link.xml");
  ASSERT_EQ(mkfifo((mFolder + "/skin/fifo.xml").c_str(), 0600), 0);
  const std::string name = std::filesystem::path(outside).filename();
  const std::string cases[] = {"../../" + name, outside, "link.xml", "", "fifo.xml", "."};
  for (const auto& file : cases) {
    mLog.Clear();
    EXPECT_FALSE(Parse("<SKIN><INCLUDE file='" + file + "'/><W/></SKIN>", "skin/skin.xml"));
    EXPECT_FALSE(gHostileSkinOpened.empty()) << file;
    ExpectOpenedOnlyInside(mFolder + "/skin");
    // An absolute path is read below the root folder, where it does not exist.
    EXPECT_TRUE(HasMessage(kMessageError, ": not a file inside the skin folders") ||
                HasMessage(kMessageError, ": file does not exist"))
        << file;
    EXPECT_EQ(Joined(), "S:SKIN|S:W|E:W|E:SKIN") << file;
  }
  // Written below the skin folder, the same parse reads its include; the data folder counts too.
  mLog.Clear();
  mParser->SetDataFolder(std::filesystem::path(outside).parent_path().c_str());
  EXPECT_TRUE(Parse("<SKIN><INCLUDE file='link.xml'/></SKIN>", "skin/skin.xml")) << mLog.GetEntry(0).text.GetText();
  EXPECT_FALSE(mParser->FileExistsCached((mFolder + "/skin/fifo.xml").c_str()));
  std::filesystem::remove(outside);
}

// The path helpers hand out only files the skin may read; a refusal warns once, naming element and attribute.
TEST_F(HostileSkinTest, PathHelpersReturnOnlyConfinedFiles) {
  const std::string outside =
      std::filesystem::path(mFolder).parent_path() / ("orvel-outside-" + std::to_string(getpid()) + ".png");
  std::ofstream(outside) << "x";
  Write("skin/art/knob.png", "x");
  std::filesystem::create_symlink(outside, std::filesystem::path(mFolder) / "skin" / "link.png");
  ASSERT_EQ(mkfifo((mFolder + "/skin/fifo.png").c_str(), 0600), 0);
  const std::string up = "../../" + std::filesystem::path(outside).filename().string();
  struct Case {
    std::string file;
    bool given;
  };
  const Case cases[] = {{"art/knob.png", true}, {"art/missing.png", true}, {up, false},
                        {"link.png", false},    {"fifo.png", false},       {"art", false}};
  for (const auto& c : cases) {
    std::vector<bool> given;
    mParser->AddStartElementHandler(
        "IMG", new CLambdaStart([&](const auto& attributes) {
          for (char* path : {mParser->GetFilePathAttribute(attributes, "image", nullptr, nullptr),
                             mParser->FindFilePathAttribute(attributes, {"image"}),
                             mParser->FindSuffixedFilePathAttribute(attributes, {"im"}, {"age"})}) {
            given.push_back(path != nullptr);
            delete[] path;
          }
          return true;
        }));
    mLog.Clear();
    EXPECT_TRUE(Parse("<SKIN><IMG image='" + c.file + "'/></SKIN>", "skin/skin.xml")) << c.file;
    ExpectOpenedOnlyInside(mFolder + "/skin");
    EXPECT_EQ(given, std::vector<bool>(3, c.given)) << c.file;
    EXPECT_EQ(Messages(kMessageWarning).size(), c.given ? 0u : 3u) << c.file;
    if (!c.given) {
      EXPECT_TRUE(HasMessage(kMessageWarning, "IMG, 'image': not a file inside the skin folders")) << c.file;
    }
  }
  std::filesystem::remove(outside);
}

TEST_F(HostileSkinTest, DeepNestingStopsAtTheDepthBound) {
  std::string doc = "<SKIN>";
  for (int i = 0; i < 100000; ++i) doc += "<W>";
  for (int i = 0; i < 100000; ++i) doc += "</W>";
  doc += "</SKIN>";
  ExpectRefused(doc, kMessageError, "W: elements nested too deep");
  EXPECT_LE(static_cast<int>(mTrace.size()), 2 * CSkinParser::kMaxElementDepth);
}

TEST_F(HostileSkinTest, HugeRepeatIsRefused) {
  ExpectRefused("<SKIN><REPEAT count='2000000000'><W/></REPEAT></SKIN>", kMessageError,
                "REPEAT: more than 10000 rounds");
  EXPECT_EQ(Joined(), "S:SKIN");
  ExpectRefused("<SKIN><REPEAT count='2e9*2e9'><W/></REPEAT></SKIN>", kMessageError, "REPEAT: more than 10000 rounds");
}

TEST_F(HostileSkinTest, NestedRepeatsStopAtTheElementBound) {
  ExpectRefused("<SKIN><REPEAT count='10000'><REPEAT count='10000' index_name='j'><W/></REPEAT></REPEAT></SKIN>",
                kMessageError, "too many elements");
  // Refused from the counts, before a single round is replayed.
  EXPECT_LE(mParser->GetDispatchedElementCount(), 4);
  EXPECT_LE(mParser->GetEstimateSteps(), 8);
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Expansions that multiply: each is refused from its counts before it runs, so only what the file itself holds
// is ever dispatched. The products are far past the element bound; the valid variants below stay within it.
struct MultiplyingCase {
  const char* label;
  std::string body;
};

class MultiplyingExpansionTest : public HostileSkinTest, public ::testing::WithParamInterface<MultiplyingCase> {};

TEST_P(MultiplyingExpansionTest, IsRefusedFromItsCounts) {
  ExpectRefused(GetParam().body, kMessageError, ": too many elements, the skin is not expanded further");
  EXPECT_LE(mParser->GetDispatchedElementCount(), 100);
  EXPECT_LE(mParser->GetEstimateSteps(), 1000);
  EXPECT_EQ(mParser->GetExpansionCount(), 0);
}

const std::string kTenfold =
    "<TEMPLATE id='T0'><W/></TEMPLATE>"
    "<TEMPLATE id='T1'>" +
    Repeated("<T0/>", 10) +
    "</TEMPLATE>"
    "<TEMPLATE id='T2'>" +
    Repeated("<T1/>", 10) +
    "</TEMPLATE>"
    "<TEMPLATE id='T3'>" +
    Repeated("<T2/>", 10) +
    "</TEMPLATE>"
    "<TEMPLATE id='T4'>" +
    Repeated("<T3/>", 10) +
    "</TEMPLATE>"
    "<TEMPLATE id='T5'>" +
    Repeated("<T4/>", 10) + "</TEMPLATE>";

INSTANTIATE_TEST_SUITE_P(
    Hostile, MultiplyingExpansionTest,
    ::testing::Values(
        MultiplyingCase{"NestedRepeats",
                        "<SKIN><REPEAT count='1000'><REPEAT count='1000' index_name='j'>"
                        "<W/></REPEAT></REPEAT></SKIN>"},
        MultiplyingCase{"CountsFromVariablesAndFormulas",
                        "<SKIN><VARIABLE id='n' value='1000'/><REPEAT count='$n$'><REPEAT count='2*$n$' "
                        "index_name='j'><W/></REPEAT></REPEAT></SKIN>"},
        MultiplyingCase{"IndexLists", "<SKIN><REPEAT index_list='" + Repeated("a;", 999) +
                                          "a'><REPEAT count='1000' index_name='j'><W/></REPEAT></REPEAT></SKIN>"},
        MultiplyingCase{"TemplatesOfTemplates", "<SKIN>" + kTenfold + "<T5/><T5/></SKIN>"},
        MultiplyingCase{"DefinitionOfATemplate",
                        "<SKIN>" + kTenfold + "<DEFINE><D base_type='T5'/></DEFINE><D/><D/></SKIN>"},
        MultiplyingCase{"RepeatOfATemplate", "<SKIN>" + kTenfold + "<REPEAT count='3'><T5/></REPEAT></SKIN>"},
        MultiplyingCase{"DoublingTemplate", "<SKIN><TEMPLATE id='T'><T/><T/></TEMPLATE><T/></SKIN>"},
        MultiplyingCase{"RepeatedSelfUse",
                        "<SKIN><TEMPLATE id='T'><REPEAT count='2'><T/></REPEAT></TEMPLATE><T/></SKIN>"}),
    [](const auto& info) { return std::string(info.param.label); });

// Text floods: wide elements, attribute text multiplied by expansion, and text the parse would keep. Each is refused
// with its message once its counter passes the bound, not later.
struct TextFloodCase {
  const char* label;
  std::string body;
  const char* message;
};

class TextFloodTest : public HostileSkinTest, public ::testing::WithParamInterface<TextFloodCase> {};

std::string Attributes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "='v'";
  return text;
}

const std::string kBigVariable = "<VARIABLE id='v' value='" + std::string(65000, 'x') + "'/>";

TEST_P(TextFloodTest, IsRefusedAtItsBound) {
  // A sixteenth of the retained-text budget: the same paths at a sixteenth of the copying under sanitizers.
  mParser->SetRetainedBound(CSkinParser::kMaxRetainedBytes / 16);
  ExpectRefused(GetParam().body, kMessageError, GetParam().message);
  EXPECT_LE(mParser->GetRetainedBytes(), CSkinParser::kMaxRetainedBytes / 16 + 2 * 65536);
  EXPECT_LE(mParser->GetExpandedAttributeBytes(), CSkinParser::kMaxExpandedAttributeBytes + 65536);
  // What is expanded is dropped once dispatched: at most the kept text is held, twice over for its containers.
  EXPECT_LE(mPeakBytes, static_cast<std::size_t>(2 * (CSkinParser::kMaxRetainedBytes / 16) + (2 << 20)))
      << "peak bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, TextFloodTest,
    ::testing::Values(TextFloodCase{"WideElement", "<SKIN><W" + Attributes(257) + "/></SKIN>",
                                    "W: more than 256 attributes"},
                      TextFloodCase{"WidenedByADefinition",
                                    "<SKIN><DEFINE><D base_type='W'" + Attributes(200) + "/></DEFINE><D b0='1' b1='1'" +
                                        Repeated(" b", 0) +
                                        [] {
                                          std::string text;
                                          for (int i = 2; i < 100; ++i) text += " b" + std::to_string(i) + "='v'";
                                          return text;
                                        }() +
                                        "/></SKIN>",
                                    "W: more than 256 attributes"},
                      TextFloodCase{"DefinitionsKeepingText",
                                    "<SKIN>" + kBigVariable + "<DEFINE>" +
                                        [] {
                                          std::string all;
                                          for (int i = 0; i < 1100; ++i)
                                            all += "<D" + std::to_string(i) + " base_type='Z' t='$v$'/>";
                                          return all;
                                        }() +
                                        "</DEFINE></SKIN>",
                                    ": the skin keeps too much text, it is not read further"},
                      TextFloodCase{"ExpandedAttributeText",
                                    "<SKIN>" + kBigVariable + "<REPEAT count='3000'><Z t='$v$'/></REPEAT></SKIN>",
                                    "Z: more than 128 MiB of attribute text, the skin is not expanded further"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostileSkinTest, ExpansionsWithinTheBoundRun) {
  // An outer index in the inner count is not known before the replay: the element bound stops it instead.
  EXPECT_TRUE(Parse("<SKIN><REPEAT count='100'><REPEAT count='$index$' index_name='j'><W/></REPEAT></REPEAT></SKIN>"))
      << Joined().substr(0, 200);
  EXPECT_EQ(mParser->GetDispatchedElementCount(), 1 + 3 + 2 * 100 + 100 * 99 / 2);
  EXPECT_TRUE(Parse("<SKIN>" + kTenfold + "<T3/></SKIN>"));
  EXPECT_TRUE(Parse("<SKIN><TEMPLATE id='T'><W/><T/></TEMPLATE><REPEAT count='100'><W/></REPEAT></SKIN>"));
  EXPECT_EQ(mParser->GetDispatchedElementCount(), 1 + 3 + 2 + 100);
}

TEST_F(HostileSkinTest, SelfRecursiveTemplatesStop) {
  ExpectRefused("<SKIN><TEMPLATE id='T'><W/><T/></TEMPLATE><T/></SKIN>", kMessageWarning,
                "Recursion detected: 'T has been recursively instantiated more than 256 times.");
  ExpectRefused("<SKIN><TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><T/></TEMPLATE><T/></SKIN>", kMessageWarning,
                "Recursion detected: 'T");
  // Each level nests a few elements too: the element depth bound stops the replay before the stack is deep.
  ExpectRefused("<SKIN><TEMPLATE id='T'><W><W><W><W><W><T/></W></W></W></W></W></TEMPLATE><T/></SKIN>", kMessageError,
                "elements nested too deep");
  // Two instances of itself per level: exponential unless the element bound stops it.
  ExpectRefused("<SKIN><TEMPLATE id='T'><T/><T/></TEMPLATE><T/></SKIN>", kMessageError, "too many elements");
}

TEST_F(HostileSkinTest, DoublingVariablesStop) {
  std::string doc = "<SKIN><VARIABLE id='v0' value='xxxxxxxxxxxxxxxx'/>";
  for (int i = 1; i < 40; ++i)
    doc += "<VARIABLE id='v" + std::to_string(i) + "' value='$v" + std::to_string(i - 1) + "$$v" +
           std::to_string(i - 1) + "$'/>";
  doc += "</SKIN>";
  ExpectRefused(doc, kMessageError, "too long");
}

TEST_F(HostileSkinTest, BrokenTextAndFormulasGiveMessages) {
  ExpectRefused("<SKIN><W v='\xC3\x28\xFF'/></SKIN>", kMessageError, "Fatal error line 1: ");
  ExpectRefused("<SKIN><VARIABLE id='a' formula='" + std::string(50000, '(') + "'/></SKIN>", kMessageError,
                "' is an invalid formula.");
  ExpectRefused("<SKIN><DEFINE><A base_type='B'/><B base_type='C'/><C base_type='A'/></DEFINE><A/></SKIN>",
                kMessageError, "C: base_type leads back");
}

}  // namespace
}  // namespace OrvelTest
