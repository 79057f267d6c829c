// Knobs, pads and the joystick: controls dragged over a range of one to three parameters.
#include <algorithm>
#include <cstdint>
#include <string>

#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinContinuousControlBuilder.h"
#include "SkinEngine/ui/CSkinControlBuilder.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/SkinControlSupport.h"
#include "widgets/CGUIImageActionButton.h"
#include "widgets/CGUIImageParamJoystick.h"
#include "widgets/CGUIImageParamKnob.h"
#include "widgets/CGUIInvisibleWidgets.h"
#include "widgets/CGUIParamMouseCoordinates.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUIParamTextWidget.h"
#include "widgets/CGUIXYZoomSelector.h"
#include "widgets/CParamScratchPad.h"
#include "widgets/CSkinLinearParamSlider.h"

namespace Orvel::AppEngine {

namespace SkinUIContinuousControls {

namespace Attr = Containers::NamedAttributesUtils;

// Gives up quietly without a log. Without a parser the element name is empty and the text starts
// at the comma. For the pad with two axes the message ends in "not connected to any parameter (x
// or y)".
void WarnNotConnected(const CSkinParser* parser, Core::IMessageLog* log, const char* axes) {
  if (log == nullptr) return;
  const std::string text = std::string(parser != nullptr ? parser->GetCurrentElementName() : "") +
                           ", not connected to any parameter (" + axes + ")";
  log->AddMessage(Core::kMessageWarning, text.c_str());
}

// A pad's size as the skin gives it. A side whose auto flag is set holds 0 in size, and
// AttachWidget receives the flag next to it.
struct CPadSize {
  Core::C2DSize size;
  bool autoWidth;
  bool autoHeight;
};

// An absent side reads as -1, which gives 0 with the auto flag set. Any other negative number also
// gives 0 but leaves the flag clear. So width 120 with no height becomes 120 by 0 with only
// autoHeight set, while width -5 becomes a fixed 0.
CPadSize ReadPadSize(const Containers::IConstNamedAttributes& attributes) {
  const int width = Attr::GetInt(attributes, "width", -1);
  const int height = Attr::GetInt(attributes, "height", -1);
  return {Core::C2DSize(width < 0 ? 0 : width, height < 0 ? 0 : height), width == -1, height == -1};
}

// Tests presence only and does not look at the value, so an id that matches no parameter still
// counts as given and raises no "not connected" warning.
bool Has(const Containers::IConstNamedAttributes& attributes, const char* name) {
  return attributes.GetValue(name) != nullptr;
}

// A scratch pad's drag distances, for its published pixel ranges.
class CScratchPadOwnerAdapter final : public Properties::IScratchPadOwner {
 public:
  // Keeps a reference and owns nothing, so the pad has to outlive the adapter.
  explicit CScratchPadOwnerAdapter(DataModel::GUIWidgets::CParamScratchPad& pad) : mPad(pad) {}
  CScratchPadOwnerAdapter(const CScratchPadOwnerAdapter&) = delete;
  CScratchPadOwnerAdapter& operator=(const CScratchPadOwnerAdapter&) = delete;
  int GetXPixelRange() const override { return mPad.GetXPixelRange(); }
  void SetXPixelRange(int range) override { mPad.SetXPixelRange(range); }
  int GetYPixelRange() const override { return mPad.GetYPixelRange(); }
  void SetYPixelRange(int range) override { mPad.SetYPixelRange(range); }
  int GetZPixelRange() const override { return mPad.GetZPixelRange(); }
  void SetZPixelRange(int range) override { mPad.SetZPixelRange(range); }

