#pragma once
// Pages of widgets under a strip of labelled tabs, drawn by us. The selected index lives on our side:
// it may be set before the control exists and is read back after the user picked a tab. The pages
// are not owned. GUI thread only.
#include <string>
#include <vector>

#include "core/commands/TCommand.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CWidget.h"

namespace Orvel::GUI::Widgets {

class CTabWidget : public CWidget {
 public:
  // 200 x 200, reachable by Tab, nothing selected (-1).
  CTabWidget();
  ~CTabWidget() override;

  // Adds a tab labelled label (null reads as "") showing page: a page not made yet is made in the tab
  // widget; one made elsewhere is moved here. The first tab added is selected. Needs the control.
  void AddTab(IWidget* page, const char* label);
  // Takes every tab away without reporting a selection; the stored index stays.
  void RemoveAllTabs();
  // Stores index; an index with a tab selects it now, any other waits for the next create.
  void SetSelectedTab(int index);
  // The tab the user or a call selected last, else the stored index (-1: never any).
  int GetSelectedTab();
  int GetTabCount() const { return static_cast<int>(mTabs.size()); }

  bool Create(IWidget& parent) { return DoCreate(parent); }
  // The strip's height above the pages.
  static constexpr int kStripHeight = 24;
  // Where the tab of index lies (the control's coordinates); empty without it.
  Core::C2DRectangle GetTabRect(int index);

  void OnDraw(const CWidgetDrawContext& context) override;
  IMouseTarget* GetMouseTarget() override;
  IKeyboardTarget* GetKeyboardTarget() override;

 protected:
  bool DoCreate(IWidget& parent) override;
  void OnFrameChanged() override;
  bool OnAcceptsFirstResponder() override { return IsEnabled(); }

 private:
  class CMouse;
  class CKeyboard;
  struct CTab {
    IWidget* page;
    Core::ViewHandle view;  // the page's view when added: a page destroyed since is left alone
    std::string label;
  };

  // The tab shown: moves the shown page and tells the selection command, as a user's pick does.
  void ShowTab(int index);
  void OnSelected(int index) { mSelected = index; }
  IWidget* LivePage(const CTab& tab) const;
  void PlacePage(CTab& tab);

  int mSelected = -1;
  int mShown = -1;  // the tab on screen (-1: none)
  Core::TArgCommand<CTabWidget, int> mSelectionCommand;
  // Detached while tabs are removed, so that nothing is reported.
  Core::TIArgCommand<int>* mDelegate = nullptr;
  std::vector<CTab> mTabs;
  // Holds the pages under the strip, each at its top-left corner.
  CIsolationWidget mPageArea;
  std::unique_ptr<CMouse> mMouse;
  std::unique_ptr<CKeyboard> mKeyboard;
};

}  // namespace Orvel::GUI::Widgets
