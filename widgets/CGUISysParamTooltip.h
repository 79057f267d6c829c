#pragma once
// Tooltips of native widgets that show a parameter's formatted value or a string, read when the tip
// is about to show. GUI thread only.
#include "core/ownership/TRefHolder.h"
#include "datamodel/controls/CParamTextViewer.h"
#include "datamodel/controls/CStringViewer.h"
#include "gui/panes/CTooltipBase.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer, 0>, public GUI::Widgets::CTooltipBase {
 public:
  // The parameter is not owned; the second argument has no effect.
  explicit CGUISysParamTooltip(const Objects::IConstCaptureParam& param, unsigned unused = 0);
  ~CGUISysParamTooltip() override;

  // The viewer: its converter formats the tip.
  Controls::CParamTextViewer& GetViewer() { return GetHeld(); }
};

class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer, 0>, public GUI::Widgets::CTooltipBase {
 public:
  // The string is not owned; the second argument has no effect.
  explicit CGUISysStringTooltip(const Objects::IConstCaptureString& string, unsigned unused = 0);
  ~CGUISysStringTooltip() override;

  Controls::CStringViewer& GetViewer() { return GetHeld(); }
};

}  // namespace Orvel::DataModel::GUIWidgets
