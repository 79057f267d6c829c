// Text and pointer presentation of skin elements: the inherited font and text colour, text layout of drawers,
// font files, cursors and the two tooltip elements.
#include <cmath>
#include <cstring>
#include <string>

#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinTextStyleBuilder.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "graphics/fonts/CFont.h"
#include "graphics/fonts/CSharedFont.h"
#include "graphics/fonts/DefaultFonts.h"
#include "graphics/text/CTextDrawer.h"
#include "gui/native/ResourceCursors.h"
#include "gui/panes/CTooltip.h"
#include "widgets/CGUISysParamTooltip.h"

namespace Orvel::AppEngine {

namespace SkinUITextStyle {

namespace Attr = Containers::NamedAttributesUtils;

// The font attributes PushTextStyle looks for; an element without any shares its parent's font.
constexpr const char* kFontAttributes[] = {"font_face",  "font_size",    "font_height",
                                           "font_width", "font_weight",  "text_decoration",
                                           "font_style", "font_quality", "font_escapement"};

// A size attribute: a decimal number at the start (a leading sign allowed), and whether "%" or "+" appear in it.
struct SizeText {
  // Signed as written; whether it is absolute, a percentage or an addition is decided by the two
  // flags below.
  long long value = 0;
  bool percent = false;
  bool plus = false;
};

// Digits beyond this change nothing once the result is clamped, and keep products inside 64 bits.
constexpr long long kMaxSizeNumber = 1000000000LL;

// Fails on null or when no digit follows the optional sign, and the callers then leave the font as
// it was. "12" is absolute, "+2" adds 2, "-2+" subtracts 2, and "-2" alone is the absolute number
// -2.
bool ReadSize(const char* text, SizeText& size) {
  if (text == nullptr) return false;
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  long long value = 0;
  // Multiplying only below kMaxSizeNumber keeps the loop itself from overflowing, however long the
  // text. Without leading zeros, ten digits are taken as they stand; an eleventh puts the value at
  // kMaxSizeNumber, where it stays.
  for (; *p >= '0' && *p <= '9'; ++p) value = value < kMaxSizeNumber ? value * 10 + (*p - '0') : kMaxSizeNumber;
  size.value = negative ? -value : value;
  // Both marks are searched in the whole text, not just after the number, so a leading "+" and a
  // trailing one mean the same.
  size.percent = std::strchr(text, '%') != nullptr;
  size.plus = std::strchr(text, '+') != nullptr;
  return true;
}

// Limits a side to the range from -kMaxFontSide to kMaxFontSide before narrowing it to int, so the
// cast cannot lose digits. Negative sides are kept, not raised to 0.
int ClampSide(long long side) {
  constexpr long long kMax = CSkinBuildContext::kMaxFontSide;
  return static_cast<int>(side < -kMax ? -kMax : (side > kMax ? kMax : side));
}

// "font_height" and "font_width": v, current x v / 100, or v + current.
void ApplySide(const char* text, int current, void (Graphics::IFontDescription::*set)(int),
               Graphics::IFontDescription& font) {
  SizeText size;
  if (!ReadSize(text, size)) return;
  long long side = size.value;
  // The percentage is tested first, so "+50%" halves the side and does not add 50. With a current
  // side of 15, "50%" gives 7, because integer division drops the fraction.
  if (size.percent) {
    side = static_cast<long long>(current) * size.value / 100;
  } else if (size.plus) {
    side = size.value + current;
  }
  (font.*set)(ClampSide(side));
}

// "font_size" sets the size as a whole, where ApplySide changes one side. A percentage scales
// width and height together and so keeps their proportion; a plain or added number sets the height
// and clears the width.
void ApplySize(const char* text, Graphics::IFontDescription& font) {
  SizeText size;
  if (!ReadSize(text, size)) return;
  if (size.percent) {
    font.SetWidth(ClampSide(static_cast<long long>(font.GetWidth()) * size.value / 100));
    font.SetHeight(ClampSide(static_cast<long long>(font.GetHeight()) * size.value / 100));
    return;
  }
  long long height = size.value;
  if (size.plus) {
    height += font.GetHeight();
    // An added number cannot turn the height negative: "-30+" on a height of 20 gives 0. An
    // absolute negative height skips this step and goes through to ClampSide.
    if (height <= 0) height = 0;
  }
  font.SetHeight(ClampSide(height));
  // A width inherited from the parent would no longer suit the new height, so it is reset to 0.
  // "font_width" can still give one, since it is applied afterwards.
  font.SetWidth(0);
}

// Red is the lowest byte of a packed colour: 0x112233 unpacks to red 0x33, green 0x22 and blue
// 0x11.
Graphics::CRGBColor ToRGB(std::uint32_t packed) {
  return Graphics::CRGBColor{static_cast<std::uint8_t>(packed & 0xff), static_cast<std::uint8_t>((packed >> 8) & 0xff),
                             static_cast<std::uint8_t>((packed >> 16) & 0xff)};
}

// "#RRGGBB" over a packed default.
std::uint32_t ReadColor(const Containers::IConstNamedAttributes& attributes, const char* name, std::uint32_t current) {
  // The default is split lowest byte first, the same red, green, blue order that ToRGB uses.
  const unsigned char bytes[3] = {static_cast<unsigned char>(current & 0xff),
                                  static_cast<unsigned char>((current >> 8) & 0xff),
                                  static_cast<unsigned char>((current >> 16) & 0xff)};
  return Attr::GetColor(attributes, name, bytes);
}

// The position in this table is the kind that GetSystemCursorKind returns and CreateSystemCursor
// receives, so entries must not be reordered. "normal" is 0, "hand" is 1 and "open_hand" is 13.
constexpr const char* kSystemCursorNames[] = {"normal", "hand",    "cross",  "wait",         "up",
                                              "size",   "size_h",  "size_v", "size_up_left", "size_up_right",
                                              "no",     "working", "Ibeam",  "open_hand"};

// An array and not a pointer, because ReadCursorAttribute takes the prefix length from sizeof.
constexpr const char kSystemPrefix[] = "system::";

}  // namespace SkinUITextStyle

// ---- fonts and the inherited style

void CSkinTextStyleBuilder::ApplyFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes) const {
  using namespace SkinUITextStyle;  // NOLINT(google-build-using-namespace): this file's helpers
  // Each attribute changes the font only when it is present, so whatever an element leaves out
  // keeps the value the font came with.
  if (const char* face = attributes.GetValue("font_face")) font.SetFaceName(face);
  ApplySize(attributes.GetValue("font_size"), font);
  // Runs after ApplySize and reads the height that step left: "font_size" of 20 with "font_height"
  // of "150%" gives 30. After an absolute "font_size" the width is 0, so a percentage in
  // "font_width" leaves it at 0.
  ApplySide(attributes.GetValue("font_height"), font.GetHeight(), &Graphics::IFontDescription::SetHeight, font);
  ApplySide(attributes.GetValue("font_width"), font.GetWidth(), &Graphics::IFontDescription::SetWidth, font);
  // Both states have a word of their own so that a child can undo what it inherits; any other word
  // changes nothing. Underline and italic below follow the same pattern.
  if (Attr::IsEqual(attributes, "font_weight", "bold")) {
    font.SetWeight(Graphics::IFontDescription::kWeightBold);
  } else if (Attr::IsEqual(attributes, "font_weight", "normal")) {
    font.SetWeight(Graphics::IFontDescription::kWeightNormal);
  }
  if (Attr::IsEqual(attributes, "text_decoration", "underline")) {
    font.SetUnderline(true);
  } else if (Attr::IsEqual(attributes, "text_decoration", "none")) {
    font.SetUnderline(false);
  }
  if (Attr::IsEqual(attributes, "font_style", "italic")) {
    font.SetItalic(true);
  } else if (Attr::IsEqual(attributes, "font_style", "normal")) {
    font.SetItalic(false);
  }
  if (const char* quality = attributes.GetValue("font_quality")) {
    static constexpr struct {
      const char* name;
      int quality;
    } kQualities[] = {{"cleartype", Graphics::IFontDescription::kQualityClearType},
                      {"anti_alias", Graphics::IFontDescription::kQualityAntiAlias},
                      {"no_anti_alias", Graphics::IFontDescription::kQualityNoAntiAlias},
                      {"default", Graphics::IFontDescription::kQualityDefault}};
    // A name that matches no row leaves the quality unchanged; "default" is a setting of its own
    // and not the same as leaving the attribute out.
    for (const auto& row : kQualities) {
      if (std::strcmp(quality, row.name) == 0) font.SetQuality(row.quality);
    }
  }
  if (attributes.GetValue("font_escapement") != nullptr) {
    const float degrees = Attr::GetFloat(attributes, "font_escapement", 0.0f);
    // An infinite or not-a-number angle becomes 0, which replaces an inherited angle instead of
    // keeping it.
    font.SetEscapement(std::isfinite(degrees) ? degrees : 0.0f);
  }
}

