#pragma once
// What the element families' builders share while one skin is built: the stacks every element builds in (layout
// groups, tables, 3D parents, containers, fonts and text colours over a bottom state), the open list, the skin's
// shared pieces and the families whose helpers the others use (attachment, text styles, layout cells, native
// attachment). The handler owns it and the builders; each builder is given the context and reaches its peers
// through it, never through the handler.
//
// GUI thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/ui/CCustomWidgetParser.h"
#include "SkinEngine/ui/ISkinWidgetOpenList.h"
#include "SkinEngine/ui/SkinBudgets.h"
#include "core/attributes/INamedAttributes.h"
#include "graphics/fonts/CFontDescription.h"
#include "graphics/resources/CPictureBudget.h"

namespace Orvel::Core {
class IMessageLog;
}
namespace Orvel::Graphics {
class CResourcesManager;
class CTextDrawer;
}  // namespace Orvel::Graphics
namespace Orvel::GUI {
class CCursor;
class IWidget;
class ILightWidget;
class ICreatableWidget;
class IChildCreate;
namespace OpenGL {
class I3DObject;
}
}  // namespace Orvel::GUI
namespace Orvel::Layout {
class ILayoutCell;
class CTableLayoutCell;
class ITableLayoutRow;
}  // namespace Orvel::Layout

namespace Orvel::AppEngine {

class CSkinParser;
class CSkinModelFactory;
class ISkinUI;
class CSkinAttributeBuilder;
class CSkinLayoutBuilder;
class CSkin3DBuilder;

// The text style helpers of CSkinTextStyleBuilder that every other family uses, the attachment among them: an
// interface, so that the text styles may use the attachment's bindings in turn.
class ISkinTextStyle {
 public:
  // The element's font (the current one changed by its font attributes) and "text_color".
  virtual bool PushTextStyle(const Containers::IConstNamedAttributes& attributes) = 0;
  // The current font and colour, transparent, "fit_text", line and alignment attributes.
  virtual bool ApplyTextAttributes(Graphics::CTextDrawer& drawer,
                                   const Containers::IConstNamedAttributes& attributes) const = 0;
  // A new cursor owned by the caller, or null (the widget keeps its cursor).
  virtual GUI::CCursor* ReadCursorAttribute(const Containers::IConstNamedAttributes& attributes) const = 0;

 protected:
  ~ISkinTextStyle() = default;
};

class CSkinBuildContext final : public ISkinWidgetOpenList {
 public:
  // Font sides read from skins stay within this many pixels either way (a negative side is kept as written).
  static constexpr int kMaxFontSide = 1000;
  // Texts are stacked as shared, never changed descriptions.
  using FontPtr = std::shared_ptr<const Graphics::CFontDescription>;

  // The context at the bottom of every stack. A collection item starts from the state captured at the
  // collection's place and hands the state it ended in to the next item. The two settings are where the group
  // and the table insert their next cell and row, so that an item continues where the previous one stopped.
  struct CState {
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
    static CState MakeDefault();
  };

  // A registered custom widget kind as handlers and collection item factories share it.
  struct CCustomWidgetKind {
    std::string name;
    CCustomWidgetParser::SharedFactory factory;
  };
  using CustomWidgetKinds = std::vector<CCustomWidgetKind>;

  // The families whose helpers the others use; made by the handler after the context, not owned.
  struct CFamilies {
    CSkinAttributeBuilder* attributes = nullptr;
    ISkinTextStyle* textStyle = nullptr;
    CSkinLayoutBuilder* layout = nullptr;
    CSkin3DBuilder* views3D = nullptr;
  };

  // Nothing given is owned.
  CSkinBuildContext(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                    Graphics::CResourcesManager* resources, ISkinUI* parentSkinUI, CSkinModelFactory& modelFactory);
  CSkinBuildContext(const CSkinBuildContext&) = delete;
  CSkinBuildContext& operator=(const CSkinBuildContext&) = delete;
  ~CSkinBuildContext() override;

  void SetFamilies(const CFamilies& families) { mFamilies = families; }
  CSkinAttributeBuilder& Attributes() const { return *mFamilies.attributes; }
  ISkinTextStyle& TextStyle() const { return *mFamilies.textStyle; }
  CSkinLayoutBuilder& Layout() const { return *mFamilies.layout; }
  CSkin3DBuilder& Views3D() const { return *mFamilies.views3D; }

  CSkinParser* GetParser() const { return mParser; }
  Core::IMessageLog* GetMessageLog() const { return mLog; }
  Graphics::CResourcesManager* GetResourcesManager() const { return mResources; }
  ISkinUI* GetSkinUI() const { return mSkinUI; }
  // The enclosing skin's UI data when a collection item is built (ids then resolve in the parent's model).
  ISkinUI* GetParentSkinUI() const { return mParentSkinUI; }
  CSkinModelFactory& GetModelFactory() const { return mModelFactory; }

  // The bottom state and the stacks over it.
  CState& GetState() { return mState; }
  const CState& GetState() const { return mState; }
  void SaveState(CState& state) const;
  void RestoreState(const CState& state);
  // The tops of the stacks as a bottom state (a collection's place).
  void CaptureState(CState& state) const;
  // Empties the stacks and the open list, unrun, and starts the skin's budgets afresh (an item factory made before
  // keeps the ones it counts against).
  void Clear();

