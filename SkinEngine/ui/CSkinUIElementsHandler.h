#pragma once
// Turns the UI part of a skin file into widgets. The skin parser calls one registered start handler per element
// and one end handler when it closes; the handler keeps the context every element builds in (stacks of layout
// groups, tables, 3D parents, containers, fonts and text colours over a bottom state), the skin model factory
// that builds the model part of the same file, and the open list: native views are created only after the whole
// file was read, in element order, by BuildWidgets.
//
// Context protocol: a widget element's start pushes a text style (font and colour), its layout cell and itself
// as container; its end (EndWidgetElement) pops all of them. Layout elements push a cell and a style and pop them
// without touching the containers. Every element is balanced, so children see their element as container, group
// and style; after a malformed file Clear empties what the missing ends left.
//
// The elements are built by one builder per family (layout, text styles, attributes, controls, continuous
// controls, graphs, texts, menus, 3D, collections; CSkin*Builder.h), which the handler owns and hands each element
// to; the builders share the context and the open list kept here. The pre-parse pass's declarations are a class
// of their own (CSkinPreParseDeclarations.h), which needs nothing of the context.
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
#include "SkinEngine/ui/ISkinWidgetOpenList.h"
#include "core/attributes/INamedAttributes.h"
#include "core/geometry/C2DSize.h"
#include "core/log/IMessageLog.h"
#include "graphics/fonts/CFontDescription.h"

