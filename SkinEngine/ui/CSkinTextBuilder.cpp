// Builders of the texts, the text field, the images, the image frame, the two native edit boxes and the attributes
// the edit boxes share.
#include "SkinEngine/ui/CSkinTextBuilder.h"
#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/ui/CSkin3DBuilder.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/SkinElementSupport.h"
#include "graphics/fonts/CFont.h"
#include "graphics/images/IImage.h"
#include "graphics/text/CTextDrawer.h"
#include "gui/light/CLightWidgets.h"
#include "gui/light/CTextLightWidget.h"
#include "widgets/CGUIImageGroupBox.h"
#include "widgets/CGUIStringViewer.h"
#include "widgets/CGUISysParamTextEditBox.h"
#include "widgets/CGUISysStringEditBox.h"

namespace Orvel::AppEngine {

namespace SkinTextElements {

using namespace SkinElements;

// The size shared by TEXT and TEXT_FIELD: a text without a given width is never wrapped, and a side not given
// is the text's.
bool SizeAndAttachText(CSkinBuildContext& context, GUI::ILightWidget* widget, Graphics::CTextDrawer& drawer,
                       const Attributes& attributes, bool mouseDefault) {
  const int width = ReadSide(context, attributes, "width");
  const int height = ReadSide(context, attributes, "height");
  // Wrapping needs a width to break at, so with none given the word-break flag is taken out of the
  // format the drawer already holds. Callers therefore run ApplyTextAttributes first: run later,
  // it would set the whole format again and bring the flag back.
  if (width == -1) {
    Graphics::CTextFormat format = drawer.GetTextAlignment();
    format.flags &= static_cast<std::uint8_t>(~Graphics::CTextFormat::kWordBreak);
    drawer.SetTextAlignment(format);
  }
  drawer.SetFitToText(width == -1, height == -1);
  // Measuring comes after the format change, so an unwrapped text is not measured as a wrapped
  // one. A width of 200 without a height measures the text at 200 and gives 200 by the measured
  // height; without a width, 0 is passed and the measured width is taken.
  const Core::C2DSize measured = drawer.GetTextExtent(width == -1 ? 0 : width, nullptr);
  const Core::C2DSize size(width >= 0 ? width : measured.width, height >= 0 ? height : measured.height);
  return AttachLight(context, widget, attributes, mouseDefault, size, false, false);
}

}  // namespace SkinTextElements

bool CSkinTextBuilder::CreateText(const Attributes& attributes) {
  using namespace SkinTextElements;
  // Pushed first because ApplyTextAttributes takes the font and colour from the top of the style
  // stack.
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  const char* stringId = attributes.GetValue("string_id");
  GUI::ILightWidget* widget = nullptr;
  Graphics::CTextDrawer* drawer = nullptr;
  // An empty "string_id" counts as none, and the widget then shows "value" as fixed text. In both
  // branches widget and drawer belong to the same object, so the steps below need not know which
  // kind was made.
  if (stringId != nullptr && *stringId != '\0') {
    auto* viewer = new DataModel::GUIWidgets::CGUIStringViewer(model.GetStringNotFound(), true);
    mContext.Attributes().BindStringViewer(viewer->GetViewer(), attributes, nullptr);
    widget = viewer;
    drawer = &viewer->GetTextDrawer();
  } else {
    auto* text = new GUI::LightWidgets::CTextLightWidget(true);
    const char* value = attributes.GetValue("value");
    text->GetText().SetValue(value != nullptr ? value : "");
    widget = text;
    drawer = &text->GetTextDrawer();
  }
  // The outcome is kept and tested last: the other way round, && would skip the attachment when
  // the text attributes fail.
  const bool result = mContext.TextStyle().ApplyTextAttributes(*drawer, attributes);
  return SizeAndAttachText(mContext, widget, *drawer, attributes, false) && result;
}

bool CSkinTextBuilder::CreateTextField(const Attributes& attributes) {
  using namespace SkinTextElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* field = new DataModel::GUIWidgets::CGUIStringEditableViewer(model.GetStringNotFound(), true);
  mContext.Attributes().BindStringControl(field->GetControl(), attributes, nullptr);
  bool result = mContext.TextStyle().ApplyTextAttributes(field->GetTextDrawer(), attributes);
  // The attachment stands left of && so that it runs whatever the earlier result was. Unlike a
  // plain text, the field passes true as mouseDefault.
  result = SizeAndAttachText(mContext, field, field->GetTextDrawer(), attributes, true) && result;
  mSkinUI->AddEditSource(&field->GetControl());
  return result;
}

bool CSkinTextBuilder::CreateImage(const Attributes& attributes) {
  using namespace SkinTextElements;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new GUI::LightWidgets::CBitmapLightWidget;
  Graphics::CImageGraphics& drawer = widget->GetImageGraphics();
  std::unique_ptr<Graphics::ISharedImage> image;
  std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
  // image and mouseMask own what is loaded until the method returns. alpha tells which of the two
  // setters is used; without an image neither runs, and the widget is still attached.
  const bool alpha = mContext.Attributes().LoadStateImage(attributes, {"image"}, image, mouseMask);
  if (image != nullptr && alpha) drawer.SetAlphaImage(image.get(), mouseMask.get(), 255);
  if (image != nullptr && !alpha) drawer.SetImage(image.get(), mouseMask.get());
  const bool repeat = Is(attributes, "repeat", "true");
  if (repeat) drawer.SetDrawMode(Graphics::CImageGraphics::kTiled);
  // Set after the tiled mode, so "stretch" wins when a skin asks for both.
  if (Is(attributes, "stretch", "true")) drawer.SetDrawMode(Graphics::CImageGraphics::kStretched);
  // The drawer can take the image's size only once the image is set, and the sides the skin leaves
  // out come from that size. A 32 by 16 picture with a "width" of 64 comes out 64 by 16.
  drawer.FitToImage();
  const int width = ReadSide(mContext, attributes, "width");
  const int height = ReadSide(mContext, attributes, "height");
  const Core::C2DSize fitted = drawer.GetSize();
  const Core::C2DSize size(width >= 0 ? width : fitted.width, height >= 0 ? height : fitted.height);
  // A tiled image fills what the layout gives; a stretched or plain one keeps its size unless the skin gives one.
  return AttachLight(mContext, widget, attributes, false, size, repeat && width == -1, repeat && height == -1);
}

bool CSkinTextBuilder::CreateImageGroupBox(const Attributes& attributes) {
  using namespace SkinTextElements;
  // The index of a suffix is the drawer's part number, row by row from the top left, so 4 is the
  // centre. Reordering the table would put pictures in the wrong places.
  static constexpr const char* kParts[DataModel::GUIWidgets::CImageGroupBoxGraphics::kPartCount] = {
      "_top_left", "_top", "_top_right", "_left", "_center", "_right", "_bottom_left", "_bottom", "_bottom_right"};
  mContext.TextStyle().PushTextStyle(attributes);
  auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox;
  DataModel::GUIWidgets::CImageGroupBoxGraphics& drawer = box->GetDrawer();
  for (int part = 0; part < DataModel::GUIWidgets::CImageGroupBoxGraphics::kPartCount; ++part) {
    std::unique_ptr<Graphics::ISharedImage> image;
    std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
    const bool alpha = mContext.Attributes().LoadStateImage(attributes, {"image", kParts[part]}, image, mouseMask);
    if (image != nullptr && alpha) drawer.SetAlphaImage(part, image.get(), mouseMask.get(), 255);
    if (image != nullptr && !alpha) drawer.SetImage(part, image.get(), mouseMask.get());
  }
  // The edges and the centre stretch; the corners keep their pictures' size.
  if (Is(attributes, "stretch", "true")) drawer.SetDrawMode(Graphics::CImageGraphics::kStretched);
  const int width = ReadSide(mContext, attributes, "width");
  const int height = ReadSide(mContext, attributes, "height");
  // The pictures do not size the box: a side not given starts at 0 and is flagged for the layout
  // to fill. A "width" of 50 alone gives 50 by 0 with only the height filled.
  const Core::C2DSize size(width > 0 ? width : 0, height > 0 ? height : 0);
  const bool result = AttachLight(mContext, box, attributes, false, size, width == -1, height == -1);
  if (width != -1 && height != -1) box->SetSize(size);
  return result;
}

bool CSkinTextBuilder::ReadTextEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes) {
  using namespace SkinTextElements;
  const auto pack = [](const Graphics::CRGBColor& c) { return Graphics::PackRGB(c.red, c.green, c.blue); };
  box.SetTextColor(Unpack(mContext.GetCurrentTextColor()));
  box.SetBackgroundColor(ReadColor(attributes, "background_color", pack(box.GetBackgroundColor())));
  // While typing: "background_edit_color", else "background_color", else the box's own.
  box.SetEditBackgroundColor(ReadColor(attributes, "background_color", pack(box.GetEditBackgroundColor())));
  // The default is read back from the box after the line above has set it, which is what makes the
  // fallback chain. Swapped, "background_color" would override the more specific attribute.
  box.SetEditBackgroundColor(ReadColor(attributes, "background_edit_color", pack(box.GetEditBackgroundColor())));
  box.SetBordered(!Is(attributes, "show_edges", "false"));
  box.SetFont(Graphics::CFont(*mContext.GetCurrentFont()));
  box.SetChangeOnType(Is(attributes, "change_on_type", "true"));
  // An edit box is not measured from its text as the light texts are; a side not given is a fixed
  // 100 or 20.
  int width = ReadInt(attributes, "width", 100);
  int height = ReadInt(attributes, "height", 20);
  // Sides out of range are clamped, not refused: -5 becomes 0, and a value above kMaxSide becomes
  // kMaxSide. The warning comes before the assignment because it reports the value the skin gave.
  if (width > kMaxSide || width < 0) {
    WarnAdjusted(mContext, "width", width, width < 0 ? 0 : kMaxSide);
    width = width < 0 ? 0 : kMaxSide;
  }
  if (height > kMaxSide || height < 0) {
    WarnAdjusted(mContext, "height", height, height < 0 ? 0 : kMaxSide);
    height = height < 0 ? 0 : kMaxSide;
  }
  const bool common = mContext.Attributes().ApplyWidgetAttributes(box, attributes);
  return mContext.Views3D().AttachNativeWidget(&box, attributes, Core::C2DSize(width, height), false, false, true) &&
         common;
}

bool CSkinTextBuilder::CreateTextEditBox(const Attributes& attributes) {
  using namespace SkinTextElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* box = new DataModel::GUIWidgets::CGUISysStringEditBox(model.GetStringNotFound());
  mContext.Attributes().BindStringControl(box->GetControl(), attributes, nullptr);
  const bool result = ReadTextEditBoxAttributes(*box, attributes);
  mSkinUI->AddEditSource(&box->GetControl());
  return result;
}

bool CSkinTextBuilder::CreateParamTextEditBox(const Attributes& attributes) {
  using namespace SkinTextElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(model.GetParamNotFound());
  mContext.Attributes().BindParam(box->GetControl(), attributes, nullptr);
  // Kept apart so that a failed value format still leaves the box sized, attached and registered
  // as an edit source; only the return value tells of it.
  const bool display = ApplyValueDisplay(mContext, box->GetControl().GetConverter(), attributes);
  const bool result = ReadTextEditBoxAttributes(*box, attributes);
  mSkinUI->AddEditSource(&box->GetControl());
  return result && display;
}

}  // namespace Orvel::AppEngine