// Pushes exactly one font and one colour on each call, even for an element that names neither, so
// both stacks grow by the same amount for each element.
bool CSkinTextStyleBuilder::PushTextStyle(const Attributes& attributes) {
  bool hasFont = false;
  // Only presence counts here. A font attribute with an unreadable value still leads to a copy,
  // which then equals the parent's font in that respect.
  for (const char* name : SkinUITextStyle::kFontAttributes) hasFont = hasFont || attributes.GetValue(name) != nullptr;
  if (hasFont) {
    // Changes go into a copy, because the parent and its other children may hold the same
    // description.
    auto font = std::make_shared<Graphics::CFontDescription>(*mContext.GetCurrentFont());
    ApplyFontAttributes(*font, attributes);
    mContext.PushFont(std::move(font));
  } else {
    // Descriptions on the stack are never changed: the parent's is shared.
    mContext.PushFont(mContext.GetCurrentFont());
  }
  mContext.PushTextColor(SkinUITextStyle::ReadColor(attributes, "text_color", mContext.GetCurrentTextColor()));
  return true;
}

// Font and colour come from the top of the stack, so the element's PushTextStyle must have run;
// only the layout settings are read from the attributes here.
bool CSkinTextStyleBuilder::ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) const {
  namespace Attr = Containers::NamedAttributesUtils;
  const Graphics::CSharedFont font(Graphics::GetFontManager(), *mContext.GetCurrentFont());
  drawer.SetFont(font);
  drawer.SetTextColor(SkinUITextStyle::ToRGB(mContext.GetCurrentTextColor()));
  drawer.SetTransparent(true);
  // Without a known "fit_text" the drawer keeps the abbreviation mode it has, unlike the alignment
  // below, which is set in full each time.
  if (Attr::IsEqual(attributes, "fit_text", "truncate")) {
    drawer.SetAbbreviationMode(Graphics::CTextDrawer::kTruncate);
  } else if (Attr::IsEqual(attributes, "fit_text", "abbreviate")) {
    drawer.SetAbbreviationMode(Graphics::CTextDrawer::kAbbreviate);
  }
  Graphics::CTextFormat format;
  // One line is the default, and "word_break" is a separate flag that does not lift it: a wrapped
  // text needs "multiline" as well. Text is centred both ways unless the skin says otherwise.
  format.flags = Attr::IsEqual(attributes, "multiline", "true") ? 0 : Graphics::CTextFormat::kOneLine;
  if (Attr::IsEqual(attributes, "word_break", "true")) format.flags |= Graphics::CTextFormat::kWordBreak;
  format.hAlign = Graphics::CTextFormat::kHCenter;
  if (Attr::IsEqual(attributes, "text_h_align", "left")) {
    format.hAlign = Graphics::CTextFormat::kLeft;
  } else if (Attr::IsEqual(attributes, "text_h_align", "right")) {
    format.hAlign = Graphics::CTextFormat::kRight;
  }
  format.vAlign = Graphics::CTextFormat::kVCenter;
  if (Attr::IsEqual(attributes, "text_v_align", "top")) {
    format.vAlign = Graphics::CTextFormat::kTop;
  } else if (Attr::IsEqual(attributes, "text_v_align", "bottom")) {
    format.vAlign = Graphics::CTextFormat::kBottom;
  }
  drawer.SetTextAlignment(format);
  return true;
}

