#pragma once
// Turns the UI part of a skin file into widgets. The skin parser calls one registered start handler per element
// and one end handler when it closes; the handler owns the context every element builds in (CSkinBuildContext:
// stacks of layout groups, tables, 3D parents, containers, fonts and text colours over a bottom state, and the
// open list), the skin model factory that builds the model part of the same file, and the builders: native views
// are created only after the whole file was read, in element order, by BuildWidgets.
//
// Context protocol: a widget element's start pushes a text style (font and colour), its layout cell and itself
// as container; its end (EndWidgetElement) pops all of them. Layout elements push a cell and a style and pop them
// without touching the containers. Every element is balanced, so children see their element as container, group
// and style; after a malformed file Clear empties what the missing ends left.
//
// The elements are built by one builder per family (layout, text styles, attributes, controls, continuous
// controls, graphs, texts, menus, 3D, collections; CSkin*Builder.h), which the handler owns and hands each element
// to. The builders are given the context, and reach the helpers of the other families through it; the handler's
// helpers below are its interface to custom widgets and callers, each handed to the builder of its family. The
// pre-parse pass's declarations are a class of their own (CSkinPreParseDeclarations.h), which needs nothing of the
// context.
//
// GUI thread only. Skin files are untrusted: every handler survives any attribute values.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/ui/CCustomWidgetParser.h"
#include "SkinEngine/ui/CSkinBuildContext.h"
#include "SkinEngine/ui/ISkinWidgetOpenList.h"
#include "SkinEngine/ui/SkinWidgetDeclarations.h"
#include "core/attributes/INamedAttributes.h"
#include "core/geometry/C2DSize.h"
#include "core/log/IMessageLog.h"
#include "graphics/fonts/CFontDescription.h"

namespace Orvel::AppEngine {

class CSkinParser;
class CSkinMenuBuilder;
class CSkinCollectionBuilder;
class CSkinAttributeBuilder;
class CSkinTextStyleBuilder;
class CSkinLayoutBuilder;
class CSkinContinuousControlBuilder;
class CSkinControlBuilder;
class CSkinTextBuilder;
class CSkinGraphBuilder;
class CSkin3DBuilder;
class CSkinPreParseDeclarations;
class CSkinUICollectionItemFactory;
class ISkinUI;

class CSkinUIElementsHandler : public ISkinWidgetOpenList {
 public:
  using Attributes = Containers::IConstNamedAttributes;
  using StartMember = bool (CSkinUIElementsHandler::*)(const Attributes&);
  using EndMember = bool (CSkinUIElementsHandler::*)();
  struct ElementRow {
    const char* element;
    StartMember start;
    EndMember end;  // null: no end handler
  };
  using FontPtr = CSkinBuildContext::FontPtr;
  using CHandlerState = CSkinBuildContext::CState;

  // Nothing given is owned. parentSkinUI: the enclosing skin's UI data when the handler builds a collection
  // item (ids then resolve in the parent's model), else null.
  CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                         Graphics::CResourcesManager* resources, ISkinUI* parentSkinUI);
  CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
  CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;
  ~CSkinUIElementsHandler() override;

  // The UI vocabulary in registration order.
  static const ElementRow* GetElementTable(int& count);

  // Hands a start command bound to (handler, member) to the parser, which owns it from then on.
  static bool AddElementHandler(CSkinParser* parser, const char* name, CSkinUIElementsHandler* handler,
                                StartMember member);
  // The model vocabulary, then the UI table, then the custom widget kinds. A later name replaces an earlier one.
  void RegisterElements();
  // The same for the pre-parse pass, whose UI part declares the ids the widgets name (CSkinPreParseDeclarations).
  void RegisterPreParseElements();
  // Takes effect at the next registration. ownership 1: the handler deletes the factory.
  bool RegisterCustomWidget(const char* name, const ICustomWidgetFactory* factory, int ownership);
  // A registered kind as handlers and collection item factories share it.
  using CCustomWidgetKind = CSkinBuildContext::CCustomWidgetKind;
  using CustomWidgetKinds = CSkinBuildContext::CustomWidgetKinds;
  // Kinds another handler registered (a collection item's handler takes its skin's).
  void ShareCustomWidgets(const CustomWidgetKinds& kinds);
  // True from the pre-parse registration until the parse registration: custom widgets are made in both passes.
  bool IsPreParsePass() const { return mPreParsePass; }