 private:
  DataModel::GUIWidgets::CParamScratchPad& mPad;
};

// The lowest byte becomes the first component and the top byte is dropped: 0x030201 gives 1, 2, 3.
Graphics::CRGBColor Unpack(unsigned int color) {
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

// One line when the text sizes itself; the measured size where the skin gives none.
Core::C2DSize SizeText(Graphics::CTextDrawer& drawer, int width, int height) {
  // The word break flag has to go before the text is measured below, or the measured size could be
  // that of wrapped text. The other format flags are kept by masking out this single bit.
  if (width == -1) {
    Graphics::CTextFormat format = drawer.GetTextAlignment();
    format.flags = static_cast<std::uint8_t>(format.flags & ~Graphics::CTextFormat::kWordBreak);
    drawer.SetTextAlignment(format);
  }
  // A given width is passed on, so the height is measured for that width; 0 stands in when the
  // skin gives none. With width 80 and no height the result is 80 by the measured height, and the
  // drawer is told to fit its height only.
  const Core::C2DSize measured = drawer.GetTextExtent(width == -1 ? 0 : width, nullptr);
  drawer.SetFitToText(width == -1, height == -1);
  return {width != -1 ? std::max(width, 0) : measured.GetWidth(),
          height != -1 ? std::max(height, 0) : measured.GetHeight()};
}

}  // namespace SkinUIContinuousControls

// The widget starts on the model's "not found" parameter, so its control has a parameter before
// BindParam looks at the attributes. The methods below repeat this pattern. None of them returns
// between creating the widget and AttachWidget, the one place where the raw pointer is handed
// over; an early return there would leak it.
bool CSkinContinuousControlBuilder::CreateImageParamKnob(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamKnob(mSkinUI->GetSkinModel().GetParamNotFound());
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  auto& graphics = widget->GetKnobGraphics();
  // The image count, the orientation and the images are all in place before UpdateSize, because
  // the size read from the graphics at the end is the size the widget is attached with.
  graphics.SetImagesCount(C::ReadImagesCount(attributes, mParser, mLog));
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  const int pixelRange = C::Attr::GetInt(attributes, "pixel_range", -1);
  // -1 stands for "not given" and leaves the widget's own range alone, so a skin that writes -1
  // gets the same result as one that writes nothing.
  if (pixelRange != -1) widget->SetPixelRange(pixelRange);
  widget->GetMouseControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  widget->SetHorizontal(C::IsHorizontal(attributes, "orientation"));
  // The flag is the reverse of the horizontal test: it is true for an image strip that is not
  // horizontal.
  graphics.SetImageOrientation(!C::IsHorizontal(attributes, "image_orientation"));
  mContext.Attributes().LoadPushableStateImages(graphics, attributes, "image");
  graphics.UpdateSize();
  // The call stands to the left of && so that it runs even when an earlier step has failed. With
  // the operands swapped, one failed attribute would skip the steps after it, and at the end would
  // skip AttachWidget too. The result only reports the failure.
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  const Core::C2DSize size = graphics.GetSize();
  // The size is already final, so both auto flags are false, unlike the pads, which pass on the
  // flags from ReadPadSize.
  return mContext.Attributes().AttachWidget(widget, attributes, true, size, false, false, true) && result;
}

bool CSkinContinuousControlBuilder::CreateXYParamPad(const Attributes& attributes) {
  namespace P = SkinUIContinuousControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto& notFound = mSkinUI->GetSkinModel().GetParamNotFound();
  // Both axes start on the same "not found" parameter, and an axis without an id stays there.
  auto* widget = new DataModel::GUIWidgets::CGUIParamMouseCoordinates(notFound, notFound);
  const bool hasX = P::Has(attributes, "x_param_id");
  const bool hasY = P::Has(attributes, "y_param_id");
  // The prefix selects the axis's own attributes, so the x control is bound from x_param_id and
  // the y control from y_param_id.
  if (hasX) mContext.Attributes().BindParam(widget->GetXControl(), attributes, "x_");
  if (hasY) mContext.Attributes().BindParam(widget->GetYControl(), attributes, "y_");
  // One connected axis is enough for a pad that moves in a single direction. Only a pad with
  // neither is reported, and it is still built and attached.
  if (!hasX && !hasY) P::WarnNotConnected(mParser, mLog, "x or y");
  // Control attributes are applied to both axes, bound or not, so a bad attribute on an
  // unconnected axis can still turn the result false.
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetXControl(), attributes, "x_");
  result = mContext.Attributes().ApplyControlAttributes(widget->GetYControl(), attributes, "y_") && result;
  const P::CPadSize size = P::ReadPadSize(attributes);
  // A side left to the layout is 0 at this point; the auto flags passed to AttachWidget below mark
  // it as such.
  widget->GetGraphics()->SetSize(size.size);
  return mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight,
                                            true) &&
         result;
}

