// The element entries the tables name, each handed to the builder of its family.
#include "SkinEngine/ui/CSkin3DBuilder.h"
#include "SkinEngine/ui/CSkinAttributeBuilder.h"
#include "SkinEngine/ui/CSkinCollectionBuilder.h"
#include "SkinEngine/ui/CSkinContinuousControlBuilder.h"
#include "SkinEngine/ui/CSkinControlBuilder.h"
#include "SkinEngine/ui/CSkinGraphBuilder.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/CSkinMenuBuilder.h"
#include "SkinEngine/ui/CSkinTextBuilder.h"
#include "SkinEngine/ui/CSkinTextStyleBuilder.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvel::AppEngine {

// The menu entries share one builder, so whatever must last from start to end lives in mMenus and
// not in the handler. The pointer is not tested, so the builder must exist before the first
// element arrives.
bool CSkinUIElementsHandler::StartPopupMenu(const Attributes& attributes) {
  return mMenus->StartPopupMenu(attributes);
}

// Gets no attributes, so the menu to close has to come from state kept since the start.
bool CSkinUIElementsHandler::EndPopupMenu() {
  return mMenus->EndPopupMenu();
}

// Goes to the same builder as the popup menu, which lets an item be related to the menu that was
// started before it.
bool CSkinUIElementsHandler::StartMenuItem(const Attributes& attributes) {
  return mMenus->StartMenuItem(attributes);
}

// The 3D entries pass the builder's result on unchanged; the handler adds no check or message, so
// a failure has to be reported further in.
bool CSkinUIElementsHandler::CreateView3D(const Attributes& attributes) {
  return m3D->CreateView3D(attributes);
}

// The 3D grid belongs to m3D, while the flat grids go to mGraphs.
bool CSkinUIElementsHandler::CreateGrid3D(const Attributes& attributes) {
  return m3D->CreateGrid3D(attributes);
}

bool CSkinUIElementsHandler::CreateXYCurves3D(const Attributes& attributes) {
  return m3D->CreateXYCurves3D(attributes);
}

bool CSkinUIElementsHandler::CreateColorSurface3D(const Attributes& attributes) {
  return m3D->CreateColorSurface3D(attributes);
}

// Native widgets are attached through the 3D builder, light ones through AttachWidget and the
// attribute builder. The three flags at the end are all bool, so swapping two of them would still
// compile.
bool CSkinUIElementsHandler::AttachNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes,
                                                Core::C2DSize size, bool autoWidth, bool autoHeight, bool applySize) {
  return m3D->AttachNativeWidget(widget, attributes, size, autoWidth, autoHeight, applySize);
}

// Curve plots, colour maps, grids, scales and rulers share mGraphs, so a change to that builder
// can touch all of them.
bool CSkinUIElementsHandler::CreateCurveGraph(const Attributes& attributes) {
  return mGraphs->CreateCurveGraph(attributes);
}

bool CSkinUIElementsHandler::CreateXYCurvesGraph(const Attributes& attributes) {
  return mGraphs->CreateXYCurvesGraph(attributes);
}

bool CSkinUIElementsHandler::CreateCurveOverTimeColorMap(const Attributes& attributes) {
  return mGraphs->CreateCurveOverTimeColorMap(attributes);
}

// The flat plot of a surface is built with the graphs; the 3D surface goes to m3D.
bool CSkinUIElementsHandler::CreateSurfaceColorMap2DPlot(const Attributes& attributes) {
  return mGraphs->CreateSurfaceColorMap2DPlot(attributes);
}

// Kept apart from CreateCurveGrid, although both reach the same builder and take the same
// attributes type, so a mix-up would compile.
bool CSkinUIElementsHandler::CreateGrid(const Attributes& attributes) {
  return mGraphs->CreateGrid(attributes);
}

bool CSkinUIElementsHandler::CreateCurveGrid(const Attributes& attributes) {
  return mGraphs->CreateCurveGrid(attributes);
}

bool CSkinUIElementsHandler::CreateCurveXScale(const Attributes& attributes) {
  return mGraphs->CreateCurveXScale(attributes);
}

bool CSkinUIElementsHandler::CreateCurveYScale(const Attributes& attributes) {
  return mGraphs->CreateCurveYScale(attributes);
}

// Rulers and colour scales are built by the graph builder even though their entries name no curve.
bool CSkinUIElementsHandler::CreateRuler(const Attributes& attributes) {
  return mGraphs->CreateRuler(attributes);
}