  void SaveState(CHandlerState& state) const { mContext.SaveState(state); }
  void RestoreState(const CHandlerState& state) { mContext.RestoreState(state); }
  void CaptureState(CHandlerState& state) const { mContext.CaptureState(state); }
  CHandlerState& GetState() { return mContext.GetState(); }

  // Deletes the open commands unrun, empties every stack and drops the model factory's pending work.
  void Clear();
  // Ends the model (its result is the answer), switches the root group's layout on, opens the queued views in
  // order and detaches the collection item factories.
  bool BuildWidgets();

  void SetOpenList(ISkinWidgetOpenList* list) { mContext.SetOpenList(list); }
  void SetEnableLayoutOnBuild(bool enable) { mEnableLayoutOnBuild = enable; }
  bool StartCollectionItem(const Attributes& attributes);

  // The context every element builds in, which the builders are given: its stacks, open list and shared pieces,
  // and through it the families' helpers.
  CSkinBuildContext& GetContext() { return mContext; }
  const CSkinBuildContext& GetContext() const { return mContext; }

  bool PushTextStyle(const Attributes& attributes);
  void PopElementStyle() { mContext.PopElementStyle(); }
  bool EndWidgetElement();
  // Queue on the open list target, under the current light parent, else the native one, else not at all.
  void AddOpenWindowCommand(GUI::IChildCreate* object) { mContext.AddOpenWindowCommand(object); }
  // The same, placing the view above the previous native sibling of the time of queuing.
  void AddOpenWidgetCommand(GUI::ICreatableWidget* widget) { mContext.AddOpenWidgetCommand(widget); }
  // The build's own list (the context's).
  void AddOpenCommand(const GUI::IChildCreate* key, Core::ICommand* command) override {
    mContext.AddOpenCommand(key, command);
  }
  void RemoveOpenCommand(const GUI::IChildCreate* key) override { mContext.RemoveOpenCommand(key); }
  void PopContainer() { mContext.PopContainer(); }

  CSkinModelFactory& GetModelFactory() { return mModelFactory; }
  ISkinUI* GetSkinUI() const { return mSkinUI; }
  Core::IMessageLog* GetMessageLog() const { return mLog; }

  // The context protocol alone: the ends that only pop the 3D view's and objects' parents, or nothing.
  bool EndReturnTrue();
  bool EndView3D();
  bool End3DObject();

  // Parse-pass elements and the helpers custom widgets and callers use, each handed to the builder of its
  // family (CSkin*Builder.h, which say what they do); the builders themselves reach each other through the
  // context.
  // Layout: CSkinLayoutBuilder; fonts and tooltips: CSkinTextStyleBuilder; menus: CSkinMenuBuilder;
  // collections: CSkinCollectionBuilder.
  bool LoadFont(const Attributes& attributes);
  bool StartTooltip(const Attributes& attributes);
  bool StartRow(const Attributes& attributes);
  bool StartColumn(const Attributes& attributes);
  bool StartLayerStack(const Attributes& attributes);
  bool StartCell(const Attributes& attributes);
  bool EndLayoutElement();
  bool StartTable(const Attributes& attributes);
  bool EndTable();
  bool StartTableRow(const Attributes& attributes);
  bool EndTableRow();
  bool StartPopupMenu(const Attributes& attributes);
  bool EndPopupMenu();
  bool StartMenuItem(const Attributes& attributes);
  bool StartCollection(const Attributes& attributes);
  bool EndCollection();
  bool StartForEach(const Attributes& attributes);
  bool EndForEach();
  void ReleaseItemFactories();

