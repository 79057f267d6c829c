// Image buttons, switches, drop-down lists and meters bound to one parameter, and their invisible twins.
#include <algorithm>

#include "SkinEngine/properties/ControlProperties.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinControlBuilder.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/SkinControlSupport.h"
#include "widgets/CGUIImageParamButton.h"
#include "widgets/CGUIImageParamDropDownList.h"
#include "widgets/CGUIImageParamLinearMeter.h"
#include "widgets/CGUIImageParamMeter.h"
#include "widgets/CGUIImageParamToggleSwitch.h"
#include "widgets/CGUIInvisibleWidgets.h"

namespace Orvel::AppEngine {

namespace SkinUIControls {

// A template because the image button and the invisible button are unrelated types here.
// TLoopButtonOwnerAdapter presents either one as the ILoopButtonOwner that the publishing function
// expects.
template <class Button>
bool PublishLoop(ISkinModel& model, Button& button, const Containers::IConstNamedAttributes& attributes) {
  return PublishThrough<TLoopButtonOwnerAdapter<Button>>(
      model, button, attributes, [](Properties::CPropertyPublisher& publisher, Properties::ILoopButtonOwner& owner) {
        return Properties::PublishLoopProperty(publisher, owner);
      });
}

// Only the exact text "false" stops a stepping button from wrapping.
inline bool ReadLoop(const Containers::IConstNamedAttributes& attributes) {
  return !Attr::IsEqual(attributes, "loop", "false");
}

// The size of a widget without images. A side with its auto flag set holds 0 and is left for
// AttachWidget to settle.
struct CInvisibleSize {
  Core::C2DSize size;
  bool autoWidth;
  bool autoHeight;
};

// A negative side counts as 0; only an absent (or -1) side follows the layout.
inline CInvisibleSize ReadInvisibleSize(const Containers::IConstNamedAttributes& attributes) {
  // Width -5 with no height gives 0 by 0, but only the height is marked as automatic; the width
  // stays a fixed 0.
  const int width = Attr::GetInt(attributes, "width", -1);
  const int height = Attr::GetInt(attributes, "height", -1);
  return {Core::C2DSize(std::max(width, 0), std::max(height, 0)), width == -1, height == -1};
}

}  // namespace SkinUIControls

bool CSkinControlBuilder::CreateImageParamButton(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamButton(mSkinUI->GetSkinModel().GetParamNotFound());
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  auto& graphics = widget->GetKnobGraphics();
  graphics.SetImagesCount(C::ReadImagesCount(attributes, mParser, mLog));
  graphics.SetImageOrientation(!C::IsHorizontal(attributes, "image_orientation"));
  // Set before PublishLoop runs below, so the property is published from a button that already has
  // the skin's choice.
  widget->SetLoop(C::ReadLoop(attributes));
  widget->GetUserControl().SetResetModifierKey(C::ReadResetModifierKey(attributes));
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  mContext.Attributes().LoadPushableStateImages(graphics, attributes, "image");
  // Has to follow the image count, the orientation and the images, as the size attached below is
  // read from the graphics.
  graphics.UpdateSize();
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  // Like the other steps, this stands before && so that it runs after a failure too; the result
  // collects errors and does not stop the build.
  result = C::PublishLoop(mModelFactory.GetModel(), *widget, attributes) && result;
  const Core::C2DSize size = graphics.GetSize();
  return mContext.Attributes().AttachWidget(widget, attributes, true, size, false, false, true) && result;
}

bool CSkinControlBuilder::CreateImageParamToggleSwitch(const Attributes& attributes) {
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamToggleSwitch(mSkinUI->GetSkinModel().GetParamNotFound());
  // The control attributes go in before the binding here, while CreateImageParamButton binds
  // first. BindParam therefore meets a control that already carries the skin's settings.
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  result = mContext.Attributes().LoadPushableImages(widget->GetSwitchGraphics(), attributes) && result;
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  // The switch has no size attributes of its own read here; its size is that of its images, so
  // they must be loaded first.
  const Core::C2DSize size = widget->GetSwitchGraphics().GetSize();
  return mContext.Attributes().AttachWidget(widget, attributes, true, size, false, false, true) && result;
}

bool CSkinControlBuilder::CreateImageParamMenuButton(const Attributes& attributes) {
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamDropDownList(mSkinUI->GetSkinModel().GetParamNotFound());
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  // The format belongs to the text viewer inside the drop-down action. It is read before
  // BindParam, so the converter is set up by the time the list gets its parameter.
  result =
      mModelFactory.ReadValueFormatAttributes(widget->GetDropDownAction().GetTextViewer().GetConverter(), attributes) &&
      result;
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  result = mContext.Attributes().LoadPushableImages(widget->GetButtonGraphics(), attributes) && result;
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  const Core::C2DSize size = widget->GetButtonGraphics().GetSize();
  return mContext.Attributes().AttachWidget(widget, attributes, true, size, false, false, true) && result;
}

// A display only: it binds a parameter viewer instead of a control, and so has no reset key, loop
// or pushed state to set up. AttachWidget gets false where the controls pass true.
bool CSkinControlBuilder::CreateImageParamMeter(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamMeter(mSkinUI->GetSkinModel().GetParamNotFound());
  mContext.Attributes().BindParamViewer(widget->GetParamViewer(), attributes);
  auto& graphics = widget->GetMeterGraphics();
  graphics.SetImagesCount(C::ReadImagesCount(attributes, mParser, mLog));
  graphics.SetImageOrientation(!C::IsHorizontal(attributes, "image_orientation"));
  bool result = mContext.Attributes().ApplyMeterAttributes(widget->GetParamViewer(), attributes);
  // Two states are enough for something that cannot be pointed at or pressed: 1 is the normal look
  // and 0 the disabled one.
  mContext.Attributes().LoadStateImage(graphics, attributes, {"image"}, 1);
  mContext.Attributes().LoadStateImage(graphics, attributes, {"image", "_disabled"}, 0);
  graphics.UpdateSize();
  const Core::C2DSize size = graphics.GetSize();
  return mContext.Attributes().AttachWidget(widget, attributes, false, size, false, false, true) && result;
}

bool CSkinControlBuilder::CreateImageParamLinearMeter(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIImageParamLinearMeter(mSkinUI->GetSkinModel().GetParamNotFound());
  mContext.Attributes().BindParamViewer(widget->GetParamViewer(), attributes);
  auto& graphics = widget->GetMeterGraphics();
  auto& track = graphics.GetTrack();
  // The direction is set before any size is worked out, because the preferred size is later
  // computed from the graphics that contain this track.
  track.SetHorizontal(C::IsHorizontal(attributes, "orientation"));
  bool result = mContext.Attributes().ApplyMeterAttributes(widget->GetParamViewer(), attributes);
  track.SetMarginBefore(C::Attr::GetInt(attributes, "margin_before", 0));
  track.SetMarginAfter(C::Attr::GetInt(attributes, "margin_after", 0));
  // The first catalog holds the plain track and the second the selected part, so
  // image_selected_disabled fills state 0 of the second one.
  mContext.Attributes().LoadStateImage(track.GetFirstCatalog(), attributes, {"image"}, 1);
  mContext.Attributes().LoadStateImage(track.GetFirstCatalog(), attributes, {"image", "_disabled"}, 0);
  mContext.Attributes().LoadStateImage(track.GetSecondCatalog(), attributes, {"image", "_selected"}, 1);
  mContext.Attributes().LoadStateImage(track.GetSecondCatalog(), attributes, {"image", "_selected", "_disabled"}, 0);
  mContext.Attributes().LoadStateImage(graphics.GetThumb().GetCatalog(), attributes, {"thumb_image"}, 1);
  mContext.Attributes().LoadStateImage(graphics.GetThumb().GetCatalog(), attributes, {"thumb_image", "_disabled"}, 0);
  const Core::C2DSize empty = Graphics::GetMaxImageSize(track.GetFirstCatalog());
  const Core::C2DSize full = Graphics::GetMaxImageSize(track.GetSecondCatalog());
  // Width and height are compared separately, so the track has room for both pictures even when
  // one is wider and the other taller.
  track.SetSize(
      Core::C2DSize(std::max(empty.GetWidth(), full.GetWidth()), std::max(empty.GetHeight(), full.GetHeight())));
  graphics.GetThumb().SetSize(graphics.GetThumb().GetMaxImageSize());
  // Needs the track and thumb sizes set just above.
  const Core::C2DSize preferred = ComputeLinearMeterSize(graphics);
  graphics.SetSize(preferred);
  const int width = C::Attr::GetInt(attributes, "width", -1);
  const int height = C::Attr::GetInt(attributes, "height", -1);
  // The preferred size is already in place, so this step only matters when the skin gives at least
  // one side. With 150 by 16 preferred, height 30 alone gives 150 by 30, and height -4 gives 150
  // by 0.
  if (width != -1 || height != -1) {
    graphics.SetSize(Core::C2DSize(width != -1 ? std::max(width, 0) : preferred.GetWidth(),
                                   height != -1 ? std::max(height, 0) : preferred.GetHeight()));
  }
  // Read back from the graphics, so the widget is attached with the size they really hold.
  const Core::C2DSize size = graphics.GetSize();
  return mContext.Attributes().AttachWidget(widget, attributes, false, size, false, false, true) && result;
}

// The image button without its image steps. What remains is the same: bind, loop, control
// attributes, pushed state and published loop property. Only the source of the size differs, as
// there is no picture to take it from.
bool CSkinControlBuilder::CreateInvisibleParamButton(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIInvisibleParamButton(mSkinUI->GetSkinModel().GetParamNotFound());
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  widget->SetLoop(C::ReadLoop(attributes));
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  const C::CInvisibleSize size = C::ReadInvisibleSize(attributes);
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  result = C::PublishLoop(mModelFactory.GetModel(), *widget, attributes) && result;
  // The auto flags pass through unchanged, so a button with neither width nor height leaves both
  // sides to the layout.
  return mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight,
                                            true) &&
         result;
}