bool CSkinContinuousControlBuilder::CreateXYZImageParamJoystick(const Attributes& attributes) {
  namespace C = SkinUIControls;
  namespace P = SkinUIContinuousControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto& notFound = mSkinUI->GetSkinModel().GetParamNotFound();
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamJoystick(notFound, notFound, notFound);
  // This array and kPrefixes are read with the same index, so their order must match: index 0 is
  // x, 1 is y and 2 is z.
  DataModel::Controls::CParamControl* controls[] = {&widget->GetXControl(), &widget->GetYControl(),
                                                    &widget->GetZControl()};
  static constexpr const char* kPrefixes[] = {"x_", "y_", "z_"};
  bool result = true;
  bool any = false;
  for (int axis = 0; axis < 3; ++axis) {
    const std::string id = std::string(kPrefixes[axis]) + "param_id";
    // An axis counts as connected when its id attribute is present, for example z_param_id for
    // index 2. Only a connected axis gets its enable parameter set up.
    if (P::Has(attributes, id.c_str())) {
      any = true;
      mContext.Attributes().BindParam(*controls[axis], attributes, kPrefixes[axis]);
      result = mModelFactory.SetupEnableParam(*controls[axis], attributes, kPrefixes[axis]) && result;
    } else if (axis < 2) {
      // A missing x or y disables that axis's control directly, whereas a missing z is switched
      // off through the widget itself. A skin that names only x_param_id therefore gets a joystick
      // with y and z disabled.
      controls[axis]->SetEnabled(false);
    } else {
      widget->SetZEnabled(false);
    }
  }
  if (!any) P::WarnNotConnected(mParser, mLog, "x, y or z");
  widget->GetMouseControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  // Runs over all three axes, including those disabled above, after the binding loop has finished.
  for (int axis = 0; axis < 3; ++axis)
    result = mContext.Attributes().ApplyControlAttributes(*controls[axis], attributes, kPrefixes[axis]) && result;
  auto& graphics = widget->GetJoystickGraphics();
  mContext.Attributes().LoadPushableStateImages(graphics, attributes, "thumb_image");
  // The joystick's current margin serves as the default, so an absent h_margin or v_margin changes
  // nothing.
  graphics.SetMarginX(C::Attr::GetInt(attributes, "h_margin", graphics.GetMarginX()));
  graphics.SetMarginY(C::Attr::GetInt(attributes, "v_margin", graphics.GetMarginY()));
  const P::CPadSize size = P::ReadPadSize(attributes);
  // The size comes from the width and height attributes, not from the thumb images, so this method
  // has no UpdateSize step as the knob does.
  graphics.SetSize(size.size);
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  return mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight,
                                            true) &&
         result;
}

bool CSkinContinuousControlBuilder::CreateXYZParamScratchPad(const Attributes& attributes) {
  namespace C = SkinUIControls;
  namespace P = SkinUIContinuousControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto& notFound = mSkinUI->GetSkinModel().GetParamNotFound();
  auto* widget = new DataModel::GUIWidgets::CParamScratchPad(notFound, notFound, notFound);
  DataModel::Controls::CParamControl* controls[] = {&widget->GetXControl(), &widget->GetYControl(),
                                                    &widget->GetZControl()};
  static constexpr const char* kPrefixes[] = {"x_", "y_", "z_"};
  bool any = false;
  for (int axis = 0; axis < 3; ++axis) {
    // An axis without an id is only skipped. Unlike the joystick, the pad does not disable it
    // here, and it sets up no enable parameter for the axes it binds.
    if (!P::Has(attributes, (std::string(kPrefixes[axis]) + "param_id").c_str())) continue;
    any = true;
    mContext.Attributes().BindParam(*controls[axis], attributes, kPrefixes[axis]);
  }
  if (!any) P::WarnNotConnected(mParser, mLog, "x, y or z");
  widget->GetMouseControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  bool result = true;
  // A separate pass from the binding loop, because the skipped axes need their control attributes
  // as well.
  for (int axis = 0; axis < 3; ++axis)
    result = mContext.Attributes().ApplyControlAttributes(*controls[axis], attributes, kPrefixes[axis]) && result;
  // An axis the skin gives no range (or no number) keeps the pad's own.
  if (P::Has(attributes, "x_pixel_range"))
    widget->SetXPixelRange(C::Attr::GetInt(attributes, "x_pixel_range", widget->GetXPixelRange()));
  // The pad's current range is passed as the default, so a value that does not read as a number
  // writes back what was already there.
  if (P::Has(attributes, "y_pixel_range"))
    widget->SetYPixelRange(C::Attr::GetInt(attributes, "y_pixel_range", widget->GetYPixelRange()));
  if (P::Has(attributes, "z_pixel_range"))
    widget->SetZPixelRange(C::Attr::GetInt(attributes, "z_pixel_range", widget->GetZPixelRange()));
  const P::CPadSize size = P::ReadPadSize(attributes);
  widget->GetGraphics()->SetSize(size.size);
  result =
      mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight, true) &&
      result;
  // Published last, when the pad already holds the skin's ranges. The adapter gives the pad the
  // IScratchPadOwner interface that the publishing function works on, so the pad class itself need
  // not implement it.
  return C::PublishThrough<P::CScratchPadOwnerAdapter>(
             mModelFactory.GetModel(), *widget, attributes,
             [](Properties::CPropertyPublisher& publisher, Properties::IScratchPadOwner& owner) {
               return Properties::PublishScratchPadProperties(publisher, owner);
             }) &&
         result;
}