bool CSkinUIElementsHandler::CreateColorScale(const Attributes& attributes) {
  return mGraphs->CreateColorScale(attributes);
}

// Text, images, the group box and the edit boxes go to mTexts. The entries CreateParamText and
// CreateParamTextControl do not: they go to mContinuousControls.
bool CSkinUIElementsHandler::CreateText(const Attributes& attributes) {
  return mTexts->CreateText(attributes);
}

bool CSkinUIElementsHandler::CreateTextField(const Attributes& attributes) {
  return mTexts->CreateTextField(attributes);
}

bool CSkinUIElementsHandler::CreateImage(const Attributes& attributes) {
  return mTexts->CreateImage(attributes);
}

bool CSkinUIElementsHandler::CreateImageGroupBox(const Attributes& attributes) {
  return mTexts->CreateImageGroupBox(attributes);
}

bool CSkinUIElementsHandler::CreateTextEditBox(const Attributes& attributes) {
  return mTexts->CreateTextEditBox(attributes);
}

// The edit box for a parameter stays with the other edit box, not with the parameter controls.
bool CSkinUIElementsHandler::CreateParamTextEditBox(const Attributes& attributes) {
  return mTexts->CreateParamTextEditBox(attributes);
}

// Parameter buttons, switches, menu buttons and meters are built by mControls. Action buttons are
// handed to mContinuousControls instead.
bool CSkinUIElementsHandler::CreateImageParamButton(const Attributes& attributes) {
  return mControls->CreateImageParamButton(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamToggleSwitch(const Attributes& attributes) {
  return mControls->CreateImageParamToggleSwitch(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamMenuButton(const Attributes& attributes) {
  return mControls->CreateImageParamMenuButton(attributes);
}

// Both meters go to mControls, whereas the slider, which shares a graphics base with the linear
// meter, goes to mContinuousControls.
bool CSkinUIElementsHandler::CreateImageParamMeter(const Attributes& attributes) {
  return mControls->CreateImageParamMeter(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamLinearMeter(const Attributes& attributes) {
  return mControls->CreateImageParamLinearMeter(attributes);
}

// The invisible variants use the same builder as the image ones, so behaviour common to both can
// be changed in one place.
bool CSkinUIElementsHandler::CreateInvisibleParamButton(const Attributes& attributes) {
  return mControls->CreateInvisibleParamButton(attributes);
}

bool CSkinUIElementsHandler::CreateInvisibleParamToggleSwitch(const Attributes& attributes) {
  return mControls->CreateInvisibleParamToggleSwitch(attributes);
}

bool CSkinUIElementsHandler::CreateInvisibleParamMenuButton(const Attributes& attributes) {
  return mControls->CreateInvisibleParamMenuButton(attributes);
}

// Called on the class and not through mControls, so it needs no builder object; the result depends
// on the graphics passed in.
Core::C2DSize CSkinUIElementsHandler::ComputeLinearMeterSize(
    const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics) {
  return CSkinControlBuilder::ComputeLinearMeterSize(graphics);
}

// Takes the same graphics type as the meter version, so the compiler cannot catch a call to the
// wrong one.
Core::C2DSize CSkinUIElementsHandler::ComputeLinearSliderSize(
    const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics) {
  return CSkinControlBuilder::ComputeLinearSliderSize(graphics);
}

bool CSkinUIElementsHandler::CreateImageParamKnob(const Attributes& attributes) {
  return mContinuousControls->CreateImageParamKnob(attributes);
}

// The slider's size helper belongs to CSkinControlBuilder, so slider work can involve two
// builders.
bool CSkinUIElementsHandler::CreateImageParamSlider(const Attributes& attributes) {
  return mContinuousControls->CreateImageParamSlider(attributes);
}

bool CSkinUIElementsHandler::CreateParamText(const Attributes& attributes) {
  return mContinuousControls->CreateParamText(attributes);
}

// Takes the same route as CreateParamText, so both parameter texts stay in one builder.
bool CSkinUIElementsHandler::CreateParamTextControl(const Attributes& attributes) {
  return mContinuousControls->CreateParamTextControl(attributes);
}

bool CSkinUIElementsHandler::CreateXYParamPad(const Attributes& attributes) {
  return mContinuousControls->CreateXYParamPad(attributes);
}

// Goes to the builder that also makes the other pads, so the pads can share their helpers.
bool CSkinUIElementsHandler::CreateXYZoomSelectPad(const Attributes& attributes) {
  return mContinuousControls->CreateXYZoomSelectPad(attributes);
}

bool CSkinUIElementsHandler::CreateXYZImageParamJoystick(const Attributes& attributes) {
  return mContinuousControls->CreateXYZImageParamJoystick(attributes);
}

bool CSkinUIElementsHandler::CreateXYZParamScratchPad(const Attributes& attributes) {
  return mContinuousControls->CreateXYZParamScratchPad(attributes);
}

// Both action buttons are built by mContinuousControls, apart from the parameter buttons in
// mControls.
bool CSkinUIElementsHandler::CreateImageActionButton(const Attributes& attributes) {
  return mContinuousControls->CreateImageActionButton(attributes);
}

bool CSkinUIElementsHandler::CreateInvisibleActionButton(const Attributes& attributes) {
  return mContinuousControls->CreateInvisibleActionButton(attributes);
}

// Row, column, layer stack and cell each have a start entry here but share EndLayoutElement as
// their end.
bool CSkinUIElementsHandler::StartRow(const Attributes& attributes) {
  return mLayout->StartRow(attributes);
}

bool CSkinUIElementsHandler::StartColumn(const Attributes& attributes) {
  return mLayout->StartColumn(attributes);
}

bool CSkinUIElementsHandler::StartLayerStack(const Attributes& attributes) {
  return mLayout->StartLayerStack(attributes);
}

bool CSkinUIElementsHandler::StartCell(const Attributes& attributes) {
  return mLayout->StartCell(attributes);
}

// Neither a kind nor attributes are passed, so the builder has to know from its own state which
// element is open. Starts and ends must therefore pair up, innermost first.
bool CSkinUIElementsHandler::EndLayoutElement() {
  return mLayout->EndLayoutElement();
}

// A table and its rows have their own end entries, so they are not closed through
// EndLayoutElement.
bool CSkinUIElementsHandler::StartTable(const Attributes& attributes) {
  return mLayout->StartTable(attributes);
}

bool CSkinUIElementsHandler::EndTable() {
  return mLayout->EndTable();
}

bool CSkinUIElementsHandler::StartTableRow(const Attributes& attributes) {
  return mLayout->StartTableRow(attributes);
}

// Has to come before EndTable for the same row, as the nesting of the elements demands.
bool CSkinUIElementsHandler::EndTableRow() {
  return mLayout->EndTableRow();
}

// Changes the caller's options in place and reports through the return value, so options may be
// partly set when it gives false.
bool CSkinUIElementsHandler::ApplyLayoutOptionsAttributes(Layout::ILayoutOptions& options,
                                                          const Attributes& attributes) {
  return mLayout->ApplyLayoutOptionsAttributes(options, attributes);
}

// For light widgets; CreateWidgetLayoutCell takes the full ones. The cell comes back as a raw
// pointer just as the builder returned it, and the handler keeps no copy.
GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget* widget,
                                                                                 const Attributes& attributes,
                                                                                 const Core::C2DSize& size,
                                                                                 bool autoWidth, bool autoHeight,
                                                                                 bool applySize) {
  return mLayout->CreateLightWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, applySize);
}

// Same argument order as the light version, but another cell type, so the two results cannot stand
// in for each other.
GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget* widget,
                                                                       const Attributes& attributes,
                                                                       const Core::C2DSize& size, bool autoWidth,
                                                                       bool autoHeight, bool applySize) {
  return mLayout->CreateWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, applySize);
}

// The knob, the pad and the joystick call this before they make their widget and ignore the
// result, so a bad text style does not stop the control.
bool CSkinUIElementsHandler::PushTextStyle(const Attributes& attributes) {
  return mTextStyle->PushTextStyle(attributes);
}

bool CSkinUIElementsHandler::LoadFont(const Attributes& attributes) {
  return mTextStyle->LoadFont(attributes);
}

// Tooltips are handled together with text styles, so their start entries go to mTextStyle and not
// to mTexts.
bool CSkinUIElementsHandler::StartTooltip(const Attributes& attributes) {
  return mTextStyle->StartTooltip(attributes);
}

// const covers the handler's pointer and not the builder behind it, so this does not promise that
// the builder stays unchanged. The font is changed in place, and no result tells of a failure.
void CSkinUIElementsHandler::ApplyFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes) const {
  return mTextStyle->ApplyFontAttributes(font, attributes);
}

// Unlike ApplyFontAttributes this returns a result, which callers can add to their own.
bool CSkinUIElementsHandler::ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) const {
  return mTextStyle->ApplyTextAttributes(drawer, attributes);
}

