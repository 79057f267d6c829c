#pragma once
// The tooltip of a text of its own: every SetText notifies the text's change, also with the same text.
#include "datamodel/objects/CCaptureString.h"
#include "gui/panes/CTooltipBase.h"

namespace Orvel::GUI::Widgets {

// Holds its text first, so the text exists before the tooltip part listens to it.
class CTooltipText {
 protected:
  DataModel::Objects::CCaptureText mHeldText;
};

class CTooltip : private CTooltipText, public CTooltipBase {
 public:
  explicit CTooltip(bool balloon = false) : CTooltipBase(mHeldText, balloon) {}
  void SetText(const char* utf8) { mHeldText.SetValue(utf8); }
  const DataModel::Objects::CCaptureText& GetText() const { return mHeldText; }
};

}  // namespace Orvel::GUI::Widgets