bool CSkinContinuousControlBuilder::CreateImageActionButton(const Attributes& attributes) {
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIImageActionButton(&mSkinUI->GetSkinModel().GetActionNotFound());
  // An action takes the place of a parameter here: the control starts on the "not found" action
  // and is bound through BindAction.
  mContext.Attributes().BindAction(widget->GetActionControl(), attributes);
  bool result = mContext.Attributes().LoadPushableImages(widget->GetButtonGraphics(), attributes);
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  // Execution on mouse down has to be asked for with the text "true"; an absent attribute leaves
  // it off.
  widget->GetUserControl().SetExecuteOnMouseDown(
      SkinUIControls::Attr::IsEqual(attributes, "execute_on_mouse_down", "true"));
  // Read after LoadPushableImages, since the button takes its size from its images.
  const Core::C2DSize size = widget->GetButtonGraphics().GetSize();
  result = mContext.Attributes().AttachWidget(widget, attributes, true, size, false, false, true) && result;
  // The two action button methods hand their action control to the skin UI as an edit source
  // themselves, after the widget has been attached.
  mSkinUI->AddEditSource(&widget->GetActionControl());
  return result;
}

// Follows CreateImageActionButton without the images. With no picture to measure, the size comes
// from the width and height attributes, and a side that is not given is left to the layout.
bool CSkinContinuousControlBuilder::CreateInvisibleActionButton(const Attributes& attributes) {
  namespace P = SkinUIContinuousControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIInvisibleActionButton(&mSkinUI->GetSkinModel().GetActionNotFound());
  mContext.Attributes().BindAction(widget->GetActionControl(), attributes);
  const P::CPadSize size = P::ReadPadSize(attributes);
  bool result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes);
  widget->GetUserControl().SetExecuteOnMouseDown(
      SkinUIControls::Attr::IsEqual(attributes, "execute_on_mouse_down", "true"));
  result =
      mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight, true) &&
      result;
  mSkinUI->AddEditSource(&widget->GetActionControl());
  return result;
}

