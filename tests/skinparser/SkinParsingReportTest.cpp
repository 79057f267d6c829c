// The parsing report: which box, which title and which lines, for each mix of messages and switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinEngine/parser/SkinParsingReport.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::ESkinReportKind;

// The texts are copied into strings, so they can be compared after the report call has returned.
struct Shown {
  ESkinReportKind kind;
  std::string text;
  std::string title;
};
// Global because the shower is a plain function pointer and has no place for a context. It is
// emptied before each case.
std::vector<Shown> gShown;

// The scripted responder: answers every box at once and keeps what it was shown.
void Responder(ESkinReportKind kind, Orvel::GUI::IWidget*, const char* text, const char* title) {
  gShown.push_back({kind, text, title});
}

// One row of the table: the messages to log, the two switches, and the box expected from them.
// With kNone no box may appear, and the text is not compared.
struct ReportCase {
  const char* messages;  // one letter per message: E, W, I
  bool showWarnings;
  bool showInfo;
  ESkinReportKind kind;
  const char* text;
};

// Each logged text is its letter in lower case plus its position, so "EWI" logs e0, w1 and i2. The
// worst message that is switched on picks the box, and errors have no switch. In the row "W" with
// warnings off, the warning is neither shown nor counted, so the report is an information box with
// the success line.
const ReportCase kReportCases[] = {
    {"EW", false, false, ESkinReportKind::kError, "There were errors while parsing the skin:\n- error: e0"},
    {"EWI", true, true, ESkinReportKind::kError,
     "There were errors while parsing the skin:\n- error: e0\n- warning: w1\n- info: i2"},
    {"WI", true, false, ESkinReportKind::kWarning, "There were warnings while parsing the skin:\n- warning: w0"},
    {"WI", true, true, ESkinReportKind::kWarning,
     "There were warnings while parsing the skin:\n- warning: w0\n- info: i1"},
    {"W", false, true, ESkinReportKind::kInfo, "Information logged during skin parsing:\n- Skin parsing successful"},
    {"IW", false, true, ESkinReportKind::kInfo,
     "Information logged during skin parsing:\n- i0\n- Skin parsing successful"},
    {"I", true, false, ESkinReportKind::kNone, ""},
};

TEST(SkinParsingReport, BoxTitleAndLinesFollowTheMessagesAndSwitches) {
  Orvel::AppEngine::SetSkinMessageBoxShower(&Responder);
  for (const auto& c : kReportCases) {
    Orvel::CoreUtilities::CMemMessageLog log;
    const std::string letters = c.messages;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      // The log's types are 0 for errors, 1 for warnings and 2 for information.
      const int type = letters[i] == 'E' ? 0 : letters[i] == 'W' ? 1 : 2;
      const std::string text = std::string(1, static_cast<char>(std::tolower(letters[i]))) + std::to_string(i);
      log.AddMessage(type, text.c_str(), 0);
    }
    gShown.clear();
    Orvel::AppEngine::ReportSkinParsingMessages(log, nullptr, c.showWarnings, c.showInfo);
    if (c.kind == ESkinReportKind::kNone) {
      EXPECT_TRUE(gShown.empty()) << letters;
    } else {
      // ASSERT and not EXPECT, since the lines below read gShown[0].
      ASSERT_EQ(gShown.size(), 1u) << letters;
      EXPECT_EQ(gShown[0].kind, c.kind) << letters;
      EXPECT_EQ(gShown[0].text, c.text) << letters;
      const char* title = c.kind == ESkinReportKind::kError     ? "Skin Parsing Error"
                          : c.kind == ESkinReportKind::kWarning ? "Skin Parsing Warning"
                                                                : "Skin Parsing Info";
      EXPECT_EQ(gShown[0].title, title);
    }
    // Only a report with nothing to complain about adds the success line.
    const bool clean = c.kind == ESkinReportKind::kInfo || c.kind == ESkinReportKind::kNone;
    // "EWI" keeps its 3 entries, while "IW" with warnings off grows from 2 to 3. The last row
    // grows from 1 to 2 although no box is shown.
    EXPECT_EQ(log.GetEntryCount(), static_cast<int>(letters.size()) + (clean ? 1 : 0)) << letters;
  }
  // The shower stays set after a test ends, so it is put back to keep Responder out of later
  // tests.
  Orvel::AppEngine::SetSkinMessageBoxShower(nullptr);
}

TEST(SkinParsingReport, ShowsAtMostFiftyLines) {
  Orvel::CoreUtilities::CMemMessageLog log;
  for (int i = 0; i < 1000; ++i) log.AddMessage(0, "broken", 0);
  Orvel::Core::CCharString text;
  Orvel::Core::CCharString title;
  EXPECT_EQ(Orvel::AppEngine::BuildSkinParsingReport(log, true, true, text, title), ESkinReportKind::kError);
  const std::string shown = text.GetText();
  // The heading has no line break before it. Each of the 50 messages shown has one, and so does
  // the closing "more" line, which makes 51. The other 950 of the 1000 messages are only counted.
  EXPECT_EQ(static_cast<int>(std::count(shown.begin(), shown.end(), '\n')), Orvel::AppEngine::kMaxReportLines + 1);
  EXPECT_NE(shown.find("\n- ... and 950 more"), std::string::npos);
  EXPECT_EQ(log.GetEntryCount(), 1000);
}

}  // namespace
}  // namespace OrvelTest