// Returns false for a missing attribute, a refused path or a failed load, but true for a font left
// out because of a limit.
bool CSkinTextStyleBuilder::LoadFont(const Attributes& attributes) {
  if (attributes.GetValue("file") == nullptr) {
    if (mLog != nullptr) mLog->AddMessage(Core::kMessageError, "Cannot load font. \"file\" attribute missing.");
    return false;
  }
  const std::unique_ptr<char[]> path(
      mParser != nullptr ? mParser->GetFilePathAttribute(attributes, "file", nullptr, nullptr) : nullptr);
  bool loaded = false;
  if (path != nullptr) {
    // One load per file and skin, counted by the process's font set among the loads of other skins, instances and
    // builds; only a load that happened is the skin's to undo.
    CSkinBuildContext::CFontFiles& files = mContext.GetFontFiles();
    const auto known = files.loaded.find(path.get());
    // A file named again gives the first result without another load. That includes a failure,
    // which is then logged again for each element that names the file.
    if (known != files.loaded.end()) {
      loaded = known->second;
    } else if (files.loaded.size() >= CSkinBudgets::kFontFiles ||
               !Graphics::HasRoomForFontFile(path.get(), files.processLimit)) {
      // Told once at the end; the skin opens in the faces it has.
      if (files.refused++ == 0) files.firstRefused = path.get();
      // Being over a limit is no error of this element, so the build goes on. The file is not
      // entered in loaded, so each later mention passes the checks again and may raise the refused
      // count once more.
      return true;
    } else {
      loaded = Graphics::LoadFontFile(path.get());
      // A failed load is recorded too: it is not tried again, and it takes one of the kFontFiles
      // places.
      files.loaded.emplace(path.get(), loaded);
      // Kept by the skin, not by the item that named it first: other items may use it after that one has gone.
      ISkinUI* holder = mContext.GetBudgets().fontHolder;
      if (loaded && holder != nullptr) holder->AddFontFile(path.get());
    }
  }
  if (!loaded && mLog != nullptr) {
    // A path the parser refused is named as the skin wrote it.
    const std::string text =
        std::string("Could not load font ") + (path != nullptr ? path.get() : attributes.GetValue("file"));
    mLog->AddMessage(Core::kMessageError, text.c_str());
  }
  return loaded;
}