bool CSkinContinuousControlBuilder::CreateImageParamSlider(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CSkinLinearParamSlider(mSkinUI->GetSkinModel().GetParamNotFound());
  auto& control = widget->GetParamControl();
  mContext.Attributes().BindParam(control, attributes, nullptr);
  // An absent positions_count reaches the control as -1 rather than being skipped, unlike
  // pixel_range further down.
  control.SetStepsCount(C::Attr::GetInt(attributes, "positions_count", -1));
  widget->SetHorizontal(C::IsHorizontal(attributes, "orientation"));
  widget->GetMouseControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  bool result = mContext.Attributes().ApplyControlAttributes(control, attributes, nullptr);
  auto& graphics = widget->GetSliderGraphics();
  auto& track = graphics.GetTrack();
  track.SetMarginBefore(C::Attr::GetInt(attributes, "margin_before", 0));
  track.SetMarginAfter(C::Attr::GetInt(attributes, "margin_after", 0));
  // Each coordinate defaults to -1 on its own, so a skin may give h_center and leave v_center out.
  graphics.SetTrackCenter(
      Core::C2DPoint(C::Attr::GetInt(attributes, "h_center", -1), C::Attr::GetInt(attributes, "v_center", -1)));
  graphics.SetThumbCenter(Core::C2DPoint(C::Attr::GetInt(attributes, "thumb_h_center", -1),
                                         C::Attr::GetInt(attributes, "thumb_v_center", -1)));
  // Pairs an attribute suffix with the image state it fills: no suffix is state 1, disabled 0,
  // hover 3 and focus 2. The three loops below share the table, so a row added here applies to the
  // track, its selected part and the thumb alike.
  static constexpr struct {
    const char* suffix;
    int state;
  } kStates[] = {{"", 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}};
  for (const auto& row : kStates)
    mContext.Attributes().LoadStateImage(track.GetFirstCatalog(), attributes, {"image", row.suffix}, row.state);
  // The name parts are given in order, so the hover row fills state 3 of the second catalog from
  // image_selected_hover.
  for (const auto& row : kStates)
    mContext.Attributes().LoadStateImage(track.GetSecondCatalog(), attributes, {"image", "_selected", row.suffix},
                                         row.state);
  for (const auto& row : kStates)
    mContext.Attributes().LoadStateImage(graphics.GetThumb().GetCatalog(), attributes, {"thumb_image", row.suffix},
                                         row.state);
  // A slider has no pushed look of its own.
  auto has = [&](int state) {
    // A state counts as present when either the plain track or the thumb has an image for it. The
    // selected track is not consulted.
    return track.GetFirstCatalog().GetElement(state) != nullptr ||
           graphics.GetThumb().GetCatalog().GetElement(state) != nullptr;
  };
  // The flags go in the order normal, hover, focus, pushed, which is not the order of the state
  // numbers. The last one is fixed to true so that the missing pushed look is not noted as empty.
  mContext.Attributes().NoteEmptyPointerStates(attributes, has(1), has(3), has(2), true);
  const Core::C2DSize empty = Graphics::GetMaxImageSize(track.GetFirstCatalog());
  const Core::C2DSize full = Graphics::GetMaxImageSize(track.GetSecondCatalog());
  // Takes the larger side of the two catalogs separately, so that both fit: images of 100 by 10
  // and 90 by 12 give a track of 100 by 12.
  track.SetSize(
      Core::C2DSize(std::max(empty.GetWidth(), full.GetWidth()), std::max(empty.GetHeight(), full.GetHeight())));
  // The track and the thumb need their sizes first, because the preferred size is computed from
  // the graphics that hold them.
  graphics.GetThumb().SetSize(graphics.GetThumb().GetMaxImageSize());
  const Core::C2DSize preferred = CSkinControlBuilder::ComputeLinearSliderSize(graphics);
  const int width = C::Attr::GetInt(attributes, "width", -1);
  const int height = C::Attr::GetInt(attributes, "height", -1);
  // A given side wins over the preferred one, and a negative value other than -1 becomes 0. With a
  // preferred size of 100 by 20, width 200 alone gives 200 by 20.
  graphics.SetSize(Core::C2DSize(width != -1 ? std::max(width, 0) : preferred.GetWidth(),
                                 height != -1 ? std::max(height, 0) : preferred.GetHeight()));
  const int pixelRange = C::Attr::GetInt(attributes, "pixel_range", -1);
  if (pixelRange != -1) widget->SetPixelRange(pixelRange);
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  const Core::C2DSize size = graphics.GetSize();
  return mContext.Attributes().AttachWidget(widget, attributes, true, size, false, false, true) && result;
}

bool CSkinContinuousControlBuilder::CreateXYZoomSelectPad(const Attributes& attributes) {
  namespace C = SkinUIControls;
  namespace P = SkinUIContinuousControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto& notFound = mSkinUI->GetSkinModel().GetParamNotFound();
  // All six controls share the "not found" parameter until they are bound.
  auto* widget =
      new DataModel::GUIWidgets::CGUIXYZoomSelector(notFound, notFound, notFound, notFound, notFound, notFound);
  // Paired with kPrefixes by index, so x_zoom_param_id binds the control at index 2. A change to
  // the order here has to be made there too.
  DataModel::Controls::CParamControl* controls[] = {&widget->GetXControl(),       &widget->GetYControl(),
                                                    &widget->GetXZoomControl(),   &widget->GetYZoomControl(),
                                                    &widget->GetXOffsetControl(), &widget->GetYOffsetControl()};
  static constexpr const char* kPrefixes[] = {"x_", "y_", "x_zoom_", "y_zoom_", "x_offset_", "y_offset_"};
  for (int i = 0; i < 6; ++i) {
    // An id that is absent leaves its control as it was created. This pad gives no warning, even
    // when none of the six ids is present.
    if (P::Has(attributes, (std::string(kPrefixes[i]) + "param_id").c_str()))
      mContext.Attributes().BindParam(*controls[i], attributes, kPrefixes[i]);
  }
  // Passed as the default colour, so the selection rectangle is white when the skin names no
  // color. GetColor returns a packed value, which Unpack splits again.
  static constexpr unsigned char kWhite[] = {255, 255, 255};
  const unsigned int color = C::Attr::GetColor(attributes, "color", kWhite);
  widget->GetSelectorGraphics().GetRectangleGraphics().SetColor(P::Unpack(color));
  widget->GetMouseControl().SetResetModifier(C::ReadResetModifierKey(attributes));
  bool result = true;
  for (int i = 0; i < 6; ++i)
    result = mContext.Attributes().ApplyControlAttributes(*controls[i], attributes, kPrefixes[i]) && result;
  const P::CPadSize size = P::ReadPadSize(attributes);
  widget->GetGraphics()->SetSize(size.size);
  return mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight,
                                            true) &&
         result;
}

