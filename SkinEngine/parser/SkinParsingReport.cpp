/*
 * Condenses the parser's message log into one text and title and hands them to an installed box
 * function. Errors decide the kind of report first, then warnings if they are to be shown, then
 * information. Each branch walks the log once in its own order, so messages of different types
 * stay interleaved as they were logged. The box function is a single atomic pointer shared by the
 * whole process.
 */
#include "SkinEngine/parser/SkinParsingReport.h"

#include <atomic>

#include "core/serialization/IntToString.h"

namespace Orvel::AppEngine {

using Orvel::Core::CCharString;

namespace {

std::atomic<SkinMessageBoxShower> gShower{nullptr};

// Appends one "\n- " line while fewer than the bound are shown; counts the rest.
struct CLines {
  CCharString& text;
  int shown = 0;
  int hidden = 0;
  void Add(const char* prefix, const char* line) {
    // With 53 matching messages, 50 are listed and hidden ends at 3, so Finish adds "... and 3
    // more" as a line beyond the bound.
    if (shown >= kMaxReportLines) {
      ++hidden;
      return;
    }
    ++shown;
    text.Append("\n- ");
    text.Append(prefix);
    text.Append(line);
  }
  void Finish() {
    if (hidden == 0) return;
    CCharString count;
    Orvel::Core::IntToString(hidden, count);
    text.Append("\n- ... and ");
    text.Append(count);
    text.Append(" more");
  }
};

}  // namespace

void SetSkinMessageBoxShower(SkinMessageBoxShower shower) {
  gShower.store(shower);
}

bool InstallDefaultSkinMessageBoxShower(SkinMessageBoxShower shower) {
  SkinMessageBoxShower none = nullptr;
  // Compares and stores in one atomic step, so of two racing installers only one succeeds.
  return gShower.compare_exchange_strong(none, shower);
}

ESkinReportKind BuildSkinParsingReport(Orvel::CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInfo,
                                       CCharString& text, CCharString& title) {
  using Orvel::Core::kMessageError;
  using Orvel::Core::kMessageInfo;
  using Orvel::Core::kMessageWarning;
  text.Clear();
  title.Clear();
  const int errors = log.GetMessageCount(kMessageError);
  const int warnings = log.GetMessageCount(kMessageWarning);
  // Holds a reference to text, so each branch must assign its heading before the first Add; a
  // later assignment would wipe the lines.
  CLines lines{text};
  if (errors > 0) {
    text = "There were errors while parsing the skin:";
    for (int i = 0; i < log.GetEntryCount(); ++i) {
      const auto& entry = log.GetEntry(i);
      if (entry.type == kMessageError) lines.Add("error: ", entry.text.GetText());
      if (entry.type == kMessageWarning && showWarnings) lines.Add("warning: ", entry.text.GetText());
      if (entry.type == kMessageInfo && showInfo) lines.Add("info: ", entry.text.GetText());
    }
    lines.Finish();
    title = "Skin Parsing Error";
    return ESkinReportKind::kError;
  }
  if (warnings > 0 && showWarnings) {
    text = "There were warnings while parsing the skin:";
    for (int i = 0; i < log.GetEntryCount(); ++i) {
      const auto& entry = log.GetEntry(i);
      if (entry.type == kMessageWarning) lines.Add("warning: ", entry.text.GetText());
      if (entry.type == kMessageInfo && showInfo) lines.Add("info: ", entry.text.GetText());
    }
    lines.Finish();
    title = "Skin Parsing Warning";
    return ESkinReportKind::kWarning;
  }
  // Added before the walk below, so the success line is itself listed when showInfo is set. Also
  // reached when there are warnings but showWarnings is false.
  log.AddMessage(kMessageInfo, "Skin parsing successful", 0);
  if (!showInfo) return ESkinReportKind::kNone;
  text = "Information logged during skin parsing:";
  for (int i = 0; i < log.GetEntryCount(); ++i) {
    const auto& entry = log.GetEntry(i);
    if (entry.type == kMessageInfo) lines.Add("", entry.text.GetText());
  }
  lines.Finish();
  title = "Skin Parsing Info";
  return ESkinReportKind::kInfo;
}

void ReportSkinParsingMessages(Orvel::CoreUtilities::CMemMessageLog& log, Orvel::GUI::IWidget* parent,
                               bool showWarnings, bool showInfo) {
  CCharString text;
  CCharString title;
  // Built even when no shower is installed, because building can also add the success entry to the
  // log.
  const ESkinReportKind kind = BuildSkinParsingReport(log, showWarnings, showInfo, text, title);
  const SkinMessageBoxShower shower = gShower.load();
  if (kind != ESkinReportKind::kNone && shower != nullptr) shower(kind, parent, text.GetText(), title.GetText());
}

}  // namespace Orvel::AppEngine
