// Dispatch order, root checks, definitions, templates, variables and repeats, each as a small skin.
#include <locale.h>

#include <cstdint>
#include <thread>

#include "SkinParserFixture.h"

namespace OrvelTest {
namespace {

using Orvel::Core::kMessageError;
using Orvel::Core::kMessageInfo;
using Orvel::Core::kMessageWarning;

// One skin and what parsing it must give. The test reports the row by its description, since the
// rows are otherwise known only by their index.
struct DispatchCase {
  const char* what;
  const char* body;  // inside <SKIN>...</SKIN> unless it starts with "!"
  // Handler calls in order, joined by "|": "S:" with the name and attributes for a start, "E:" for
  // an end. The root's own two events are left out unless the body starts with "!".
  const char* trace;
  bool result;
  // With -1 the row expects no warnings. Errors and infos are not checked then, so the failing
  // handler row can use it too.
  int messageType;
  const char* message;  // a part of one message of that type, or null
};

// Names without a handler or definition, such as Q, leave no trace. A use's own attributes beat
// those of its definition: BTN with size='2' arrives as W with color=red from the definition and
// size=2, not 1. Text between dollar signs is replaced only if such a variable exists, so '$w$px'
// becomes 10px while '$x$' stays. Many errors make the result false without stopping the parse,
// which is why several failing rows still list later elements. In the index list 'a;;b' the empty
// entry counts as a round, giving three.
const DispatchCase kCases[] = {
    {"unknown tag is skipped", "<Q a='1'/><W b='2'/>", "S:W b=2|E:W", true, kMessageInfo, "Skipping 'Q': unknown tag"},
    {"predefined entities are not limited",
     "<W "
     "v='&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;"
     "&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&"
     "amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&"
     "amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&"
     "amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&"
     "amp;&amp;&amp;&amp;&amp;&#65;'/>",
     "S:W "
     "v=&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&"
     "&&&&A|E:W",
     true, -1, nullptr},
    {"character data is ignored", "text<W/>more", "S:W|E:W", true, -1, nullptr},
    {"root must come first", "!<OTHER><W/></OTHER>", "S:W|E:W", false, kMessageError,
     "Invalid file: root element must be 'SKIN'"},
    {"root name is reserved, its end handler is not run", "<SKIN><W/></SKIN>", "S:W|E:W", false, kMessageError,
     "Invalid file: 'SKIN' is reserved for root element"},
    {"definition fills missing attributes", "<DEFINE><BTN base_type='W' color='red' size='1'/></DEFINE><BTN size='2'/>",
     "S:W base_type=W color=red size=2|E:W", true, -1, nullptr},
    {"definition of a definition", "<DEFINE><A base_type='W' x='1'/><B base_type='A' y='2'/></DEFINE><B/>",
     "S:W base_type=A x=1 y=2|E:W", true, -1, nullptr},
    {"reserved names cannot be defined", "<DEFINE><W base_type='X'/></DEFINE><W/>", "S:W|E:W", false, kMessageError,
     "W: you cannot redefine reserved elements. Please choose another name for your definition"},
    {"a definition closing a loop is refused", "<DEFINE><A base_type='B'/><B base_type='A'/></DEFINE><A/>", "", false,
     kMessageError, "B: base_type leads back"},
    {"base type equal to the name", "<DEFINE><A base_type='A'/></DEFINE>", "", false, kMessageError,
     "A: base_type cannot be the same as the defined element name."},
    {"undefine", "<DEFINE><A base_type='W'/></DEFINE><UNDEFINE><A/></UNDEFINE><A/>", "", true, kMessageInfo,
     "Skipping 'A'"},
    {"template with inner content and defaults",
     "<TEMPLATE id='T' c='red'><W v='$c$'/><TEMPLATE_INNER_CONTENT q='1'><X/></TEMPLATE_INNER_CONTENT><X/></TEMPLATE>"
     "<T><Y/></T><T c='green' d='4'/>",
     "S:W v=red|E:W|S:Y|E:Y|S:X|E:X|S:W v=green|E:W|S:X|E:X", true, -1, nullptr},
    {"template without inner content comes before the children", "<TEMPLATE id='T'><W/></TEMPLATE><T><Y/></T>",
     "S:W|E:W|S:Y|E:Y", true, -1, nullptr},
    {"template defined twice keeps the first", "<TEMPLATE id='T'><W/></TEMPLATE><TEMPLATE id='T'><X/></TEMPLATE><T/>",
     "S:W|E:W", false, kMessageError, "'T': template already defined."},
    {"variables", "<VARIABLE id='w' value='10'/><W a='$w$px' b='$x$' c='cost $5 and $w$' s='$_SYSTEM_TYPE_$'/>",
     "S:W a=10px b=$x$ c=cost $5 and 10 s=Linux|E:W", true, -1, nullptr},
    {"an inserted value is not expanded again",
     "<VARIABLE id='a' value='$b$'/><VARIABLE id='b' value='x'/><W v='$a$'/>", "S:W v=$b$|E:W", true, -1, nullptr},
    {"formula variables",
     "<VARIABLE id='a' formula='2*3'/><VARIABLE id='b' formula='1/4'/>"
     "<VARIABLE id='c' formula='1/3'/><W v='$a$,$b$,$c$'/>",
     "S:W v=6,0.25,0.33333333333333331483|E:W", true, -1, nullptr},
    {"redefined variable warns", "<VARIABLE id='a' value='1'/><VARIABLE id='a' value='2'/><W v='$a$'/>", "S:W v=2|E:W",
     true, kMessageWarning, "a variable already in use. New definition will overwrite previous one."},
    {"override needs no warning", "<VARIABLE id='a' value='1'/><VARIABLE id='a' value='2' override='true'/>", "", true,
     -1, nullptr},
    {"variable without id", "<VARIABLE value='1'/>", "", false, kMessageError,
     "mandatory id for VARIABLE attribute empty or missing"},
    {"invalid formula", "<VARIABLE id='a' formula='2*('/>", "", false, kMessageError, "a:'2*(' is an invalid formula."},
    {"local variable ends with its element", "<W><LOCAL_VARIABLE id='l' value='1'/><X v='$l$'/></W><Y v='$l$'/>",
     "S:W|S:X v=1|E:X|E:W|S:Y v=$l$|E:Y", true, -1, nullptr},
    {"local redefinition of a global stays",
     "<VARIABLE id='g' value='1'/><W><LOCAL_VARIABLE id='g' value='2'/></W><Y v='$g$'/>", "S:W|E:W|S:Y v=2|E:Y", true,
     kMessageWarning, "g variable already in use"},
    {"repeat count and start", "<REPEAT count='3' start='1'><W i='$index$'/></REPEAT>",
     "S:W i=1|E:W|S:W i=2|E:W|S:W i=3|E:W", true, -1, nullptr},
    {"repeat index list wins", "<REPEAT index_list='a;;b' count='5' index_name='k'><W i='$k$'/></REPEAT>",
     "S:W i=a|E:W|S:W i=|E:W|S:W i=b|E:W", true, kMessageWarning,
     "REPEAT: index_list attribute overrides count attribute"},
    {"repeat count formula", "<REPEAT count='2+1'><W i='$index$'/></REPEAT>", "S:W i=0|E:W|S:W i=1|E:W|S:W i=2|E:W",
     true, -1, nullptr},
    {"repeat invalid count", "<REPEAT count='zz('><W/></REPEAT>", "", false, kMessageError,
     "Line 1:'zz(' is an invalid formula."},
    {"nested repeats", "<REPEAT count='2'><REPEAT count='2' index_name='j'><W v='$index$$j$'/></REPEAT></REPEAT>",
     "S:W v=00|E:W|S:W v=01|E:W|S:W v=10|E:W|S:W v=11|E:W", true, -1, nullptr},
    {"local variable lasts one round",
     "<REPEAT count='2'><LOCAL_VARIABLE id='r' value='$index$'/><W v='$r$'/></REPEAT>", "S:W v=0|E:W|S:W v=1|E:W", true,
     -1, nullptr},
    {"a failing handler fails the parse", "<FAIL/><W/>", "S:FAIL|E:FAIL|S:W|E:W", false, -1, nullptr},
    {"script", "<SCRIPT src='a.js'/>", "", true, kMessageWarning, "SCRIPT: current engine does not supports scripts."},
    {"script without src", "<SCRIPT/>", "", false, kMessageError, "SCRIPT: missing mandatory src attribute."},
    {"missing include", "<INCLUDE file='nope.xml'/><W/>", "S:W|E:W", false, kMessageError,
     "nope.xml: file does not exist"},
    {"include without file", "<INCLUDE/>", "", false, kMessageError, ": file does not exist"},
    // Modes: each body takes everything up to the end of the element that opened it, then elements are handled.
    {"a nested template is recorded with the outer one",
     "<TEMPLATE id='T'><TEMPLATE id='U'><X/></TEMPLATE><W/></TEMPLATE><U/><Y/><T/><U/>", "S:Y|E:Y|S:W|E:W|S:X|E:X",
     true, kMessageInfo, "Skipping 'U'"},
    {"a template body keeps preprocessor elements until it is used",
     "<TEMPLATE id='T'><VARIABLE id='a' value='1'/><REPEAT count='2'><X/></REPEAT></TEMPLATE><W v='$a$'/><T/>"
     "<Y v='$a$'/>",
     "S:W v=$a$|E:W|S:X|E:X|S:X|E:X|S:Y v=1|E:Y", true, -1, nullptr},
    {"a repeat body keeps templates and definitions",
     "<REPEAT count='1'><TEMPLATE id='T'><X/></TEMPLATE><DEFINE><A base_type='W'/></DEFINE></REPEAT><T/><A/>",
     "S:X|E:X|S:W base_type=W|E:W", true, -1, nullptr},
    {"a preprocessor element inside DEFINE is refused, the definitions go on",
     "<DEFINE><REPEAT count='1'/><A base_type='W'/></DEFINE><A/>", "S:W base_type=W|E:W", false, kMessageError,
     "REPEAT: you cannot redefine reserved elements"},
    {"UNDEFINE inside UNDEFINE does not end it",
     "<DEFINE><A base_type='W'/></DEFINE><UNDEFINE><UNDEFINE/><A/></UNDEFINE><A/><X/>", "S:X|E:X", true, kMessageInfo,
     "Skipping 'A'"},
    {"a DEFINE left open by a template takes the children of its use",
     "<TEMPLATE id='T'><DEFINE><TEMPLATE_INNER_CONTENT/></DEFINE></TEMPLATE><T><A base_type='W'/></T><A/><X/>",
     "S:W base_type=W|E:W|S:X|E:X", true, -1, nullptr},
    {"a definition named like a template ends with its element",
     "<TEMPLATE id='T'><X/></TEMPLATE><DEFINE><T base_type='W'/></DEFINE><Y/><T/>", "S:Y|E:Y|S:W base_type=W|E:W", true,
     -1, nullptr},
    {"an undefinition named like a template ends with its element",
     "<TEMPLATE id='T'><X/></TEMPLATE><UNDEFINE><T/></UNDEFINE><Y/><T/>", "S:Y|E:Y|S:X|E:X", true, -1, nullptr},
};

// Joins the parser fixture with the table. The framework builds a new fixture object for each row,
// so rows do not share fixture members.
class DispatchTable : public SkinParserTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTable, DispatchesInOrder) {
  const DispatchCase& c = GetParam();
  std::string body = c.body;
  // The mark is stripped before parsing. It lets a row choose its own root element or nest a
  // second SKIN inside the first.
  const bool bare = body[0] == '!';
  body = bare ? body.substr(1) : "<SKIN>" + body + "</SKIN>";
  EXPECT_EQ(Parse(body), c.result) << c.what;
  // The separator before the row's trace is added only if that trace is not empty. An empty one
  // gives "S:SKIN|E:SKIN", without a doubled "|".
  std::string expected = bare ? c.trace : std::string("S:SKIN") + (*c.trace ? "|" : "") + c.trace + "|E:SKIN";
  EXPECT_EQ(Joined(), expected) << c.what;
  // Only a part of the message has to match, so rows may leave out line numbers and the rest of
  // the wording.
  if (c.message != nullptr) {
    EXPECT_TRUE(HasMessage(c.messageType, c.message)) << c.what;
  }
  if (c.messageType == -1) {
    EXPECT_EQ(mLog.GetMessageCount(kMessageWarning), 0) << c.what;
  }
  // This variable is set by the parser itself, as the "variables" row shows by expanding it, so it
  // is there to be looked up whatever the skin defines.
  EXPECT_EQ(mParser->GetVariable("_SYSTEM_TYPE_"), nullptr) << "no variable outlives the parse";
}

INSTANTIATE_TEST_SUITE_P(Skins, DispatchTable, ::testing::ValuesIn(kCases));

// The generation is a number that moves when a registered handler goes away, by replacement or
// removal. Adding a handler under a new name leaves it alone, as do a null name and the removal of
// an absent one.
TEST(SkinParserHandlers, GenerationChangesWhenAHandlerIsReplacedOrRemoved) {
  Orvel::AppEngine::CSkinParser parser(nullptr);
  // Handlers are passed as raw pointers, so these factories make a separate object for every
  // registration.
  auto start = [] { return new CLambdaStart([](const Orvel::Containers::IConstNamedAttributes&) { return true; }); };
  auto end = [] { return new CLambdaEnd([] { return true; }); };
  struct Case {
    const char* what;
    std::function<void()> step;
    bool changes;
  };
  // The steps run in order on one parser and build on each other: the first two register the long
  // name that later steps replace and then remove. DEFINE is not registered here, yet setting its
  // end handler counts as a replacement, because the parser starts out with one.
  const Case cases[] = {
      {"new start name", [&] { parser.AddStartElementHandler("A_VERY_LONG_ELEMENT_NAME", start()); }, false},
      {"new end name", [&] { parser.AddEndElementHandler("A_VERY_LONG_ELEMENT_NAME", end()); }, false},
      {"null name", [&] { parser.AddStartElementHandler(nullptr, start()); }, false},
      {"absent name removed", [&] { parser.RemoveStartElementHandler("B"); }, false},
      {"start replaced", [&] { parser.AddStartElementHandler("A_VERY_LONG_ELEMENT_NAME", start()); }, true},
      {"preprocessor end replaced", [&] { parser.AddEndElementHandler("DEFINE", end()); }, true},
      {"start removed", [&] { parser.RemoveStartElementHandler("A_VERY_LONG_ELEMENT_NAME"); }, true},
      {"end removed", [&] { parser.RemoveEndElementHandler("A_VERY_LONG_ELEMENT_NAME"); }, true},
      {"reset", [&] { parser.ResetElementHandlers(); }, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = parser.GetHandlerGeneration();
    c.step();
    // Only whether the number differs is checked, not by how much it moves.
    EXPECT_EQ(parser.GetHandlerGeneration() != before, c.changes) << c.what;
  }
}

TEST_F(SkinParserTest, IncludeOnceReadsAFileOncePerParse) {
  Write("inc.xml", "<W/>");
  EXPECT_TRUE(Parse("<SKIN><INCLUDE_ONCE file='inc.xml'/><INCLUDE_ONCE file='inc.xml'/></SKIN>"));
  EXPECT_EQ(Joined(), "S:SKIN|S:W|E:W|E:SKIN");
  // Two W elements are expected here. A plain INCLUDE does not count as the one read that
  // INCLUDE_ONCE allows, and the file read by the previous parse is forgotten.
  EXPECT_TRUE(Parse("<SKIN><INCLUDE file='inc.xml'/><INCLUDE_ONCE file='inc.xml'/></SKIN>"));
  EXPECT_EQ(Joined(), "S:SKIN|S:W|E:W|S:W|E:W|E:SKIN");
}

TEST_F(SkinParserTest, IncludedTemplatesServeTheIncludingFileAndPathsStayRootBased) {
  // The nested include names sub/more.xml although it stands in a file that is itself in sub.
  // Resolved against the including file, the path would be sub/sub/more.xml. The included root is
  // DEFS, so the rule that the root must be SKIN does not hold for included files.
  Write("sub/lib.xml", "<DEFS><TEMPLATE id='T'><W/></TEMPLATE><INCLUDE file='sub/more.xml'/></DEFS>");
  Write("sub/more.xml", "<X/>");
  EXPECT_TRUE(Parse("<SKIN><INCLUDE file='sub/lib.xml'/><T/></SKIN>"));
  // X comes first because the nested include is handled at once, while W waits in the template
  // until T is used. The DEFS root leaves no trace.
  EXPECT_EQ(Joined(), "S:SKIN|S:X|E:X|S:W|E:W|E:SKIN");
}

TEST_F(SkinParserTest, ReaderMessagesNameTheFileBelowTheRootFolder) {
  Write("sub/bad.xml", "<W></X>");
  EXPECT_FALSE(Parse("<SKIN>\n<INCLUDE file='sub/bad.xml'/></SKIN>"));
  const auto errors = Messages(kMessageError);
  ASSERT_FALSE(errors.empty());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(errors[0].rfind("Fatal error line 1: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(" (sub/bad.xml)"), std::string::npos) << errors[0];
  // Where on the line: the column comes with the parser's words.
  EXPECT_NE(errors[0].find(" at column "), std::string::npos) << errors[0];

  // Without clearing the log, the first error below would still be the one about sub/bad.xml.
  mLog.Clear();
  EXPECT_FALSE(Parse("<SKIN><W/>\n<"));
  EXPECT_NE(Messages(kMessageError).at(0).find(" (skin.xml)"), std::string::npos);
}

TEST_F(SkinParserTest, FatalErrorLeavesNothingForTheNextParse) {
  // Elements left open by a broken file (a waiting template instance, a local variable, a recording) are gone.
  mParser->AddStartElementHandler("COLLECT", new CLambdaStart([this](const auto&) {
                                    // No end handler stops this recording, so it is still open
                                    // when the input breaks off.
                                    mParser->StartRecording(nullptr);
                                    return true;
                                  }));
  // The input ends in the middle of the Y tag, with T, COLLECT and W still unclosed.
  EXPECT_FALSE(
      Parse("<SKIN><TEMPLATE id='T'><W/><TEMPLATE_INNER_CONTENT/><X/></TEMPLATE><T><COLLECT>"
            "<W><LOCAL_VARIABLE id='v' value='1'/><Y"));
  mLog.Clear();
  EXPECT_TRUE(Parse("<SKIN><T/><VARIABLE id='v' value='2'/><W v='$v$'/></SKIN>"));
  // T leaves no trace because the template from the broken parse is gone as well, and v has the
  // value 2 from this skin. A recording that was still active would have swallowed W.
  EXPECT_EQ(Joined(), "S:SKIN|S:W v=2|E:W|E:SKIN");
}

TEST_F(SkinParserTest, RecordingReplaysLaterIntoAnyHandler) {
  Orvel::AppEngine::IParsedTemplate* recorded = nullptr;
  // Handed to StartRecording by address and given back by StopRecording through its reference
  // argument. The check compares addresses, so it must be the same object and not a copy, and it
  // has to outlive the recording.
  Orvel::Containers::CNamedAttributes kept;
  mParser->AddStartElementHandler("COLLECT", new CLambdaStart([&](const auto&) {
                                    mParser->StartRecording(&kept);
                                    return true;
                                  }));
  mParser->AddEndElementHandler("COLLECT", new CLambdaEnd([&] {
                                  Orvel::Containers::CNamedAttributes* attributes = nullptr;
                                  recorded = mParser->StopRecording(attributes);
                                  EXPECT_EQ(attributes, &kept);
                                  return true;
                                }));
  EXPECT_TRUE(Parse("<SKIN><VARIABLE id='v' value='1'/><COLLECT><W a='$v$' b='$item$'><X/></W></COLLECT></SKIN>"));
  // The recorded W and X do not reach their handlers during the parse. COLLECT is missing too,
  // because its lambdas write nothing to the trace.
  EXPECT_EQ(Joined(), "S:SKIN|E:SKIN");
  ASSERT_NE(recorded, nullptr);
  // The caller owns the recorded template, which stays usable after the parse that produced it.
  std::unique_ptr<Orvel::AppEngine::IParsedTemplate> owned(recorded);
  // Collects the replayed events in its own string, apart from the fixture's trace. The "|"
  // follows each event here, so the expected text ends with one.
  struct Sink : Orvel::AppEngine::IParserElementHandler {
    std::string trace;
    bool StartElement(const char* name, Orvel::Containers::INamedAttributes& a) override {
      trace += "S:" + Describe(name, a) + "|";
      return true;
    }
    bool EndElement(const char* name) override {
      trace += "E:" + std::string(name) + "|";
      return true;
    }
  } sink;
  Orvel::Containers::CNamedAttributes item;
  item.SetValue("item", "7");
  EXPECT_EQ(owned->Instantiate(item, &sink), nullptr);
  // The variable v was resolved while the skin was parsed, so a is 1 although the variables are
  // gone by now. No variable named item existed then, so '$item$' stayed in the recording and is
  // filled with 7 from the attributes passed to Instantiate.
  EXPECT_EQ(sink.trace, "S:W a=1 b=7|S:X|E:X|E:W|");
}

TEST_F(SkinParserTest, EveryThreadKeepsItsLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string process = setlocale(LC_ALL, nullptr);
  locale_t mine = newlocale(LC_ALL_MASK, "C", nullptr);
  ASSERT_NE(mine, nullptr);
  // Sets the locale for this thread only and returns the one it had, which is put back at the end.
  const locale_t previous = uselocale(mine);
  locale_t seenElsewhere = nullptr;
  std::thread other([&] {
    // The short sleep makes it likely that the other thread looks while the parse is running,
    // though it does not guarantee it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seenElsewhere = uselocale(nullptr);
  });
  EXPECT_TRUE(Parse("<SKIN><VARIABLE id='a' formula='1/4'/><W v='$a$'/></SKIN>"));
  // The join must come before seenElsewhere is read, otherwise the two threads would race on it.
  other.join();
  EXPECT_EQ(Joined(), "S:SKIN|S:W v=0.25|E:W|E:SKIN");
  // The parse must leave this thread with the very locale object it had set. The other thread set
  // none of its own, so it has to see the global one, and the process-wide setting must be
  // unchanged too.
  EXPECT_EQ(uselocale(nullptr), mine);
  EXPECT_EQ(seenElsewhere, LC_GLOBAL_LOCALE);
  EXPECT_EQ(process, setlocale(LC_ALL, nullptr));
  // The thread has to leave the locale before it is freed, since freeing one that is in use is
  // undefined.
  uselocale(previous);
  freelocale(mine);
}

TEST_F(SkinParserTest, DoubleToTextWritesTwentyDigits) {
  // Twenty significant digits are written and trailing zeros dropped, so 0.1 shows its binary
  // rounding while 1.0 is just "1". Very large values switch to an exponent.
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.10000000000000000555"}, {1.0, "1"}, {-2.5, "-2.5"}, {1e300, "1.0000000000000000525e+300"}};
  for (const auto& [value, text] : cases) {
    Orvel::Core::CCharString out;
    Orvel::AppEngine::CSkinParser::DoubleToText(value, out);
    EXPECT_STREQ(out.GetText(), text);
  }
}

TEST_F(SkinParserTest, UnicodeNamesAndValuesArriveAsUtf8) {
  // One non-ASCII character is in a value and one in an attribute name. A hex escape takes in all
  // hex digits that follow it, so the characters after these, "s", "=" and the backslash, matter:
  // a letter from a to f there would change the byte.
  EXPECT_TRUE(Parse("<?xml version='1.0' encoding='UTF-8'?><SKIN><W unit='\xC2\xB5s' \xC3\xA9=\"1\"/></SKIN>"));
  EXPECT_EQ(Joined(), "S:SKIN|S:W unit=\xC2\xB5s \xC3\xA9=1|E:W|E:SKIN");
}

}  // namespace
}  // namespace OrvelTest

namespace OrvelTest {
namespace {

TEST_F(SkinParserTest, ImageVariantsAreFoundOnlyInsideTheSkinFolders) {
  Write("art/knob.png", "x");
  Write("art/knob_mask.png", "x");
  std::vector<std::string> found;
  mParser->AddStartElementHandler(
      "IMG", new CLambdaStart([&](const auto& attributes) {
        // The suffix goes between the name and the extension, so art/knob.png leads to
        // art/knob_mask.png.
        char* mask = mParser->FindSuffixedFilePathAttribute(attributes, {"image"}, {"_mask"});
        char* hover = mParser->FindFilePathAttribute(attributes, {"image", "_hover"});
        // A null result is recorded as "-". Only the file name is kept, so the expected values do
        // not depend on where the test folder lies.
        found.push_back(mask != nullptr ? std::filesystem::path(mask).filename().string() : "-");
        found.push_back(hover != nullptr ? std::filesystem::path(hover).filename().string() : "-");
        // The returned paths are arrays owned by the caller. Deleting a null one does nothing, so
        // no check is needed.
        delete[] mask;
        delete[] hover;
        return true;
      }));
  EXPECT_TRUE(Parse("<SKIN><IMG image='art/knob.png'/><IMG image='../art/knob.png'/></SKIN>"));
  // Every IMG adds two entries, mask first. No hover file was written, so the second lookup gives
  // the image itself, and the path that starts with ".." gives null for both.
  EXPECT_EQ(found, (std::vector<std::string>{"knob_mask.png", "knob.png", "-", "-"}));
}

}  // namespace
}  // namespace OrvelTest