  // Graphs: CSkinGraphBuilder; texts, images and edit boxes: CSkinTextBuilder; 3D: CSkin3DBuilder.
  bool CreateCurveGraph(const Attributes& attributes);
  bool CreateXYCurvesGraph(const Attributes& attributes);
  bool CreateCurveOverTimeColorMap(const Attributes& attributes);
  bool CreateSurfaceColorMap2DPlot(const Attributes& attributes);
  bool CreateGrid(const Attributes& attributes);
  bool CreateCurveGrid(const Attributes& attributes);
  bool CreateCurveXScale(const Attributes& attributes);
  bool CreateCurveYScale(const Attributes& attributes);
  bool CreateRuler(const Attributes& attributes);
  bool CreateColorScale(const Attributes& attributes);
  bool CreateText(const Attributes& attributes);
  bool CreateTextField(const Attributes& attributes);
  bool CreateImage(const Attributes& attributes);
  bool CreateImageGroupBox(const Attributes& attributes);
  bool CreateTextEditBox(const Attributes& attributes);
  bool CreateParamTextEditBox(const Attributes& attributes);
  bool CreateView3D(const Attributes& attributes);
  bool CreateGrid3D(const Attributes& attributes);
  bool CreateXYCurves3D(const Attributes& attributes);
  bool CreateColorSurface3D(const Attributes& attributes);
  bool AttachNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes, Core::C2DSize size,
                          bool autoWidth, bool autoHeight, bool applySize);

  // Text styles, fonts, cursors, tooltips, pen and draw styles: CSkinTextStyleBuilder.
  // Font sides read from skins stay within this many pixels either way (a negative side is kept as written).
  static constexpr int kMaxFontSide = CSkinBuildContext::kMaxFontSide;
  void ApplyFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes) const;
  bool ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) const;
  GUI::CCursor* ReadCursorAttribute(const Attributes& attributes) const;
  void ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes);
  bool StartParamTooltip(const Attributes& attributes);
  static int ReadPenStyle(const Attributes& attributes, const char* name);
  static int ReadDrawStyle(const Attributes& attributes, const char* prefix);

  // Bindings by id, state images, parameter-widget groups, attachment: CSkinAttributeBuilder.
  void BindParamViewer(Core::TIConnect<const SkinObject::ConstParam>& viewer, const Attributes& attributes);
  void BindAction(Core::TIConnect<const DataModel::Objects::IConstAction>& target, const Attributes& attributes);
  void BindSurface(Core::TIConnect<const SkinObject::ConstSurface>& target, const Attributes& attributes,
                   const char* prefix = nullptr);
  void BindParam(Core::TIConnect<SkinObject::Param>& target, const Attributes& attributes, const char* prefix);
  void BindCurve(Core::TIConnect<const SkinObject::ConstCurve>& target, const Attributes& attributes,
                 const char* prefix);
  void BindStringControl(Core::TIConnect<SkinObject::String>& target, const Attributes& attributes, const char* prefix);
  void BindStringViewer(Core::TIConnect<const SkinObject::ConstString>& target, const Attributes& attributes,
                        const char* prefix);
  void BindParamInfo(DataModel::Controls::CParamViewerConfig& target, const Attributes& attributes, const char* prefix);

  bool LoadStateImage(const Attributes& attributes, std::initializer_list<const char*> parts,
                      std::unique_ptr<Graphics::ISharedImage>& image,
                      std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
  bool LoadStateImage(const Attributes& attributes, const std::vector<const char*>& parts,
                      std::unique_ptr<Graphics::ISharedImage>& image,
                      std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
  bool LoadImageAttribute(const Attributes& attributes, const char* name,
                          std::unique_ptr<Graphics::ISharedImage>& image,
                          std::unique_ptr<Graphics::ISharedBitmap>& mouseMask);
  bool LoadPushableImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics, const Attributes& attributes);

  bool ApplyViewerConfigAttributes(DataModel::Controls::IParamViewerConfig& config, const Attributes& attributes,
                                   const char* prefix);
  bool ApplyCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer, const Attributes& attributes,
                                  const char* prefix);
  bool ApplySurfaceViewerAttributes(DataModel::Controls::ISurfaceViewer& viewer, const Attributes& attributes,
                                    const char* prefix);
  bool ApplyMeterAttributes(DataModel::Controls::IParamViewer& viewer, const Attributes& attributes);
  bool ApplyControlAttributes(DataModel::Controls::CParamControl& control, const Attributes& attributes,
                              const char* prefix);
  bool PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state, const Attributes& attributes);

  // Layout cells: CSkinLayoutBuilder.
  bool ApplyLayoutOptionsAttributes(Layout::ILayoutOptions& options, const Attributes& attributes);
  GUI::CLightWidgetLayoutCell* CreateLightWidgetLayoutCell(GUI::ILightWidget* widget, const Attributes& attributes,
                                                           const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                           bool applySize);
  GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(GUI::IWidget* widget, const Attributes& attributes,
                                                 const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                 bool applySize);
  bool AttachWidget(GUI::ILightWidget* widget, const Attributes& attributes, bool mouseDefault,
                    const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applySize);
  bool ApplyWidgetAttributes(GUI::CWidget& widget, const Attributes& attributes);
  bool ApplyLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes);

  // Parameter controls (CSkinControlBuilder) and continuous controls (CSkinContinuousControlBuilder).
  bool CreateImageParamButton(const Attributes& attributes);
  bool CreateImageParamToggleSwitch(const Attributes& attributes);
  bool CreateImageParamMenuButton(const Attributes& attributes);
  bool CreateImageParamMeter(const Attributes& attributes);
  bool CreateImageParamLinearMeter(const Attributes& attributes);
  bool CreateInvisibleParamButton(const Attributes& attributes);
  bool CreateInvisibleParamToggleSwitch(const Attributes& attributes);
  bool CreateInvisibleParamMenuButton(const Attributes& attributes);
  bool CreateImageParamKnob(const Attributes& attributes);
  bool CreateImageParamSlider(const Attributes& attributes);
  bool CreateParamText(const Attributes& attributes);
  bool CreateParamTextControl(const Attributes& attributes);
  bool CreateXYParamPad(const Attributes& attributes);
  bool CreateXYZoomSelectPad(const Attributes& attributes);
  bool CreateXYZImageParamJoystick(const Attributes& attributes);
  bool CreateXYZParamScratchPad(const Attributes& attributes);
  bool CreateImageActionButton(const Attributes& attributes);
  bool CreateInvisibleActionButton(const Attributes& attributes);
  static Core::C2DSize ComputeLinearMeterSize(const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics);
  static Core::C2DSize ComputeLinearSliderSize(const DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics);
  // The picture named by the joined parts into the target's entry state (the attribute builder's loader,
  // CSkinUIElementsHandlerControlSupport.h).
  template <class Target>
  bool LoadStateImage(Target& target, const Attributes& attributes, std::initializer_list<const char*> parts,
                      int state);

 private:
  friend struct CSkinUIElementsHandlerTestAccess;
  CSkinParser* mParser;
  Core::IMessageLog* mLog;
  ISkinUI* mSkinUI;
  CSkinModelFactory mModelFactory;
  ISkinUI* mParentSkinUI;
  // The stacks, the open list and the shared pieces every builder works with.
  CSkinBuildContext mContext;
  bool mEnableLayoutOnBuild = true;
  std::vector<std::unique_ptr<CCustomWidgetParser>> mCustomWidgets;
  bool mPreParsePass = false;
  // What the last parse-pass registration covered (the list only grows) and the parser's handler generation
  // right after it: while both stand, the tables hold that registration still.
  std::size_t mRegisteredCustomWidgets = 0;
  std::uint64_t mRegisteredGeneration = 0;
  bool mRegistered = false;
  // The element families, made last: they are given the context.
  std::unique_ptr<CSkinMenuBuilder> mMenus;
  std::unique_ptr<CSkinCollectionBuilder> mCollections;
  std::unique_ptr<CSkinAttributeBuilder> mAttributes;
  std::unique_ptr<CSkinTextStyleBuilder> mTextStyle;
  std::unique_ptr<CSkinLayoutBuilder> mLayout;
  std::unique_ptr<CSkinContinuousControlBuilder> mContinuousControls;
  std::unique_ptr<CSkinControlBuilder> mControls;
  std::unique_ptr<CSkinTextBuilder> mTexts;
  std::unique_ptr<CSkinGraphBuilder> mGraphs;
  std::unique_ptr<CSkin3DBuilder> m3D;
  std::unique_ptr<CSkinPreParseDeclarations> mPreParseDeclarations;
};

}  // namespace Orvel::AppEngine