// Keeps the order of the image switch, with control attributes first and the binding second.
bool CSkinControlBuilder::CreateInvisibleParamToggleSwitch(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch(mSkinUI->GetSkinModel().GetParamNotFound());
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  const C::CInvisibleSize size = C::ReadInvisibleSize(attributes);
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  return mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight,
                                            true) &&
         result;
}

// Still reads the value format although the button itself draws nothing, because the format is for
// the drop-down action's text and not for the button.
bool CSkinControlBuilder::CreateInvisibleParamMenuButton(const Attributes& attributes) {
  namespace C = SkinUIControls;
  mContext.TextStyle().PushTextStyle(attributes);
  auto* widget = new DataModel::GUIWidgets::CGUIInvisibleParamDropDownList(mSkinUI->GetSkinModel().GetParamNotFound());
  bool result = mContext.Attributes().ApplyControlAttributes(widget->GetParamControl(), attributes, nullptr);
  result =
      mModelFactory.ReadValueFormatAttributes(widget->GetDropDownAction().GetTextViewer().GetConverter(), attributes) &&
      result;
  mContext.Attributes().BindParam(widget->GetParamControl(), attributes, nullptr);
  const C::CInvisibleSize size = C::ReadInvisibleSize(attributes);
  result = mContext.Attributes().PublishPushed(widget->GetPushableState(), attributes) && result;
  return mContext.Attributes().AttachWidget(widget, attributes, true, size.size, size.autoWidth, size.autoHeight,
                                            true) &&
         result;
}

// Forwards to the shared widget function. The qualified name matters: without it the call would
// find this member again and recurse.
Core::C2DSize CSkinControlBuilder::ComputeLinearMeterSize(
    const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics) {
  return DataModel::GUIWidgets::ComputeLinearMeterSize(graphics);
}

// Uses the same computation as the meter, so a slider and a meter with equal track and thumb
// settings get the same preferred size. CreateImageParamSlider in the continuous control builder
// relies on it for the sides the skin leaves out.
Core::C2DSize CSkinControlBuilder::ComputeLinearSliderSize(
    const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics) {
  return DataModel::GUIWidgets::ComputeLinearMeterSize(graphics);
}

}  // namespace Orvel::AppEngine
