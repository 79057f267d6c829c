#pragma once
// The report shown after a skin load: one text built from the parser's message log, shown in one box.
#include "core/log/CMemMessageLog.h"
#include "core/string/CCharString.h"

namespace Orvel::GUI {
class IWidget;
}

namespace Orvel::AppEngine {

enum class ESkinReportKind { kNone, kError, kWarning, kInfo };

// The boxes themselves belong to the toolkit; it (or a test's scripted responder) installs the shower.
// The text is the box's informative text, the title its message text; the box is modal.
using SkinMessageBoxShower = void (*)(ESkinReportKind kind, Orvel::GUI::IWidget* parent, const char* text,
                                      const char* title);
void SetSkinMessageBoxShower(SkinMessageBoxShower shower);
// Installs the shower only where none is installed (a host's or a test's own stays); true when installed.
bool InstallDefaultSkinMessageBoxShower(SkinMessageBoxShower shower);

// Builds the report text and title; kNone when nothing is to be shown. A clean log gets the information
// "Skin parsing successful". At most kMaxReportLines message lines are listed, the log keeps all of them.
constexpr int kMaxReportLines = 50;
ESkinReportKind BuildSkinParsingReport(Orvel::CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInfo,
                                       Orvel::Core::CCharString& text, Orvel::Core::CCharString& title);

void ReportSkinParsingMessages(Orvel::CoreUtilities::CMemMessageLog& log, Orvel::GUI::IWidget* parent,
                               bool showWarnings, bool showInfo);

}  // namespace Orvel::AppEngine
