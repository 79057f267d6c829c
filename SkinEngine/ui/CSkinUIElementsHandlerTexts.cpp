// Builders of the texts, the text field, the two native edit boxes and the attributes the edit boxes share.
#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"
#include "SkinEngine/ui/SkinElementSupport.h"
#include "graphics/fonts/CFont.h"
#include "graphics/text/CTextDrawer.h"
#include "gui/light/CTextLightWidget.h"
#include "widgets/CGUIStringViewer.h"
#include "widgets/CGUISysParamTextEditBox.h"
#include "widgets/CGUISysStringEditBox.h"

namespace Orvel::AppEngine {

namespace SkinTextElements {

using namespace SkinElements;

// The size shared by TEXT and TEXT_FIELD: a text without a given width is never wrapped, and a side not given
// is the text's.
bool SizeAndAttachText(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget, Graphics::CTextDrawer& drawer,
                       const Attributes& attributes, bool mouseDefault) {
  // The code below takes -1 as "not given", while 0 is a real size. The drawer must already hold
  // its text and style, since the missing sides are measured from it.
  const int width = ReadSide(handler, attributes, "width");
  const int height = ReadSide(handler, attributes, "height");
  if (width == -1) {
    // The format is edited in a local copy, so it has to be set back on the drawer; only the word
    // break bit is cleared and the other flags survive.
    Graphics::CTextFormat format = drawer.GetTextAlignment();
    format.flags &= static_cast<std::uint8_t>(~Graphics::CTextFormat::kWordBreak);
    drawer.SetTextAlignment(format);
  }
  drawer.SetFitToText(width == -1, height == -1);
  // Measured after the wrapping and fit settings, which must be final by now. With width 120 and
  // no height, the text is measured against 120, and a result of 90 by 30 gives a size of 120 by
  // 30. With neither side given, 0 is passed as the width and both measured sides are used.
  const Core::C2DSize measured = drawer.GetTextExtent(width == -1 ? 0 : width, nullptr);
  const Core::C2DSize size(width >= 0 ? width : measured.width, height >= 0 ? height : measured.height);
  return AttachLight(handler, widget, attributes, mouseDefault, size, false, false);
}

}  // namespace SkinTextElements

bool CSkinUIElementsHandler::CreateText(const Attributes& attributes) {
  using namespace SkinTextElements;
  PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  const char* stringId = attributes.GetValue("string_id");
  GUI::ILightWidget* widget = nullptr;
  Graphics::CTextDrawer* drawer = nullptr;
  // An empty string_id counts as absent, so the literal "value" is shown instead, or an empty text
  // when that is missing too.
  if (stringId != nullptr && *stringId != '\0') {
    auto* viewer = new DataModel::GUIWidgets::CGUIStringViewer(model.GetStringNotFound(), true);
    BindStringViewer(viewer->GetViewer(), attributes, nullptr);
    widget = viewer;
    drawer = &viewer->GetTextDrawer();
  } else {
    auto* text = new GUI::LightWidgets::CTextLightWidget(true);
    const char* value = attributes.GetValue("value");
    text->GetText().SetValue(value != nullptr ? value : "");
    widget = text;
    drawer = &text->GetTextDrawer();
  }
  const bool result = ApplyTextAttributes(*drawer, attributes);
  // The attach call stands left of && so that it runs even when an attribute was rejected;
  // swapping the operands would leave the new widget unattached in that case.
  return SizeAndAttachText(*this, widget, *drawer, attributes, false) && result;
}

bool CSkinUIElementsHandler::CreateTextField(const Attributes& attributes) {
  using namespace SkinTextElements;
  PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* field = new DataModel::GUIWidgets::CGUIStringEditableViewer(model.GetStringNotFound(), true);
  BindStringControl(field->GetControl(), attributes, nullptr);
  bool result = ApplyTextAttributes(field->GetTextDrawer(), attributes);
  result = SizeAndAttachText(*this, field, field->GetTextDrawer(), attributes, true) && result;
  // What is registered is the control inside the field, not the field, and this happens whether or
  // not the earlier steps succeeded.
  mSkinUI->AddEditSource(&field->GetControl());
  return result;
}

// The two native edit boxes share this as their last step before registering their control: it
// styles the box, settles its size and attaches it. The caller must have pushed the text style
// first, because the text colour and font are taken from the current one.
bool CSkinUIElementsHandler::ReadTextEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box,
                                                       const Attributes& attributes) {
  using namespace SkinTextElements;
  const auto pack = [](const Graphics::CRGBColor& c) { return Graphics::PackRGB(c.red, c.green, c.blue); };
  box.SetTextColor(Unpack(GetCurrentTextColor()));
  box.SetBackgroundColor(ReadColor(attributes, "background_color", pack(box.GetBackgroundColor())));
  // While typing: "background_edit_color", else "background_color", else the box's own.
  box.SetEditBackgroundColor(ReadColor(attributes, "background_color", pack(box.GetEditBackgroundColor())));
  // The fallback here is the colour the previous call just stored, so the two calls cannot be
  // swapped.
  box.SetEditBackgroundColor(ReadColor(attributes, "background_edit_color", pack(box.GetEditBackgroundColor())));
  box.SetBordered(!Is(attributes, "show_edges", "false"));
  box.SetFont(Graphics::CFont(*GetCurrentFont()));
  box.SetChangeOnType(Is(attributes, "change_on_type", "true"));
  // Unlike TEXT, a missing side is not measured from the content: it becomes 100 wide or 20 high.
  int width = ReadInt(attributes, "width", 100);
  int height = ReadInt(attributes, "height", 20);
  // Sides outside 0 to kMaxSide are pulled to the nearer limit with a warning and the box is still
  // built: a width of -5 becomes 0.
  if (width > kMaxSide || width < 0) {
    WarnAdjusted(*this, "width", width, width < 0 ? 0 : kMaxSide);
    width = width < 0 ? 0 : kMaxSide;
  }
  if (height > kMaxSide || height < 0) {
    WarnAdjusted(*this, "height", height, height < 0 ? 0 : kMaxSide);
    height = height < 0 ? 0 : kMaxSide;
  }
  return AttachNativeWidget(&box, attributes, Core::C2DSize(width, height), false, false, true);
}

bool CSkinUIElementsHandler::CreateTextEditBox(const Attributes& attributes) {
  using namespace SkinTextElements;
  PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* box = new DataModel::GUIWidgets::CGUISysStringEditBox(model.GetStringNotFound());
  BindStringControl(box->GetControl(), attributes, nullptr);
  const bool result = ReadTextEditBoxAttributes(*box, attributes);
  mSkinUI->AddEditSource(&box->GetControl());
  return result;
}

bool CSkinUIElementsHandler::CreateParamTextEditBox(const Attributes& attributes) {
  using namespace SkinTextElements;
  PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(model.GetParamNotFound());
  BindParam(box->GetControl(), attributes, nullptr);
  // Kept apart from the result below, so a failed value display is reported at the end but does
  // not stop the box from being attached and registered.
  const bool display = ApplyValueDisplay(*this, box->GetControl().GetConverter(), attributes);
  const bool result = ReadTextEditBoxAttributes(*box, attributes);
  mSkinUI->AddEditSource(&box->GetControl());
  return result && display;
}

}  // namespace Orvel::AppEngine
