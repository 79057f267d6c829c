// Knobs, pads and the joystick: controls dragged over a range of one to three parameters.
#include <string>

#include "SkinEngine/ui/CSkinUIElementsHandlerControlSupport.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "widgets/CGUIImageParamJoystick.h"
#include "widgets/CGUIImageParamKnob.h"
#include "widgets/CGUIParamMouseCoordinates.h"

namespace Orvel::AppEngine {

namespace SkinUIContinuousControls {

namespace Attr = Containers::NamedAttributesUtils;

// The text starts with the name of the element being parsed, followed for a pad by ", not
// connected to any parameter (x or y)". Without a parser the name is left out, and without a log
// nothing happens.
void WarnNotConnected(const CSkinParser* parser, Core::IMessageLog* log, const char* axes) {
  if (log == nullptr) return;
  const std::string text = std::string(parser != nullptr ? parser->GetCurrentElementName() : "") +
                           ", not connected to any parameter (" + axes + ")";
  log->AddMessage(Core::kMessageWarning, text.c_str());
}

// The size is never negative, so it can go straight to the graphics. The flags keep apart a size
// that was left out and one given as 0.
struct CPadSize {
  Core::C2DSize size;
  bool autoWidth;
  bool autoHeight;
};

// With width 200 and no height this gives 200 by 0, with only autoHeight set. An explicit -1
// counts as absent, while another negative such as -5 becomes 0 without the automatic flag.
CPadSize ReadPadSize(const Containers::IConstNamedAttributes& attributes) {
  const int width = Attr::GetInt(attributes, "width", -1);
  const int height = Attr::GetInt(attributes, "height", -1);
  return {Core::C2DSize(width < 0 ? 0 : width, height < 0 ? 0 : height), width == -1, height == -1};
}

// Tests presence only: an id attribute that is there but empty still counts.
bool Has(const Containers::IConstNamedAttributes& attributes, const char* name) {
  return attributes.GetValue(name) != nullptr;
}

}  // namespace SkinUIContinuousControls

// Builds the knob in order: parameter, control settings, images, size, then attachment. Failures
// are gathered in result rather than returned early, so a knob with a bad attribute is still
// attached and the caller gets false.
bool CSkinUIElementsHandler::CreateImageParamKnob(const Attributes& attributes) {
  namespace C = SkinUIControls;
  PushTextStyle(attributes);
  // The model's stand-by parameter is passed in first, so the control refers to a parameter before
  // BindParam runs.
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamKnob(mSkinUI->GetSkinModel().GetParamNotFound());
  BindParam(widget->GetParamControl(), attributes, nullptr);
  auto& graphics = widget->GetKnobGraphics();
  graphics.SetImagesCount(C::ReadImagesCount(attributes, mParser, mLog));
  bool result = ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  // -1 means not given and leaves the widget's own range untouched.
  const int pixelRange = C::Attr::GetInt(attributes, "pixel_range", -1);
  if (pixelRange != -1) widget->SetPixelRange(pixelRange);
  widget->GetMouseControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  widget->SetHorizontal(C::IsHorizontal(attributes, "orientation"));
  // The flag is the reverse of the one above: it is true when image_orientation is not horizontal.
  graphics.SetImageOrientation(!C::IsHorizontal(attributes, "image_orientation"));
  // The last number is the image state: 0 disabled, 1 normal, 2 focus, 3 hover, 4 pushed. The
  // results are not added to result, so a state image that fails to load does not make the knob
  // fail.
  LoadStateImage(graphics, attributes, {"image"}, 1);
  LoadStateImage(graphics, attributes, {"image", "_disabled"}, 0);
  LoadStateImage(graphics, attributes, {"image", "_hover"}, 3);
  LoadStateImage(graphics, attributes, {"image", "_focus"}, 2);
  LoadStateImage(graphics, attributes, {"image", "_pushed"}, 4);
  // Has to follow the image count, orientation and images, and come before GetSize below, which
  // supplies the size used for the layout.
  graphics.UpdateSize();
  // The call stands left of && so that it runs even when result is already false.
  result = PublishPushed(widget->GetPushableState(), attributes) && result;
  const Core::C2DSize size = graphics.GetSize();
  return AttachWidget(widget, attributes, true, size, false, false, true) && result;
}

// Builds a pad that drives up to two parameters. One axis may be left out, and its control then
// stays on the not-found parameter; the warning comes only when both are missing.
bool CSkinUIElementsHandler::CreateXYParamPad(const Attributes& attributes) {
  namespace P = SkinUIContinuousControls;
  PushTextStyle(attributes);
  auto& notFound = mSkinUI->GetSkinModel().GetParamNotFound();
  auto* widget = new DataModel::GUIWidgets::CGUIParamMouseCoordinates(notFound, notFound);
  const bool hasX = P::Has(attributes, "x_param_id");
  const bool hasY = P::Has(attributes, "y_param_id");
  if (hasX) BindParam(widget->GetXControl(), attributes, "x_");
  if (hasY) BindParam(widget->GetYControl(), attributes, "y_");
  if (!hasX && !hasY) P::WarnNotConnected(mParser, mLog, "x or y");
  bool result = ApplyControlAttributes(widget->GetXControl(), attributes, "x_");
  result = ApplyControlAttributes(widget->GetYControl(), attributes, "y_") && result;
  const P::CPadSize size = P::ReadPadSize(attributes);
  // The graphics and the layout get the same size; an automatic side starts at 0 here, and its
  // flag goes on to AttachWidget.
  widget->GetGraphics()->SetSize(size.size);
  return AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

// Works like the pad with a third axis and a thumb image. Axes without a parameter id are switched
// off, and errors are collected so that the widget is attached in any case.
bool CSkinUIElementsHandler::CreateXYZImageParamJoystick(const Attributes& attributes) {
  namespace C = SkinUIControls;
  namespace P = SkinUIContinuousControls;
  PushTextStyle(attributes);
  auto& notFound = mSkinUI->GetSkinModel().GetParamNotFound();
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamJoystick(notFound, notFound, notFound);
  DataModel::Controls::CParamControl* controls[] = {&widget->GetXControl(), &widget->GetYControl(),
                                                    &widget->GetZControl()};
  // Must stay in the order of controls above, since one index picks from both; index 2 has to be z
  // for the test in the loop.
  static constexpr const char* kPrefixes[] = {"x_", "y_", "z_"};
  bool result = true;
  bool any = false;
  for (int axis = 0; axis < 3; ++axis) {
    const std::string id = std::string(kPrefixes[axis]) + "param_id";
    if (P::Has(attributes, id.c_str())) {
      any = true;
      BindParam(*controls[axis], attributes, kPrefixes[axis]);
      result = mModelFactory.SetupEnableParam(*controls[axis], attributes, kPrefixes[axis]) && result;
    } else if (axis < 2) {
      // x and y are disabled on their own controls, but z through the widget. With only x_param_id
      // given, y is disabled here and z in the branch below.
      controls[axis]->SetEnabled(false);
    } else {
      widget->SetZEnabled(false);
    }
  }
  if (!any) P::WarnNotConnected(mParser, mLog, "x, y or z");
  widget->GetMouseControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  // Runs for all three axes, also those without a parameter, and a failure on one does not stop
  // the next.
  for (int axis = 0; axis < 3; ++axis)
    result = ApplyControlAttributes(*controls[axis], attributes, kPrefixes[axis]) && result;
  auto& graphics = widget->GetJoystickGraphics();
  LoadStateImage(graphics, attributes, {"thumb_image"}, 1);
  LoadStateImage(graphics, attributes, {"thumb_image", "_disabled"}, 0);
  LoadStateImage(graphics, attributes, {"thumb_image", "_hover"}, 3);
  LoadStateImage(graphics, attributes, {"thumb_image", "_focus"}, 2);
  LoadStateImage(graphics, attributes, {"thumb_image", "_pushed"}, 4);
  // The current margin is the default, so leaving out the attribute changes nothing.
  graphics.SetMarginX(C::Attr::GetInt(attributes, "h_margin", graphics.GetMarginX()));
  graphics.SetMarginY(C::Attr::GetInt(attributes, "v_margin", graphics.GetMarginY()));
  const P::CPadSize size = P::ReadPadSize(attributes);
  graphics.SetSize(size.size);
  result = PublishPushed(widget->GetPushableState(), attributes) && result;
  return AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight, true) && result;
}

}  // namespace Orvel::AppEngine