// ---- cursors

int CSkinTextStyleBuilder::GetSystemCursorKind(const char* name) {
  // The search returns the table index of an exact match, so "ibeam" is unknown while "Ibeam"
  // gives 12.
  if (name == nullptr) return -1;
  int kind = 0;
  for (const char* known : SkinUITextStyle::kSystemCursorNames) {
    if (std::strcmp(name, known) == 0) return kind;
    ++kind;
  }
  return -1;
}

// Null covers both an absent attribute and one that could not be used; in neither case does the
// caller have to stop building the widget.
GUI::CCursor* CSkinTextStyleBuilder::ReadCursorAttribute(const Attributes& attributes) const {
  const char* value = attributes.GetValue("cursor");
  if (value == nullptr || *value == '\0') return nullptr;
  // System names are looked up without touching the file system.
  if (const char* system = std::strstr(value, SkinUITextStyle::kSystemPrefix)) {
    // sizeof counts the terminating zero, hence the 1 taken off: 9 - 1 skips the 8 characters of
    // the prefix. As strstr finds it anywhere, the name is what follows the prefix and not a fixed
    // offset into value.
    const char* name = system + sizeof(SkinUITextStyle::kSystemPrefix) - 1;
    const int kind = GetSystemCursorKind(name);
    if (kind >= 0) return GUI::CreateSystemCursor(kind);
    if (mLog != nullptr) {
      const std::string text = std::string("'") + name + "': unknown system cursor. Using default cursor instead.";
      mLog->AddMessage(Core::kMessageWarning, text.c_str());
    }
    return nullptr;
  }
  // A path outside the skin's folders was already reported by the parser.
  const std::unique_ptr<char[]> path(
      mParser != nullptr ? mParser->GetFilePathAttribute(attributes, "cursor", nullptr, nullptr) : nullptr);
  if (path == nullptr) return nullptr;
  CSkinBuildContext::CCursorFiles& files = mContext.GetCursorFiles();
  // The resolved path is the key, so different spellings that the parser resolves to the same path
  // share one decoded cursor.
  const std::string key = path.get();
  // Past the budget: told once at the end, and tried again by the next skin.
  const auto refuse = [&files, &key]() -> GUI::CCursor* {
    if (files.refused++ == 0) files.firstRefused = key;
    files.refusedFiles.insert(key);
    return nullptr;
  };
  auto known = files.cursors.find(key);
  if (known == files.cursors.end()) {
    // A file refused once stays refused for this build, even if a smaller one would still fit
    // later. The count covers unreadable files too, as they also have an entry in cursors.
    if (files.refusedFiles.contains(key) || files.cursors.size() >= CSkinBudgets::kCursorFiles) return refuse();
    std::uint64_t decoded = 0;
    // Subtracting unsigned numbers past zero would wrap to a huge allowance, so a used-up limit
    // gives 0. With a limit of 100 and 70 decoded, 30 are left.
    const std::uint64_t left = files.limit > files.decodedBytes ? files.limit - files.decodedBytes : 0;
    std::unique_ptr<GUI::CCursor> cursor(GUI::CreateCursorFromFile(path.get(), left, &decoded));
    if (cursor != nullptr) {
      files.decodedBytes += decoded;
    } else if (decoded > left) {
      // No cursor but a decoded size above what was left means the budget stopped it, so nothing
      // is cached. No cursor with a smaller size means a bad file, which goes on to be cached as
      // null.
      return refuse();
    }
    known = files.cursors.emplace(key, std::move(cursor)).first;
  }
  // A cached null saves reading the bad file again, while the warning is still given for each
  // element that uses it.
  if (known->second == nullptr) {
    if (mLog != nullptr) {
      const std::string text = "'" + key + "': could not load cursor. Using default cursor instead.";
      mLog->AddMessage(Core::kMessageWarning, text.c_str());
    }
    return nullptr;
  }
  // The cached cursor stays with the build context, and each widget gets a clone that it can own
  // and delete on its own.
  return static_cast<GUI::CCursor*>(known->second->Clone());
}