  // The skin's budgets (SkinBudgets.h): its own, or those of the skin whose collection item this context builds.
  CSkinBudgets& GetBudgets() { return *mBudgets; }
  const std::shared_ptr<CSkinBudgets>& GetSharedBudgets() const { return mBudgets; }
  // An item counts against the skin of its collection (until the next Clear).
  void ShareBudgets(std::shared_ptr<CSkinBudgets> budgets);
  // Whether this context tells now what a budget left out (told: the kind's flag, set when it does): once per skin,
  // by the skin's own handler at the end of its build, by an item made after that.
  bool TakeBudgetWarning(bool& told);
  // Whether this context told one since its last Clear.
  bool HasToldBudgetWarning() const { return mToldBudgetWarning; }
  // The end of the build of the context that made its budgets: items made later tell for themselves.
  void EndBudgetedBuild();
  // What this skin's pictures take decoded, its cursor files and its font files.
  Graphics::CPictureBudget& GetPictureBudget() { return mBudgets->pictures; }
  using CCursorFiles = CSkinBudgets::CCursorFiles;
  CCursorFiles& GetCursorFiles() { return mBudgets->cursors; }
  using CFontFiles = CSkinBudgets::CFontFiles;
  CFontFiles& GetFontFiles() { return mBudgets->fonts; }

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
  void Pop3DParent() {
    if (!mParents3D.empty()) mParents3D.pop_back();
  }
  // One of the two is set: the native container, or the light one.
  void PushContainer(GUI::IWidget* native, GUI::ILightWidget* light) { mContainers.emplace_back(native, light); }
  void PopContainer();
  // The font, the colour and the layout group of an element.
  void PopElementStyle();

  Layout::ILayoutCell* GetCurrentLayoutGroup() const;
  Layout::CTableLayoutCell* GetCurrentTable() const;
  GUI::OpenGL::I3DObject* GetCurrent3DParent() const;
  GUI::IWidget* GetCurrentNativeParent() const;
  GUI::ILightWidget* GetCurrentLightParent() const;
  const FontPtr& GetCurrentFont() const;
  std::uint32_t GetCurrentTextColor() const;
  GUI::IWidget* GetPreviousNativeSibling() const { return mPreviousNative; }
  GUI::ILightWidget* GetPreviousLightSibling() const { return mPreviousLight; }

  // Queue on the open list target, under the current light parent, else the native one, else not at all.
  void AddOpenWindowCommand(GUI::IChildCreate* object);
  // The same, placing the view above the previous native sibling of the time of queuing.
  void AddOpenWidgetCommand(GUI::ICreatableWidget* widget);
  // The list of this build; the target is where the queuing above goes (this list unless another was set).
  void AddOpenCommand(const GUI::IChildCreate* key, Core::ICommand* command) override;
  void RemoveOpenCommand(const GUI::IChildCreate* key) override;
  void SetOpenList(ISkinWidgetOpenList* list) { mOpenListTarget = list != nullptr ? list : this; }
  ISkinWidgetOpenList* GetOpenList() const { return mOpenListTarget; }
  int GetOpenCommandCount() const { return static_cast<int>(mOpenList.size()); }
  // Runs the queued commands in order, each taken off the list first.
  void RunOpenCommands();

  // The custom widget kinds registered on the handler, for the collections' item factories.
  void AddCustomWidgetKind(CCustomWidgetKind kind) { mCustomWidgetKinds.push_back(std::move(kind)); }
  const CustomWidgetKinds& GetCustomWidgetKinds() const { return mCustomWidgetKinds; }

 private:
  friend struct CSkinBuildContextTestAccess;
  struct COpenEntry {
    const GUI::IChildCreate* key;
    std::unique_ptr<Core::ICommand> command;
  };
  void ReadSettings(CState& state) const;

  CSkinParser* mParser;
  Core::IMessageLog* mLog;
  Graphics::CResourcesManager* mResources;
  ISkinUI* mSkinUI;
  ISkinUI* mParentSkinUI;
  CSkinModelFactory& mModelFactory;
  CFamilies mFamilies;
  std::vector<Layout::ILayoutCell*> mLayoutGroups;
  std::vector<Layout::CTableLayoutCell*> mTables;
  std::vector<GUI::OpenGL::I3DObject*> mParents3D;
  std::vector<std::pair<GUI::IWidget*, GUI::ILightWidget*>> mContainers;
  std::vector<FontPtr> mFonts;
  std::vector<std::uint32_t> mColors;
  GUI::IWidget* mPreviousNative = nullptr;
  GUI::ILightWidget* mPreviousLight = nullptr;
  std::deque<COpenEntry> mOpenList;
  ISkinWidgetOpenList* mOpenListTarget;
  CState mState;
  CustomWidgetKinds mCustomWidgetKinds;
  std::shared_ptr<CSkinBudgets> mBudgets;
  bool mOwnsBudgets = true;
  bool mToldBudgetWarning = false;
};

}  // namespace Orvel::AppEngine
