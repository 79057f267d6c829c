#pragma once
// The folder list of our file and folder dialogs, drawn by us: one row per entry, folders marked,
// entries that cannot be chosen drawn greyed. A click selects a row, a double click or Return
// activates it, the arrows move the selection, the wheel scrolls. GUI thread only.
#include <memory>
#include <string>
#include <vector>

#include "gui/native/CWidget.h"

namespace Orvel::GUI::Dialogs {

class CFolderListWidget : public CWidget {
 public:
  struct CRow {
    std::string text;  // valid UTF-8
    bool folder = false;
    bool enabled = true;  // a disabled row can be neither selected nor activated
  };

  // What the dialog hears; a handler may replace the rows.
  class IHandler {
   public:
    virtual void OnRowSelected(int index) = 0;
    virtual void OnRowActivated(int index) = 0;

   protected:
    virtual ~IHandler() = default;
  };

  static constexpr int kRowHeight = 20;

  CFolderListWidget();
  ~CFolderListWidget() override;

  bool Create(Core::ViewHandle parentView);
  using CWidget::Create;
  void SetHandler(IHandler* handler) { mHandler = handler; }
  // Whether Return activates the selected row (on by default); off, Return is left to the window.
  void SetActivateOnReturn(bool activate) { mActivateOnReturn = activate; }

  // New rows, scrolled to the top, nothing selected.
  void SetRows(std::vector<CRow> rows);
  int GetRowCount() const { return static_cast<int>(mRows.size()); }
  const CRow* GetRow(int index) const;
  // -1: none. Selecting a disabled row or one out of range selects none; nothing is reported.
  void Select(int index);
  int GetSelected() const { return mSelected; }
  int GetFirstVisible() const { return mFirst; }
  // The row at a point of the widget, or -1.
  int RowAt(const Core::C2DPoint& point) const;
  // Where a row is drawn now (empty when scrolled out of view).
  Core::C2DRectangle GetRowRect(int index) const;

  void OnDraw(const CWidgetDrawContext& context) override;
  IMouseTarget* GetMouseTarget() override;
  IKeyboardTarget* GetKeyboardTarget() override;

 protected:
  bool DoCreate(IWidget& parent) override { return Create(parent.GetNativeHandle()); }

 private:
  class CMouse;
  class CKeyboard;
  int VisibleRows() const;
  void ScrollTo(int first);
  void EnsureVisible(int index);
  // Moves the selection by step rows, over disabled ones.
  void Step(int step);
  void Activate(int index);

  std::vector<CRow> mRows;
  int mSelected = -1;
  int mFirst = 0;
  IHandler* mHandler = nullptr;
  bool mActivateOnReturn = true;
  std::unique_ptr<CMouse> mMouse;
  std::unique_ptr<CKeyboard> mKeyboard;
};

}  // namespace Orvel::GUI::Dialogs