void CSkinTextStyleBuilder::ReportRefusedFonts() {
  const CSkinBuildContext::CFontFiles& files = mContext.GetFontFiles();
  // The count is tested first, so a build that refused nothing does not use up the one warning
  // that TakeBudgetWarning grants.
  if (files.refused == 0 || !mContext.TakeBudgetWarning(mContext.GetBudgets().fontsTold)) return;
  const std::string text = std::to_string(files.refused) + " font files left out: past the " +
                           std::to_string(CSkinBudgets::kFontFiles) + " a skin may load (or the " +
                           std::to_string(files.processLimit > 0 ? files.processLimit : Graphics::kMaxLoadedFontFiles) +
                           " of all open skins), the first '" + files.firstRefused + "'";
  mLog->AddMessage(Core::kMessageWarning, text.c_str());
}

void CSkinTextStyleBuilder::ReportRefusedCursors() {
  const CSkinBuildContext::CCursorFiles& files = mContext.GetCursorFiles();
  if (files.refused == 0 || !mContext.TakeBudgetWarning(mContext.GetBudgets().cursorsTold)) return;
  // Shifting by 20 turns bytes into whole MiB, rounding down: 67108864 is shown as 64.
  const std::string text = std::to_string(files.refused) + " cursors left at the default: past the " +
                           std::to_string(CSkinBudgets::kCursorFiles) + " cursor files or the " +
                           std::to_string(files.limit >> 20) +
                           " MiB of pictures a skin's cursors may take, the first '" + files.firstRefused + "'";
  mLog->AddMessage(Core::kMessageWarning, text.c_str());
}

// ---- tooltips

