// Builders of the curve and surface graphs, the grids, the curve scales, the ruler and the colour scale.
#include "SkinEngine/ui/CSkinGraphBuilder.h"
#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/properties/DrawerOwnerAdapters.h"
#include "SkinEngine/properties/DrawerProperties.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/CSkinTextStyleBuilder.h"
#include "SkinEngine/ui/SkinElementSupport.h"
#include "graphics/fonts/CFont.h"
#include "widgets/graphs/CGUICurveOverTimeColorMap.h"
#include "widgets/graphs/CGUISurfaceColorMap.h"
#include "widgets/graphs/CXYCurvesViewer.h"
#include "widgets/graphs/GraphWidgets.h"

namespace Orvel::AppEngine {

namespace SkinGraphElements {

using namespace SkinElements;
using namespace DataModel::GUIWidgets;
using Properties::DrawerOwners;
using Properties::TAntiAliasOwnerAdapter;
using Properties::TExtraPixelsOwnerAdapter;
using Properties::TPausableDrawerOwnerAdapter;
using Properties::TXYCurvesOwnerAdapter;

// The widgets keep what their publications call through for as long as their drawers live.
class CCurveGraph final : public CGUICurveViewer {
 public:
  using CGUICurveViewer::CGUICurveViewer;
  // Both adapters are built on GetDrawer(), so they rely on the base viewer being constructed
  // before them and destroyed after them, which C++ guarantees for a base and its derived members.
  TExtraPixelsOwnerAdapter<CCurveGraphics> extraPixels{GetDrawer()};
  TAntiAliasOwnerAdapter<CCurveGraphics> antiAlias{GetDrawer()};
};

// Draws one curve against another. It carries a third adapter for the XY properties, and
// CreateXYCurvesGraph hands all three to Publish by address or reference, so they must be members
// and not locals.
class CXYCurvesGraph final : public CXYCurvesViewer {
 public:
  using CXYCurvesViewer::CXYCurvesViewer;
  TExtraPixelsOwnerAdapter<CXYCurvesGraphics> extraPixels{GetDrawer()};
  TAntiAliasOwnerAdapter<CXYCurvesGraphics> antiAlias{GetDrawer()};
  TXYCurvesOwnerAdapter<CXYCurvesGraphics> xyCurves{GetDrawer()};
};

// The history map publishes its extra pixels and its pause state. Anti-aliasing is set once from
// the attributes and has no adapter here, so it is not among the owners given to Publish.
class CHistoryMap final : public CGUICurveOverTimeColorMap {
 public:
  using CGUICurveOverTimeColorMap::CGUICurveOverTimeColorMap;
  TExtraPixelsOwnerAdapter<CGUICurveOverTimeColorMapDrawer> extraPixels{GetDrawer()};
  TPausableDrawerOwnerAdapter<CGUICurveOverTimeColorMapDrawer> pausable{GetDrawer()};
};

class CSurfaceMap final : public CGUISurfaceColorMap {
 public:
  using CGUISurfaceColorMap::CGUISurfaceColorMap;
  TExtraPixelsOwnerAdapter<CGUISurfaceColorMapDrawer> extraPixels{GetDrawer()};
};

class CCurveGrid final : public CGUICurveGridViewer {
 public:
  using CGUICurveGridViewer::CGUICurveGridViewer;
  TExtraPixelsOwnerAdapter<CGridGraphics> extraPixels{GetDrawer()};
};

class CParamGrid final : public CGUIGrid {
 public:
  using CGUIGrid::CGUIGrid;
  TExtraPixelsOwnerAdapter<CGridGraphics> extraPixels{GetDrawer()};
};

// Never ticks: a model without timers shows its history map still.
class CStillTimers final : public System::ITimerProvider {
 public:
  void AddTimer(int /*milliseconds*/, Core::ICommand* /*target*/) override {}
  // Nothing was stored by AddTimer, but a caller that passes deleteTarget gives the command away,
  // so it still has to be deleted here or it would leak.
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override {
    if (deleteTarget) delete target;
  }
};

// "width" and "height" (-1 when missing) and the size they give, each negative side 0.
struct CGivenSize {
  int width;
  int height;
  Core::C2DSize size;
  // The members are initialised in the order they are declared, and size reads width and height,
  // so it must stay declared last. With width 120 and no height this gives 120, -1 and a size of
  // 120 x 0.
  CGivenSize(CSkinBuildContext& context, const Attributes& attributes)
      : width(ReadSide(context, attributes, "width")),
        height(ReadSide(context, attributes, "height")),
        size(width > 0 ? width : 0, height > 0 ? height : 0) {}
};

// Publishes the drawer's properties under the element's id. The owners are given by position:
// extra pixels, anti-alias, XY curves, pausable; a caller that skips one in the middle has to pass
// nullptr for it.
bool Publish(CSkinBuildContext& context, const Attributes& attributes, DrawerOwners owners) {
  Properties::CPropertyPublisher publisher(context.GetSkinUI()->GetSkinModel(), GetId(attributes), &attributes);
  return Properties::PublishDrawerProperties(publisher, owners);
}

// Last step of the elements sized by CGivenSize. The drawer gets 0 for a missing side, while the
// two flags compare the raw values with -1, so AttachLight can still tell a missing side from a
// given 0. With width 200 and no height it gets 200 x 0 and the flags false, true.
template <class Drawer>
bool SizeAndAttach(CSkinBuildContext& context, GUI::ILightWidget* widget, Drawer& drawer, const Attributes& attributes,
                   const CGivenSize& given) {
  drawer.SetSize(given.size);
  return AttachLight(context, widget, attributes, false, given.size, given.width == -1, given.height == -1);
}

// On is the default: the option goes off just for "false", and other texts leave it on.
bool IsOn(const Attributes& attributes, const char* name) {
  return !Is(attributes, name, "false");
}

// The lines, colours and subdivisions shared by GRID and CURVE_GRID, then the size.
void ReadGridLines(CSkinBuildContext& context, CGridGraphics& drawer, const Attributes& attributes) {
  // The current text colour is the fallback below, so the element's own text style has to be
  // pushed before this is called; both grid elements do that first.
  const std::uint32_t text = context.GetCurrentTextColor();
  drawer.SetOriginColor(ReadColor(attributes, "origin_color", text));
  drawer.SetOriginPenStyle(CSkinTextStyleBuilder::ReadPenStyle(attributes, "origin_pen_style"));
  const Graphics::CRGBColor color = ReadColor(attributes, "color", text);
  drawer.SetColor(color);
  drawer.SetPenStyle(CSkinTextStyleBuilder::ReadPenStyle(attributes, "pen_style"));
  // The fallback is a packed value, so the line colour already read is packed again. The chain is
  // subdiv_color, then color, then the current text colour: a grid that gives only color has
  // subdivisions of that same colour.
  drawer.SetSubdivColor(ReadColor(attributes, "subdiv_color", Graphics::PackRGB(color.red, color.green, color.blue)));
  drawer.SetSubdivPenStyle(CSkinTextStyleBuilder::ReadPenStyle(attributes, "subdiv_pen_style"));
  drawer.SetXSubdivCount(ReadInt(attributes, "x_subdiv_count", 0));
  drawer.SetYSubdivCount(ReadInt(attributes, "y_subdiv_count", 0));
}

// Shared by the curve scales and the ruler, which differ in attribute names and default margin.
// The current font is dereferenced and the current text colour is a fallback, so PushTextStyle
// must come first; the callers do so.
template <class Ruler>
void ReadRulerText(CSkinBuildContext& context, Ruler& drawer, const Attributes& attributes, const char* marginName,
                   int marginDefault, const char* alignName) {
  drawer.SetTextColor(ReadColor(attributes, "color", context.GetCurrentTextColor()));
  drawer.SetMargin(ReadInt(attributes, marginName, marginDefault));
  drawer.SetCenteredText(Is(attributes, alignName, "center"));
  drawer.SetFont(Graphics::CFont(*context.GetCurrentFont()));
}

// The fallback is a function static, so the reference handed to the widget stays valid after this
// call, and the maps of every model without a timer provider share the one object. That is fine
// because CStillTimers keeps no state.
System::ITimerProvider& TimersOf(ISkinModel& model) {
  static CStillTimers still;
  System::ITimerProvider* timers = model.GetTimerProvider();
  return timers != nullptr ? *timers : still;
}

}  // namespace SkinGraphElements

// Sets the pattern of the curve elements: push the text style, make the widget on the "not found"
// curve, bind it by id, apply the groups, set up the drawer, publish, then size and attach. The
// widget therefore has a curve to refer to before binding is tried.
bool CSkinGraphBuilder::CreateCurveGraph(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* widget = new CCurveGraph(model.GetCurveNotFound());
  mContext.Attributes().BindCurve(widget->GetViewer(), attributes, "");
  bool result = mContext.Attributes().ApplyCurveViewerAttributes(widget->GetViewer(), attributes, "");
  CCurveGraphics& drawer = widget->GetDrawer();
  drawer.SetColor(ReadColor(attributes, "color", mContext.GetCurrentTextColor()));
  drawer.SetPenStyle(CSkinTextStyleBuilder::ReadPenStyle(attributes, "pen_style"));
  // Anything but "bargraph" draws a curve, including a missing graph_style.
  drawer.SetGraphStyle(Is(attributes, "graph_style", "bargraph") ? CCurveGraphics::kBarGraph : CCurveGraphics::kCurve);
  drawer.SetAntiAlias(IsOn(attributes, "anti_alias"));
  drawer.SetSampleRate(static_cast<float>(ReadReal(attributes, "sample_rate", 1.0)));
  const CGivenSize given(mContext, attributes);
  // The call stands on the left of && on purpose: publishing must happen even when an earlier step
  // failed. With result first, a failed attribute group would leave the properties unpublished.
  result = Publish(mContext, attributes, {widget->extraPixels, &widget->antiAlias}) && result;
  // Attaching is also on the left, so the widget is handed over whatever the earlier steps
  // answered; a false result reports the failure but does not drop the new widget.
  return SizeAndAttach(mContext, widget, drawer, attributes, given) && result;
}

// One widget with two viewers, the first for x and the second for y. Binding uses the prefixes
// "x_" and "y_", while the viewer attributes use "x_curve." and "y_curve.", so the two sets of
// names must not be mixed up.
bool CSkinGraphBuilder::CreateXYCurvesGraph(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* widget = new CXYCurvesGraph(model.GetCurveNotFound(), model.GetCurveNotFound());
  mContext.Attributes().BindCurve(widget->GetFirstViewer(), attributes, "x_");
  mContext.Attributes().BindCurve(widget->GetSecondViewer(), attributes, "y_");
  bool result = mContext.Attributes().ApplyCurveViewerAttributes(widget->GetFirstViewer(), attributes, "x_curve.");
  // The y group is applied before the old result is tested, so a failure in the x group does not
  // leave the y viewer unconfigured.
  result =
      mContext.Attributes().ApplyCurveViewerAttributes(widget->GetSecondViewer(), attributes, "y_curve.") && result;
  CXYCurvesGraphics& drawer = widget->GetDrawer();
  drawer.SetColor(ReadColor(attributes, "color", mContext.GetCurrentTextColor()));
  drawer.SetPenStyle(CSkinTextStyleBuilder::ReadPenStyle(attributes, "pen_style"));
  // The default is the reverse of CreateCurveGraph: without graph_style "curve" the positions are
  // drawn as dots.
  drawer.SetGraphStyle(Is(attributes, "graph_style", "curve") ? CXYCurvesGraphics::kCurve : CXYCurvesGraphics::kDots);
  drawer.SetAntiAlias(IsOn(attributes, "anti_alias"));
  // Goes through SetChecked with a setter and a getter instead of calling the drawer directly;
  // 1024 positions are asked for when the attribute is missing. The lambdas hold the drawer by
  // reference, so they are good just while the widget lives.
  SetChecked(
      mContext, "positions_count", ReadInt(attributes, "positions_count", 1024),
      [&drawer](int count) { drawer.SetPositionsCount(count); }, [&drawer] { return drawer.GetPositionsCount(); });
  const CGivenSize given(mContext, attributes);
  result = Publish(mContext, attributes, {widget->extraPixels, &widget->antiAlias, &widget->xyCurves}) && result;
  return SizeAndAttach(mContext, widget, drawer, attributes, given) && result;
}

bool CSkinGraphBuilder::CreateCurveOverTimeColorMap(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  // The timer provider is a constructor argument, so it has to be settled before the widget
  // exists; TimersOf gives one even when the model has none.
  auto* widget = new CHistoryMap(TimersOf(model), model.GetCurveNotFound());
  mContext.Attributes().BindCurve(widget->GetViewer(), attributes, "");
  // Time runs along the map, the curve's abscissa across it and its value is the colour.
  bool result = mContext.Attributes().ApplyViewerConfigAttributes(widget->GetViewer().GetXConfig(), attributes, "y_");
  // The prefixes are shifted by one against the viewer's axes: "y_" attributes set up the X config
  // and "z_" attributes the Y config, since the x direction of the map is time and is set by
  // duration_ms.
  result =
      mContext.Attributes().ApplyViewerConfigAttributes(widget->GetViewer().GetYConfig(), attributes, "z_") && result;
  CGUICurveOverTimeColorMapDrawer& drawer = widget->GetDrawer();
  drawer.SetLowColor(ReadColor(attributes, "low_color", 0));
  drawer.SetHighColor(ReadColor(attributes, "high_color", 0xFFFFFF));
  drawer.SetAntiAlias(IsOn(attributes, "anti_alias"));
  // Set just for "vertical"; otherwise the drawer keeps the orientation it was made with.
  if (Is(attributes, "orientation", "vertical")) drawer.SetOrientation(1);
  drawer.SetDuration(ReadInt(attributes, "duration_ms", 5000));
  // This is the starting state; the pausable adapter published below lets the property change it
  // afterwards.
  drawer.SetPaused(Is(attributes, "paused", "true"));
  drawer.SetSampleRate(static_cast<float>(ReadReal(attributes, "sample_rate", 1.0)));
  const CGivenSize given(mContext, attributes);
  // The two nullptr values stand in the anti-alias and XY places, which this map does not publish,
  // so that the pausable adapter lands in the fourth.
  result = Publish(mContext, attributes, {widget->extraPixels, nullptr, nullptr, &widget->pausable}) && result;
  return SizeAndAttach(mContext, widget, drawer, attributes, given) && result;
}

// Follows the steps of the curve graphs, but on a surface: the viewer starts on the model's "not
// found" surface and is bound by BindSurface. The extra pixels are the one group of drawer
// properties it publishes.
bool CSkinGraphBuilder::CreateSurfaceColorMap2DPlot(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* widget = new CSurfaceMap(model.GetSurfaceNotFound());
  mContext.Attributes().BindSurface(widget->GetViewer(), attributes);
  bool result = mContext.Attributes().ApplySurfaceViewerAttributes(widget->GetViewer(), attributes, nullptr);
  CGUISurfaceColorMapDrawer& drawer = widget->GetDrawer();
  // Without attributes the scale runs from black (0) to white (0xFFFFFF); the current text colour
  // plays no part here.
  drawer.SetLowColor(ReadColor(attributes, "low_color", 0));
  drawer.SetHighColor(ReadColor(attributes, "high_color", 0xFFFFFF));
  drawer.SetAntiAlias(IsOn(attributes, "anti_alias"));
  if (Is(attributes, "orientation", "vertical")) drawer.SetVertical(1);
  drawer.SetSampleRate(static_cast<float>(ReadReal(attributes, "sample_rate", 1.0)));
  const CGivenSize given(mContext, attributes);
  result = Publish(mContext, attributes, {widget->extraPixels}) && result;
  return SizeAndAttach(mContext, widget, drawer, attributes, given) && result;
}

// A grid takes its two axes from separate parameter informations, either of which may be left out.
// Both configs start on the "not found" information, so an axis that is never bound still has
// something to refer to.
bool CSkinGraphBuilder::CreateGrid(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  const SkinObject::Info& notFound = model.GetParamNotFound().GetInfo();
  auto* widget = new CParamGrid(notFound, notFound);
  CGridGraphics& drawer = widget->GetDrawer();
  // Presence alone is tested: an id attribute that is there but empty still counts as connected,
  // so its lines stay visible and no warning is given for it.
  const bool hasX = attributes.GetValue("x_param_info_id") != nullptr;
  const bool hasY = attributes.GetValue("y_param_info_id") != nullptr;
  // The axis groups' results do not decide the element's.
  if (hasX) {
    mContext.Attributes().BindParamInfo(widget->GetXConfig(), attributes, "x_");
    mContext.Attributes().ApplyViewerConfigAttributes(widget->GetXConfig(), attributes, "x_");
  } else {
    // An axis without information has no range of its own to place lines by, so its lines are
    // hidden instead of being drawn from the "not found" information.
    drawer.SetXLinesVisible(false);
  }
  if (hasY) {
    mContext.Attributes().BindParamInfo(widget->GetYConfig(), attributes, "y_");
    mContext.Attributes().ApplyViewerConfigAttributes(widget->GetYConfig(), attributes, "y_");
  } else {
    drawer.SetYLinesVisible(false);
  }
  // Having just one axis is normal and stays silent. With neither, the grid is still built, with
  // both sets of lines hidden, and the message is a warning that does not change the result.
  if (!hasX && !hasY && mLog != nullptr) {
    const std::string text = std::string(mParser != nullptr ? mParser->GetCurrentElementName() : "") +
                             ", not connected to any parameter information (x or y)";
    mLog->AddMessage(Core::kMessageWarning, text.c_str());
  }
  ReadGridLines(mContext, drawer, attributes);
  const CGivenSize given(mContext, attributes);
  const bool result = Publish(mContext, attributes, {widget->extraPixels});
  return SizeAndAttach(mContext, widget, drawer, attributes, given) && result;
}

// Unlike CreateGrid, both axes come from a single bound curve, so there is no axis to hide, and
// the viewer group's answer does count in the result.
bool CSkinGraphBuilder::CreateCurveGrid(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  auto* widget = new CCurveGrid(model.GetCurveNotFound());
  mContext.Attributes().BindCurve(widget->GetViewer(), attributes, "");
  bool result = mContext.Attributes().ApplyCurveViewerAttributes(widget->GetViewer(), attributes, "");
  CGridGraphics& drawer = widget->GetDrawer();
  ReadGridLines(mContext, drawer, attributes);
  const CGivenSize given(mContext, attributes);
  result = Publish(mContext, attributes, {widget->extraPixels}) && result;
  return SizeAndAttach(mContext, widget, drawer, attributes, given) && result;
}

namespace SkinGraphElements {

// Common body of the X and Y curve scales; Scale is the ruler widget to create. No drawer
// properties are published for these, so the result depends on the viewer attributes and on
// attaching.
template <class Scale>
bool CreateCurveScale(CSkinBuildContext& context, const Attributes& attributes, const char* marginName,
                      const char* alignName) {
  context.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = context.GetSkinUI()->GetSkinModel();
  auto* widget = new Scale(model.GetCurveNotFound());
  context.Attributes().BindCurve(widget->GetViewer(), attributes, "");
  bool result = context.Attributes().ApplyCurveViewerAttributes(widget->GetViewer(), attributes, "");
  CGUIRulerGraphics& drawer = widget->GetDrawer();
  ApplyValueDisplay(context, drawer.GetTextViewer().GetConverter(), attributes);
  ReadRulerText(context, drawer, attributes, marginName, 0, alignName);
  const CGivenSize given(context, attributes);
  return SizeAndAttach(context, widget, drawer, attributes, given) && result;
}

}  // namespace SkinGraphElements

// The horizontal scale reads the horizontal margin and alignment; the vertical one reads the v_
// names. An attribute of the other direction has no effect.
bool CSkinGraphBuilder::CreateCurveXScale(const Attributes& attributes) {
  using namespace SkinGraphElements;
  return CreateCurveScale<CGUIXCurveRuler>(mContext, attributes, "h_margin", "text_h_align");
}

bool CSkinGraphBuilder::CreateCurveYScale(const Attributes& attributes) {
  using namespace SkinGraphElements;
  return CreateCurveScale<CGUIYCurveRuler>(mContext, attributes, "v_margin", "text_v_align");
}

// Unlike the elements using CGivenSize, a missing side here falls back on the size fitted to the
// labels and not on 0, which is why the sides are read one by one after the drawer is set up.
bool CSkinGraphBuilder::CreateRuler(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  const SkinObject::Info& notFound = model.GetParamNotFound().GetInfo();
  auto* widget = new CGUIRuler(notFound);
  mContext.Attributes().BindParamInfo(widget->GetConfig(), attributes, "");
  const bool result = mContext.Attributes().ApplyViewerConfigAttributes(widget->GetConfig(), attributes, "");
  CGUIRulerGraphics& drawer = widget->GetDrawer();
  ApplyValueDisplay(mContext, drawer.GetTextViewer().GetConverter(), attributes);
  const bool vertical = Is(attributes, "orientation", "vertical");
  if (vertical) drawer.SetOrientation(CGUIRulerGraphics::kVertical);
  // The margin of the ruler's own direction wins, then "margin", then 0. A vertical ruler with
  // margin 4 and h_margin 9 uses 4, because h_margin is not read for it.
  ReadRulerText(mContext, drawer, attributes, vertical ? "v_margin" : "h_margin", ReadInt(attributes, "margin", 0),
                vertical ? "text_v_align" : "text_h_align");
  // Comes after the orientation, value display, margin and font, since the labels decide the
  // height. GetSize() must be read after this call for the fallback below to be the fitted size.
  drawer.FitHeightToText();
  const int width = ReadSide(mContext, attributes, "width");
  const int height = ReadSide(mContext, attributes, "height");
  const Core::C2DSize fitted = drawer.GetSize();
  // With no width and height 20 the size is the fitted width by 20, and the width is then reported
  // to AttachLight as missing.
  const Core::C2DSize size(width >= 0 ? width : fitted.width, height >= 0 ? height : fitted.height);
  drawer.SetSize(size);
  // The height is the given one or the labels'; it never follows the layout.
  return AttachLight(mContext, widget, attributes, false, size, width == -1, false) && result;
}

// Bound to a parameter information like the ruler, but with no text to set up and no fitting:
// missing sides are 0 in the drawer and flagged as missing when attached.
bool CSkinGraphBuilder::CreateColorScale(const Attributes& attributes) {
  using namespace SkinGraphElements;
  mContext.TextStyle().PushTextStyle(attributes);
  ISkinModel& model = mSkinUI->GetSkinModel();
  const SkinObject::Info& notFound = model.GetParamNotFound().GetInfo();
  auto* widget = new CGUIColorScaleViewer(notFound);
  mContext.Attributes().BindParamInfo(widget->GetConfig(), attributes, "");
  const bool result = mContext.Attributes().ApplyViewerConfigAttributes(widget->GetConfig(), attributes, "");
  CColorScaleGraphics& drawer = widget->GetDrawer();
  drawer.SetLowColor(ReadColor(attributes, "low_color", 0));
  drawer.SetHighColor(ReadColor(attributes, "high_color", 0xFFFFFF));
  if (Is(attributes, "orientation", "vertical")) drawer.SetVertical(1);
  const CGivenSize given(mContext, attributes);
  return SizeAndAttach(mContext, widget, drawer, attributes, given) && result;
}

}  // namespace Orvel::AppEngine