namespace Orvel::GUI {
class IWidget;
class ILightWidget;
class ICreatableWidget;
class CPopupMenu;
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
namespace OpenGL {
class I3DObject;
}
namespace Widgets {
class CTextEditBoxBase;
}  // namespace Widgets
}  // namespace Orvel::GUI
namespace Orvel::Graphics {
class CResourcesManager;
class IFontDescription;
class CFont;
class CTextDrawer;
}  // namespace Orvel::Graphics
namespace Orvel::GUI {
class CCursor;
class CWidget;
class CLightWidgetAdapter;
namespace Widgets {
class CTooltipBase;
}
}  // namespace Orvel::GUI
namespace Orvel::Core {
template <class T>
class TIConnect;
}
namespace Orvel::DataModel::Controls {
class CParamViewerConfig;
class IParamViewerConfig;
class IParamViewer;
class CParamControl;
class ICurveViewer;
class ISurfaceViewer;
}  // namespace Orvel::DataModel::Controls
namespace Orvel::DataModel::GUIWidgets {
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
class CLinearMeterGraphicsBase;
}  // namespace Orvel::DataModel::GUIWidgets
namespace Orvel::Graphics {
class ISharedImage;
class ISharedBitmap;
}  // namespace Orvel::Graphics
namespace Orvel::Layout {
class ILayoutCell;
class CTableLayoutCell;
class ITableLayoutRow;
class ILayoutOptions;
class IGroupLayoutCell;
class CGroupLayoutCell;
}  // namespace Orvel::Layout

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
  // Texts are stacked as shared, never changed descriptions.
  using FontPtr = std::shared_ptr<const Graphics::CFontDescription>;

  // The context at the bottom of every stack. A collection item starts from the state captured at the
  // collection's place and hands the state it ended in to the next item. The two settings are where the group
  // and the table insert their next cell and row, so that an item continues where the previous one stopped.
  struct CHandlerState {
    Layout::ILayoutCell* layoutGroup = nullptr;
    Layout::ILayoutCell* groupSetting = nullptr;
    Layout::CTableLayoutCell* table = nullptr;
    Layout::ITableLayoutRow* tableSetting = nullptr;
    GUI::IWidget* nativeParent = nullptr;
    GUI::ILightWidget* lightParent = nullptr;
    GUI::IWidget* previousNativeSibling = nullptr;
    GUI::ILightWidget* previousLightSibling = nullptr;
    GUI::OpenGL::I3DObject* parent3D = nullptr;
    FontPtr font;
    std::uint32_t textColor = 0;  // R | G << 8 | B << 16
    bool lightMode = true;

    // Every pointer null, black, light mode, the default font at weight 400 without underline.
    static CHandlerState MakeDefault();
  };

  struct CStackDepths {
    int layoutGroups = 0;
    int tables = 0;
    int parents3D = 0;
    int containers = 0;
    int fonts = 0;
    int colors = 0;
    int Total() const { return layoutGroups + tables + parents3D + containers + fonts + colors; }
  };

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
  struct CCustomWidgetKind {
    std::string name;
    CCustomWidgetParser::SharedFactory factory;
  };
  using CustomWidgetKinds = std::vector<CCustomWidgetKind>;
  CustomWidgetKinds GetCustomWidgetKinds() const;
  // Kinds another handler registered (a collection item's handler takes its skin's).
  void ShareCustomWidgets(const CustomWidgetKinds& kinds);
  // True from the pre-parse registration until the parse registration: custom widgets are made in both passes.
  bool IsPreParsePass() const { return mPreParsePass; }

  void SaveState(CHandlerState& state) const;
  void RestoreState(const CHandlerState& state);
  void CaptureState(CHandlerState& state) const;
  CHandlerState& GetState() { return mState; }

  // Deletes the open commands unrun, empties every stack and drops the model factory's pending work.
  void Clear();
  // Ends the model (its result is the answer), switches the root group's layout on, opens the queued views in
  // order and detaches the collection item factories.
  bool BuildWidgets();

  void SetOpenList(ISkinWidgetOpenList* list) { mOpenListTarget = list != nullptr ? list : this; }
  ISkinWidgetOpenList* GetOpenList() const { return mOpenListTarget; }
  void SetEnableLayoutOnBuild(bool enable) { mEnableLayoutOnBuild = enable; }
  bool StartCollectionItem(const Attributes& attributes);

  // Context.
  bool PushTextStyle(const Attributes& attributes);
  void PushLayoutGroup(Layout::ILayoutCell* cell) { mLayoutGroups.push_back(cell); }
  void PushTable(Layout::CTableLayoutCell* table) { mTables.push_back(table); }
  void PushFont(FontPtr font) { mFonts.push_back(std::move(font)); }
  void PushTextColor(std::uint32_t color) { mColors.push_back(color); }
  void PopTable() {
    if (!mTables.empty()) mTables.pop_back();
  }
  // The font and colour alone (a table row keeps its cell).
  void PopTextStyle() {
    if (!mFonts.empty()) mFonts.pop_back();
    if (!mColors.empty()) mColors.pop_back();
  }
  void Push3DParent(GUI::OpenGL::I3DObject* parent) { mParents3D.push_back(parent); }
  // One of the two is set: the native container, or the light one.
  void PushContainer(GUI::IWidget* native, GUI::ILightWidget* light) { mContainers.emplace_back(native, light); }
  void PopContainer();
  void PopElementStyle();
  bool EndWidgetElement();

  Layout::ILayoutCell* GetCurrentLayoutGroup() const;
  Layout::CTableLayoutCell* GetCurrentTable() const;
  GUI::OpenGL::I3DObject* GetCurrent3DParent() const;
  GUI::IWidget* GetCurrentNativeParent() const;
  GUI::ILightWidget* GetCurrentLightParent() const;
  const FontPtr& GetCurrentFont() const;
  std::uint32_t GetCurrentTextColor() const;
  GUI::IWidget* GetPreviousNativeSibling() const { return mPreviousNative; }
  GUI::ILightWidget* GetPreviousLightSibling() const { return mPreviousLight; }
  CStackDepths GetStackDepths() const;

  // Queue on the open list target, under the current light parent, else the native one, else not at all.
  void AddOpenWindowCommand(GUI::IChildCreate* object);
  // The same, placing the view above the previous native sibling of the time of queuing.
  void AddOpenWidgetCommand(GUI::ICreatableWidget* widget);
  void AddOpenCommand(const GUI::IChildCreate* key, Core::ICommand* command) override;
  void RemoveOpenCommand(const GUI::IChildCreate* key) override;
  int GetOpenCommandCount() const { return static_cast<int>(mOpenList.size()); }

  CSkinModelFactory& GetModelFactory() { return mModelFactory; }
  CSkinParser* GetParser() const { return mParser; }
  ISkinUI* GetSkinUI() const { return mSkinUI; }
  ISkinUI* GetParentSkinUI() const { return mParentSkinUI; }
  Core::IMessageLog* GetMessageLog() const { return mLog; }
  Graphics::CResourcesManager* GetResourcesManager() const { return mResources; }
  // The states captured at the collections' places, for their item factories.
  const std::vector<CHandlerState>& GetCollectionStates() const;

  // The context protocol alone: elements without a builder of their own, the 3D view's and objects' parents.
  bool StartWidgetElement(const Attributes& attributes);
  bool EndReturnTrue();
  bool StartView3D(const Attributes& attributes);
  bool EndView3D();
  bool Start3DObject(const Attributes& attributes);
  bool End3DObject();

  // Parse-pass elements and the helpers other builders and callers use, each handed to the builder of its
  // family (CSkin*Builder.h, which say what they do).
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
  static constexpr int kMaxFontSide = 1000;
  void ApplyFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes) const;
  bool ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) const;
  GUI::CCursor* ReadCursorAttribute(const Attributes& attributes) const;
  static int GetSystemCursorKind(const char* name);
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
  static float ReadOpacity(const char* text);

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
  // State images of the controls, templates on the target (CSkinUIElementsHandlerControlSupport.h).
  // The picture named by the joined parts into the target's entry state (SetImage, or SetAlphaImage when the
  // picture has alpha); a name that gives no picture leaves the entry as it was.
  template <class Target>
  bool LoadStateImage(Target& target, const Attributes& attributes, std::initializer_list<const char*> parts,
                      int state);
  // The same, answering whether the entry got a picture.
  template <class Target>
  bool SetStateImage(Target& target, const Attributes& attributes, std::initializer_list<const char*> parts, int state);
  // The five states of a pushable control from the named picture and its "_disabled", "_hover", "_focus" and
  // "_pushed" companions.
  template <class Target>
  void LoadPushableStateImages(Target& target, const Attributes& attributes, const char* name);
  void NoteEmptyPointerStates(const Attributes& attributes, bool normal, bool hover, bool focus, bool pushed);

 private:
  struct COpenEntry {
    const GUI::IChildCreate* key;
    std::unique_ptr<Core::ICommand> command;
  };
  void ReadSettings(CHandlerState& state) const;

  CSkinParser* mParser;
  std::vector<Layout::ILayoutCell*> mLayoutGroups;
  std::vector<Layout::CTableLayoutCell*> mTables;
  std::vector<GUI::OpenGL::I3DObject*> mParents3D;
  std::vector<std::pair<GUI::IWidget*, GUI::ILightWidget*>> mContainers;
  std::vector<FontPtr> mFonts;
  std::vector<std::uint32_t> mColors;
  GUI::IWidget* mPreviousNative = nullptr;
  GUI::ILightWidget* mPreviousLight = nullptr;
  std::deque<COpenEntry> mOpenList;
  Core::IMessageLog* mLog;
  Graphics::CResourcesManager* mResources;
  ISkinUI* mSkinUI;
  CSkinModelFactory mModelFactory;
  ISkinUI* mParentSkinUI;
  ISkinWidgetOpenList* mOpenListTarget;
  bool mEnableLayoutOnBuild = true;
  CHandlerState mState;
  std::vector<std::unique_ptr<CCustomWidgetParser>> mCustomWidgets;
  bool mPreParsePass = false;
  // The element families, made last: they copy the shared pieces above.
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