// The cursor is passed on as a raw pointer, and the handler neither stores nor releases it.
GUI::CCursor* CSkinUIElementsHandler::ReadCursorAttribute(const Attributes& attributes) const {
  return mTextStyle->ReadCursorAttribute(attributes);
}

void CSkinUIElementsHandler::ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes) {
  return mTextStyle->ApplyTooltipAttributes(tooltip, attributes);
}

bool CSkinUIElementsHandler::StartParamTooltip(const Attributes& attributes) {
  return mTextStyle->StartParamTooltip(attributes);
}

// Expects a whole attribute name, where ReadDrawStyle takes a prefix. Both are called on the class
// and need no mTextStyle.
int CSkinUIElementsHandler::ReadPenStyle(const Attributes& attributes, const char* name) {
  return CSkinTextStyleBuilder::ReadPenStyle(attributes, name);
}

int CSkinUIElementsHandler::ReadDrawStyle(const Attributes& attributes, const char* prefix) {
  return CSkinTextStyleBuilder::ReadDrawStyle(attributes, prefix);
}

// Takes no prefix, so it cannot tell several parameters on one element apart; BindParam can.
void CSkinUIElementsHandler::BindParamViewer(Core::TIConnect<const SkinObject::ConstParam>& viewer,
                                             const Attributes& attributes) {
  return mAttributes->BindParamViewer(viewer, attributes);
}

