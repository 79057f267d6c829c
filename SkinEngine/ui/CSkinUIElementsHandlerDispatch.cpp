// The element entries the tables name, each handed to the builder of its family.
#include "SkinEngine/ui/CSkin3DBuilder.h"
#include "SkinEngine/ui/CSkinContinuousControlBuilder.h"
#include "SkinEngine/ui/CSkinControlBuilder.h"
#include "SkinEngine/ui/CSkinGraphBuilder.h"
#include "SkinEngine/ui/CSkinLayoutBuilder.h"
#include "SkinEngine/ui/CSkinMenuBuilder.h"
#include "SkinEngine/ui/CSkinTextBuilder.h"
#include "SkinEngine/ui/CSkinTextStyleBuilder.h"
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

namespace Orvel::AppEngine {

bool CSkinUIElementsHandler::StartPopupMenu(const Attributes& attributes) {
  return mMenus->StartPopupMenu(attributes);
}

bool CSkinUIElementsHandler::EndPopupMenu() {
  return mMenus->EndPopupMenu();
}

bool CSkinUIElementsHandler::StartMenuItem(const Attributes& attributes) {
  return mMenus->StartMenuItem(attributes);
}

bool CSkinUIElementsHandler::CreateView3D(const Attributes& attributes) {
  return m3D->CreateView3D(attributes);
}

bool CSkinUIElementsHandler::CreateGrid3D(const Attributes& attributes) {
  return m3D->CreateGrid3D(attributes);
}

bool CSkinUIElementsHandler::CreateXYCurves3D(const Attributes& attributes) {
  return m3D->CreateXYCurves3D(attributes);
}

bool CSkinUIElementsHandler::CreateColorSurface3D(const Attributes& attributes) {
  return m3D->CreateColorSurface3D(attributes);
}

bool CSkinUIElementsHandler::AttachNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes,
                                                Core::C2DSize size, bool autoWidth, bool autoHeight, bool applySize) {
  return m3D->AttachNativeWidget(widget, attributes, size, autoWidth, autoHeight, applySize);
}

bool CSkinUIElementsHandler::CreateCurveGraph(const Attributes& attributes) {
  return mGraphs->CreateCurveGraph(attributes);
}

bool CSkinUIElementsHandler::CreateXYCurvesGraph(const Attributes& attributes) {
  return mGraphs->CreateXYCurvesGraph(attributes);
}

bool CSkinUIElementsHandler::CreateCurveOverTimeColorMap(const Attributes& attributes) {
  return mGraphs->CreateCurveOverTimeColorMap(attributes);
}

bool CSkinUIElementsHandler::CreateSurfaceColorMap2DPlot(const Attributes& attributes) {
  return mGraphs->CreateSurfaceColorMap2DPlot(attributes);
}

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

bool CSkinUIElementsHandler::CreateRuler(const Attributes& attributes) {
  return mGraphs->CreateRuler(attributes);
}

bool CSkinUIElementsHandler::CreateColorScale(const Attributes& attributes) {
  return mGraphs->CreateColorScale(attributes);
}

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