// Shows a value without letting the user change it: there is a text viewer to bind but no
// parameter control. AttachWidget accordingly gets false where the controls pass true.
bool CSkinContinuousControlBuilder::CreateParamText(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIParamTextWidget(mSkinUI->GetSkinModel().GetParamNotFound());
  mContext.Attributes().BindParamViewer(widget->GetTextViewer(), attributes);
  auto& drawer = widget->GetTextDrawer();
  bool result = mContext.TextStyle().ApplyTextAttributes(drawer, attributes);
  result = mModelFactory.ReadValueFormatAttributes(widget->GetTextViewer().GetConverter(), attributes) && result;
  // The viewer has to refresh after the text style and the value format are set and before
  // SizeText measures, otherwise the size would not be that of the formatted text.
  widget->GetTextViewer().Update();
  const int width = C::Attr::GetInt(attributes, "width", -1);
  const Core::C2DSize size =
      SkinUIContinuousControls::SizeText(drawer, width, C::Attr::GetInt(attributes, "height", -1));
  // The last argument is true only when the skin gives a width, while the controls with a settled
  // size pass true outright.
  return mContext.Attributes().AttachWidget(widget, attributes, false, size, false, false, width != -1) && result;
}

bool CSkinContinuousControlBuilder::CreateParamTextControl(const Attributes& attributes) {
  namespace C = SkinUIControls;
  namespace P = SkinUIContinuousControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIParamTextControl(mSkinUI->GetSkinModel().GetParamNotFound(), false);
  // The widget needs two bindings from the same attributes: the parameter control for changing the
  // value and the text viewer for showing it.
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  mContext.Attributes().BindParamViewer(widget->GetTextViewer(), attributes);
  auto& drawer = widget->GetTextDrawer();
  bool result = mContext.TextStyle().ApplyTextAttributes(drawer, attributes);
  result = mModelFactory.ReadValueFormatAttributes(widget->GetTextViewer().GetConverter(), attributes) && result;
  widget->GetTextViewer().Update();
  widget->GetMouseControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  const int width = C::Attr::GetInt(attributes, "width", -1);
  const Core::C2DSize size = P::SizeText(drawer, width, C::Attr::GetInt(attributes, "height", -1));
  // Read after PushTextStyle and ApplyTextAttributes, so it reflects this element's own text
  // style.
  const unsigned int current = mContext.GetCurrentTextColor();
  // GetColor takes its default as three separate bytes, so the packed colour is split here, lowest
  // byte first as in Unpack.
  const unsigned char currentRGB[] = {static_cast<unsigned char>(current & 0xFF),
                                      static_cast<unsigned char>((current >> 8) & 0xFF),
                                      static_cast<unsigned char>((current >> 16) & 0xFF)};
  auto& graphics = widget->GetTextGraphics();
  // State 1 is the normal look and takes the current colour directly, so it needs no row in the
  // table below.
  graphics.SetStateTextColor(1, P::Unpack(current));
  static constexpr struct {
    const char* name;
    int state;
  } kColors[] = {
      {"text_color_disabled", 0}, {"text_color_hover", 3}, {"text_color_focus", 2}, {"text_color_pushed", 4}};
  // A state without an attribute of its own falls back to the current text colour. If only
  // text_color_hover is given, hover changes the colour while disabled, focus and pushed look like
  // the normal state.
  for (const auto& row : kColors)
    graphics.SetStateTextColor(row.state, P::Unpack(C::Attr::GetColor(attributes, row.name, currentRGB)));
  const int pixelRange = C::Attr::GetInt(attributes, "pixel_range", -1);
  if (pixelRange != -1) widget->SetPixelRange(pixelRange);
  widget->SetHorizontal(C::IsHorizontal(attributes, "orientation"));
  result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr) && result;
  return mContext.Attributes().AttachWidget(widget, attributes, true, size, false, false, width != -1) && result;
}

}  // namespace Orvel::AppEngine