// Like the parameter viewer it has no prefix, and the target gives read-only access to the action.
void CSkinUIElementsHandler::BindAction(Core::TIConnect<const DataModel::Objects::IConstAction>& target,
                                        const Attributes& attributes) {
  return mAttributes->BindAction(target, attributes);
}

void CSkinUIElementsHandler::BindSurface(Core::TIConnect<const SkinObject::ConstSurface>& target,
                                         const Attributes& attributes, const char* prefix) {
  return mAttributes->BindSurface(target, attributes, prefix);
}

// The prefix picks the parameter: the pad passes "x_" to go with the attribute x_param_id, and the
// knob passes null for its single parameter. Nothing is returned, so a creator cannot count a
// failed binding in its own result.
void CSkinUIElementsHandler::BindParam(Core::TIConnect<SkinObject::Param>& target, const Attributes& attributes,
                                       const char* prefix) {
  return mAttributes->BindParam(target, attributes, prefix);
}

// The target is a const curve, so a widget bound this way can show the curve but not write it.
void CSkinUIElementsHandler::BindCurve(Core::TIConnect<const SkinObject::ConstCurve>& target,
                                       const Attributes& attributes, const char* prefix) {
  return mAttributes->BindCurve(target, attributes, prefix);
}

// Binds a writable string; BindStringViewer is the read-only counterpart. The target types differ,
// so the compiler keeps them apart.
void CSkinUIElementsHandler::BindStringControl(Core::TIConnect<SkinObject::String>& target,
                                               const Attributes& attributes, const char* prefix) {
  return mAttributes->BindStringControl(target, attributes, prefix);
}

void CSkinUIElementsHandler::BindStringViewer(Core::TIConnect<const SkinObject::ConstString>& target,
                                              const Attributes& attributes, const char* prefix) {
  return mAttributes->BindStringViewer(target, attributes, prefix);
}

// Fills a viewer configuration rather than a connection, so it is no substitute for BindParam.
void CSkinUIElementsHandler::BindParamInfo(DataModel::Controls::CParamViewerConfig& target,
                                           const Attributes& attributes, const char* prefix) {
  return mAttributes->BindParamInfo(target, attributes, prefix);
}

// The parts are pieces of a name, such as "image" and "_hover". The array behind an
// initializer_list may end with the call expression, so the list must not be kept. A braced list
// picks this overload over the vector one.
bool CSkinUIElementsHandler::LoadStateImage(const Attributes& attributes, std::initializer_list<const char*> parts,
                                            std::unique_ptr<Graphics::ISharedImage>& image,
                                            std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  return mAttributes->LoadStateImage(attributes, parts, image, mouseMask);
}

// For callers that put the parts together at run time. The vector holds bare pointers, so the
// texts must outlive the call.
bool CSkinUIElementsHandler::LoadStateImage(const Attributes& attributes, const std::vector<const char*>& parts,
                                            std::unique_ptr<Graphics::ISharedImage>& image,
                                            std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  return mAttributes->LoadStateImage(attributes, parts, image, mouseMask);
}