bool CSkinUIElementsHandler::CreateParamTextEditBox(const Attributes& attributes) {
  return mTexts->CreateParamTextEditBox(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamButton(const Attributes& attributes) {
  return mControls->CreateImageParamButton(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamToggleSwitch(const Attributes& attributes) {
  return mControls->CreateImageParamToggleSwitch(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamMenuButton(const Attributes& attributes) {
  return mControls->CreateImageParamMenuButton(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamMeter(const Attributes& attributes) {
  return mControls->CreateImageParamMeter(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamLinearMeter(const Attributes& attributes) {
  return mControls->CreateImageParamLinearMeter(attributes);
}

bool CSkinUIElementsHandler::CreateInvisibleParamButton(const Attributes& attributes) {
  return mControls->CreateInvisibleParamButton(attributes);
}

bool CSkinUIElementsHandler::CreateInvisibleParamToggleSwitch(const Attributes& attributes) {
  return mControls->CreateInvisibleParamToggleSwitch(attributes);
}

bool CSkinUIElementsHandler::CreateInvisibleParamMenuButton(const Attributes& attributes) {
  return mControls->CreateInvisibleParamMenuButton(attributes);
}

Core::C2DSize CSkinUIElementsHandler::ComputeLinearMeterSize(
    const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics) {
  return CSkinControlBuilder::ComputeLinearMeterSize(graphics);
}

Core::C2DSize CSkinUIElementsHandler::ComputeLinearSliderSize(
    const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics) {
  return CSkinControlBuilder::ComputeLinearSliderSize(graphics);
}

bool CSkinUIElementsHandler::CreateImageParamKnob(const Attributes& attributes) {
  return mContinuousControls->CreateImageParamKnob(attributes);
}

bool CSkinUIElementsHandler::CreateImageParamSlider(const Attributes& attributes) {
  return mContinuousControls->CreateImageParamSlider(attributes);
}

bool CSkinUIElementsHandler::CreateParamText(const Attributes& attributes) {
  return mContinuousControls->CreateParamText(attributes);
}

bool CSkinUIElementsHandler::CreateParamTextControl(const Attributes& attributes) {
  return mContinuousControls->CreateParamTextControl(attributes);
}

bool CSkinUIElementsHandler::CreateXYParamPad(const Attributes& attributes) {
  return mContinuousControls->CreateXYParamPad(attributes);
}

bool CSkinUIElementsHandler::CreateXYZoomSelectPad(const Attributes& attributes) {
  return mContinuousControls->CreateXYZoomSelectPad(attributes);
}

bool CSkinUIElementsHandler::CreateXYZImageParamJoystick(const Attributes& attributes) {
  return mContinuousControls->CreateXYZImageParamJoystick(attributes);
}

bool CSkinUIElementsHandler::CreateXYZParamScratchPad(const Attributes& attributes) {
  return mContinuousControls->CreateXYZParamScratchPad(attributes);
}

bool CSkinUIElementsHandler::CreateImageActionButton(const Attributes& attributes) {
  return mContinuousControls->CreateImageActionButton(attributes);
}

bool CSkinUIElementsHandler::CreateInvisibleActionButton(const Attributes& attributes) {
  return mContinuousControls->CreateInvisibleActionButton(attributes);
}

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

bool CSkinUIElementsHandler::EndLayoutElement() {
  return mLayout->EndLayoutElement();
}

bool CSkinUIElementsHandler::StartTable(const Attributes& attributes) {
  return mLayout->StartTable(attributes);
}

bool CSkinUIElementsHandler::EndTable() {
  return mLayout->EndTable();
}

bool CSkinUIElementsHandler::StartTableRow(const Attributes& attributes) {
  return mLayout->StartTableRow(attributes);
}

bool CSkinUIElementsHandler::EndTableRow() {
  return mLayout->EndTableRow();
}

bool CSkinUIElementsHandler::ApplyLayoutOptionsAttributes(Layout::ILayoutOptions& options,
                                                          const Attributes& attributes) {
  return mLayout->ApplyLayoutOptionsAttributes(options, attributes);
}

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget* widget,
                                                                                 const Attributes& attributes,
                                                                                 const Core::C2DSize& size,
                                                                                 bool autoWidth, bool autoHeight,
                                                                                 bool applySize) {
  return mLayout->CreateLightWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, applySize);
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget* widget,
                                                                       const Attributes& attributes,
                                                                       const Core::C2DSize& size, bool autoWidth,
                                                                       bool autoHeight, bool applySize) {
  return mLayout->CreateWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, applySize);
}

bool CSkinUIElementsHandler::PushTextStyle(const Attributes& attributes) {
  return mTextStyle->PushTextStyle(attributes);
}

bool CSkinUIElementsHandler::LoadFont(const Attributes& attributes) {
  return mTextStyle->LoadFont(attributes);
}

bool CSkinUIElementsHandler::StartTooltip(const Attributes& attributes) {
  return mTextStyle->StartTooltip(attributes);
}

void CSkinUIElementsHandler::ApplyFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes) const {
  return mTextStyle->ApplyFontAttributes(font, attributes);
}

bool CSkinUIElementsHandler::ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) const {
  return mTextStyle->ApplyTextAttributes(drawer, attributes);
}

GUI::CCursor* CSkinUIElementsHandler::ReadCursorAttribute(const Attributes& attributes) const {
  return mTextStyle->ReadCursorAttribute(attributes);
}

int CSkinUIElementsHandler::GetSystemCursorKind(const char* name) {
  return CSkinTextStyleBuilder::GetSystemCursorKind(name);
}

void CSkinUIElementsHandler::ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes) {
  return mTextStyle->ApplyTooltipAttributes(tooltip, attributes);
}

bool CSkinUIElementsHandler::StartParamTooltip(const Attributes& attributes) {
  return mTextStyle->StartParamTooltip(attributes);
}

int CSkinUIElementsHandler::ReadPenStyle(const Attributes& attributes, const char* name) {
  return CSkinTextStyleBuilder::ReadPenStyle(attributes, name);
}

int CSkinUIElementsHandler::ReadDrawStyle(const Attributes& attributes, const char* prefix) {
  return CSkinTextStyleBuilder::ReadDrawStyle(attributes, prefix);
}

}  // namespace Orvel::AppEngine