void CSkinTextStyleBuilder::ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes) {
  namespace Attr = Containers::NamedAttributesUtils;
  // The defaults are the tooltip's own colours, not the current text colour of the element stack.
  tooltip.SetBackgroundColor(SkinUITextStyle::ReadColor(attributes, "background_color", tooltip.GetBackgroundColor()));
  tooltip.SetTextColor(SkinUITextStyle::ReadColor(attributes, "text_color", tooltip.GetTextColor()));
  tooltip.SetDelay(Attr::GetInt(attributes, "delay_ms", -1));
  tooltip.SetShowTime(Attr::GetInt(attributes, "show_time_ms", -1));
  tooltip.SetShowOnClick(Attr::IsEqual(attributes, "show_on_click", "true"));
  // Tooltips do not inherit the element style: their own font attributes over one base font.
  if (mTooltipBaseFont == nullptr) mTooltipBaseFont = std::make_shared<Graphics::CFont>(Graphics::GetDefaultFont());
  // The font is a new object made from the base, so the changes below stay with this tooltip. A
  // "font_size" of "150%" thus means one and a half times the default font for each tooltip, not
  // for the one before it.
  Graphics::CSharedFont font(Graphics::GetFontManager(), *mTooltipBaseFont);
  ApplyFontAttributes(font, attributes);
  tooltip.SetFont(font);
}

bool CSkinTextStyleBuilder::StartParamTooltip(const Attributes& attributes) {
  namespace Attr = Containers::NamedAttributesUtils;
  if (mSkinUI == nullptr) return false;
  const bool balloon = Attr::IsEqual(attributes, "tip_style", "balloon");
  auto* tooltip =
      new DataModel::GUIWidgets::CGUISysParamTooltip(mSkinUI->GetSkinModel().GetParamNotFound(), balloon ? 1U : 0U);
  mContext.Attributes().BindParamViewer(tooltip->GetViewer(), attributes);
  mSkinUI->AddNativeWidget(tooltip);
  ApplyTooltipAttributes(*tooltip, attributes);
  // The result is held back until the open command is added, so a bad value format is reported
  // without losing the tooltip.
  const bool result = mModelFactory.ReadValueFormatAttributes(tooltip->GetViewer().GetConverter(), attributes);
  mContext.AddOpenWindowCommand(tooltip);
  return result;
}

bool CSkinTextStyleBuilder::StartTooltip(const Attributes& attributes) {
  namespace Attr = Containers::NamedAttributesUtils;
  if (mSkinUI == nullptr) return false;
  const bool balloon = Attr::IsEqual(attributes, "tip_style", "balloon");
  GUI::Widgets::CTooltipBase* tooltip = nullptr;
  // Presence alone decides: an empty "string_id" still makes a bound tooltip, whereas CreateText
  // would fall back to fixed text.
  if (attributes.GetValue("string_id") != nullptr) {
    // A bound string is always shown plain.
    auto* stringTooltip = new DataModel::GUIWidgets::CGUISysStringTooltip(mSkinUI->GetSkinModel().GetStringNotFound());
    mContext.Attributes().BindStringViewer(stringTooltip->GetViewer(), attributes, nullptr);
    tooltip = stringTooltip;
  } else {
    auto* textTooltip = new GUI::Widgets::CTooltip(balloon);
    const char* text = attributes.GetValue("text");
    textTooltip->SetText(text != nullptr ? text : "");
    tooltip = textTooltip;
  }
  mSkinUI->AddNativeWidget(tooltip);
  ApplyTooltipAttributes(*tooltip, attributes);
  mContext.AddOpenWindowCommand(tooltip);
  return true;
}

// ---- small readers

int CSkinTextStyleBuilder::ReadPenStyle(const Attributes& attributes, const char* name) {
  // A null name, a missing attribute and an unknown word all end as 0, the solid pen.
  const char* value = name != nullptr ? attributes.GetValue(name) : nullptr;
  if (value == nullptr) return 0;
  static constexpr const char* kStyles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
  for (int i = 0; i < 4; ++i) {
    // The table starts at the first broken style, so the index is moved up by one to leave 0 for
    // solid.
    if (std::strcmp(value, kStyles[i]) == 0) return i + 1;
  }
  return 0;
}

int CSkinTextStyleBuilder::ReadDrawStyle(const Attributes& attributes, const char* prefix) {
  // The prefix lets one element hold several draw styles: "edge_" would read "edge_draw_style". A
  // null prefix reads plain "draw_style".
  const std::string name = std::string(prefix != nullptr ? prefix : "") + "draw_style";
  const char* value = attributes.GetValue(name.c_str());
  if (value == nullptr) return 2;
  if (std::strcmp(value, "points") == 0) return 0;
  if (std::strcmp(value, "wireframe") == 0) return 1;
  return 2;
}

}  // namespace Orvel::AppEngine