// Image and mouse mask come back through the caller's unique pointers, so the caller owns them,
// and a pointer replaced here frees what it held.
bool CSkinUIElementsHandler::LoadImageAttribute(const Attributes& attributes, const char* name,
                                                std::unique_ptr<Graphics::ISharedImage>& image,
                                                std::unique_ptr<Graphics::ISharedBitmap>& mouseMask) {
  return mAttributes->LoadImageAttribute(attributes, name, image, mouseMask);
}

bool CSkinUIElementsHandler::LoadPushableImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                                                const Attributes& attributes) {
  return mAttributes->LoadPushableImages(graphics, attributes);
}

// Works on the configuration interface, so one routine can serve different kinds of viewers; the
// prefix picks the attributes for one of several.
bool CSkinUIElementsHandler::ApplyViewerConfigAttributes(DataModel::Controls::IParamViewerConfig& config,
                                                         const Attributes& attributes, const char* prefix) {
  return mAttributes->ApplyViewerConfigAttributes(config, attributes, prefix);
}

// Curves and surfaces have separate viewer interfaces, hence two entries with the same shape.
bool CSkinUIElementsHandler::ApplyCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer,
                                                        const Attributes& attributes, const char* prefix) {
  return mAttributes->ApplyCurveViewerAttributes(viewer, attributes, prefix);
}

bool CSkinUIElementsHandler::ApplySurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                                          const Attributes& attributes, const char* prefix) {
  return mAttributes->ApplySurfaceViewerAttributes(viewer, attributes, prefix);
}

// Has no prefix, unlike the curve and surface versions, so it suits elements with one value.
bool CSkinUIElementsHandler::ApplyMeterAttributes(DataModel::Controls::IParamViewer& viewer,
                                                  const Attributes& attributes) {
  return mAttributes->ApplyMeterAttributes(viewer, attributes);
}

// Called once per axis: the joystick runs it with "x_", "y_" and "z_", the knob once with null.
// Those creators put the call left of &&, so an earlier failure does not skip it.
bool CSkinUIElementsHandler::ApplyControlAttributes(DataModel::Controls::CParamControl& control,
                                                    const Attributes& attributes, const char* prefix) {
  return mAttributes->ApplyControlAttributes(control, attributes, prefix);
}

// Takes the widget's own state object by reference, so the widget must already exist; the knob and
// the joystick call it shortly before attaching.
bool CSkinUIElementsHandler::PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state,
                                           const Attributes& attributes) {
  return mAttributes->PublishPushed(state, attributes);
}

// The last step of the knob, pad and joystick creators, which do not touch the widget afterwards,
// so size and images have to be ready. The first flag stands before the size and the other three
// after it: the knob passes false, false, true, because its size comes from its images.
bool CSkinUIElementsHandler::AttachWidget(GUI::ILightWidget* widget, const Attributes& attributes, bool mouseDefault,
                                          const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applySize) {
  return mAttributes->AttachWidget(widget, attributes, mouseDefault, size, autoWidth, autoHeight, applySize);
}

// For full widgets; light widgets have their own entry below because the two types are handled
// separately.
bool CSkinUIElementsHandler::ApplyWidgetAttributes(GUI::CWidget& widget, const Attributes& attributes) {
  return mAttributes->ApplyWidgetAttributes(widget, attributes);
}

bool CSkinUIElementsHandler::ApplyLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes) {
  return mAttributes->ApplyLightWidgetAttributes(widget, attributes);
}

// Collections and loops share mCollections, so a loop can use what the builder holds about the
// collection.
bool CSkinUIElementsHandler::StartCollection(const Attributes& attributes) {
  return mCollections->StartCollection(attributes);
}

// Gets no attributes, so like the other ends it relies on state from the matching start.
bool CSkinUIElementsHandler::EndCollection() {
  return mCollections->EndCollection();
}

// Needs a matching EndForEach, and nested loops must end innermost first.
bool CSkinUIElementsHandler::StartForEach(const Attributes& attributes) {
  return mCollections->StartForEach(attributes);
}

bool CSkinUIElementsHandler::EndForEach() {
  return mCollections->EndForEach();
}

// A step of its own: neither EndCollection nor EndForEach calls it in the handler, so whoever
// drives the handler has to.
void CSkinUIElementsHandler::ReleaseItemFactories() {
  return mCollections->ReleaseItemFactories();
}

}  // namespace Orvel::AppEngine
