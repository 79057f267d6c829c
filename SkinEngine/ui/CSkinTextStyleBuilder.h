#pragma once
// Text styles, fonts, cursors, tooltips and pen and draw styles.
#include <memory>

#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinTextStyleBuilder final : public CSkinElementBuilder, public ISkinTextStyle {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  // The element's font (the current one changed by its font attributes) and "text_color".
  bool PushTextStyle(const Attributes& attributes) override;
  bool LoadFont(const Attributes& attributes);
  bool StartTooltip(const Attributes& attributes);
  void ApplyFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes) const;
  // The current font and colour, transparent, "fit_text", line and alignment attributes.
  bool ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) const override;
  // A new cursor owned by the caller, or null (the widget keeps its cursor): "system::" and a name of
  // GetSystemCursorKind, else a cursor file of the skin.
  GUI::CCursor* ReadCursorAttribute(const Attributes& attributes) const override;
  // The kind of a system cursor name (exact, case included), -1 for an unknown one.
  static int GetSystemCursorKind(const char* name);
  // One warning naming the first cursor file the skin's cursor budget turned down, when there was one.
  void ReportRefusedCursors();
  // One warning naming the first font file past the skin's count, when there was one.
  void ReportRefusedFonts();
  void ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes);
  bool StartParamTooltip(const Attributes& attributes);
  // 0 solid, 1 "dash", 2 "dot", 3 "dash_dot", 4 "dash_dot_dot".
  static int ReadPenStyle(const Attributes& attributes, const char* name);
  // prefix + "draw_style": 0 "points", 1 "wireframe", else 2 (filled).
  static int ReadDrawStyle(const Attributes& attributes, const char* prefix);

 private:
  // The base of every tooltip's font, made with the first tooltip.
  std::shared_ptr<Graphics::CFont> mTooltipBaseFont;
};

}  // namespace Orvel::AppEngine
