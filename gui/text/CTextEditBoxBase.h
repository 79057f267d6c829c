#pragma once
// The single-line text field, drawn and run by us: bound two ways to a text value. Typing writes the
// value (on every change, or when editing ends), the first change the user makes opens the edit as a
// capture (the focus alone opens none), changes of the value from elsewhere refresh the field unless it
// already shows that text, Ctrl+X, C, V and A cut, copy, paste and select all through the system
// clipboard (Shift+Delete, Ctrl+Insert and Shift+Insert too), Home and End go to the ends and Ctrl with
// the arrows or the deletions goes by words (Shift extends the selection), and releasing Return fires the return event.
// A click that gives the field the focus, or the first click after Return, Tab or Escape, selects the whole text, so
// typing replaces it. Return writes and ends the capture, Tab does so and moves the focus, Escape shows the value again
// and ends the capture without writing; the focus leaving writes and ends it too. GUI thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/capture/TICaptureObject.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/fonts/IFont.h"
#include "gui/cursors/CCursor.h"
#include "gui/native/CWidget.h"
#include "gui/native/IWidgetGraphics.h"
#include "gui/targets/CInputTargets.h"
#include "gui/text/CTextEditState.h"

namespace Orvel::GUI::Widgets {

class CTextEditBoxBase : public CWidget {
 public:
  using TextValue = DataModel::TICaptureValue<const char*>;
  static constexpr int kBlinkMilliseconds = 500;

  // The value is not owned and must outlive the box.
  explicit CTextEditBoxBase(TextValue& text);
  ~CTextEditBoxBase() override;

  TextValue& GetText() { return mText; }
  // True (the default): every change of the field's text is written at once; false: only when
  // editing ends (the focus leaves, Return or Tab).
  void SetChangeOnType(bool changeOnType) { mChangeOnType = changeOnType; }
  bool IsChangeOnType() const { return mChangeOnType; }
  void SetTextColor(const Graphics::CRGBColor& color);
  void SetBackgroundColor(const Graphics::CRGBColor& color);
  // Stored only: the field does not use it.
  void SetEditBackgroundColor(const Graphics::CRGBColor& color) { mEditBackgroundColor = color; }
  const Graphics::CRGBColor& GetTextColor() const { return mTextColor; }
  const Graphics::CRGBColor& GetBackgroundColor() const { return mBackgroundColor; }
  const Graphics::CRGBColor& GetEditBackgroundColor() const { return mEditBackgroundColor; }
  bool IsBordered() const { return mBordered; }
  void SetBordered(bool bordered);
  // The colours of the toolkit's dialogs (a skin's box keeps black on white unless it says otherwise).
  void UseDialogColors();
  // A copy of the font is kept.
  void SetFont(const Graphics::IFont& font);
  void SelectAll();
  // Fired when Return is released in the field, after the text was written and the capture ended.
  Core::IEventProvider* GetReturnEvent() { return &mReturnEvent; }

  // What the field shows now (equal to the value unless editing without change-on-type).
  const std::string& GetFieldText() const { return mState.GetText(); }
  const CTextEditState& GetEditState() const { return mState; }
  bool IsEditing() const { return mEditing; }
  // True while the field holds the value's capture open.
  bool IsCapturing() const { return mCapturing; }
  bool IsCaretShown() const { return mCaretOn; }

  // Refreshes the field from the value when the texts differ, and repaints.
  void Invalidate() override;
  // Hidden while edited, the field ends the edit as if the focus left.
  void Show(bool show) override;

  bool Create(IWidget& parent);
  IWidgetGraphics* GetGraphics() override { return &mTargets; }
  IMouseTarget* GetMouseTarget() override { return &mTargets; }
  IKeyboardTarget* GetKeyboardTarget() override { return &mTargets; }

 protected:
  bool DoCreate(IWidget& parent) override { return Create(parent); }
  void OnNativeDestroy(INativeEvent& event) override;
  bool OnAcceptsFirstResponder() override { return IsEnabled() && IsVisible(); }

 private:
  class CTargets final : public CMouseTarget, public CKeyboardTarget, public IWidgetGraphics {
   public:
    explicit CTargets(CTextEditBoxBase& owner);
    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override {}
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    bool AcceptsKey(const IKeyEvent& event) override;
    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnFocus(const IEvent& event) override;
    void OnLostFocus(const IEvent& event) override;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override;
    bool HitTest(const Core::C2DPoint& point) override { return true; }
    bool IsTransparent() const override { return false; }
    void SetSize(const Core::C2DSize& size) override {}

   private:
    CTextEditBoxBase& mOwner;
  };

  // Points the input method at this field's window, or lets it go.
  void FocusInputMethod(bool focus);
  void BeginEditing();
  void EndEditing();
  // The capture of the value, opened at most once; typing after it ended opens it again.
  void BeginGesture();
  void EndGesture();
  // Return and Tab: what was typed is written and the capture ends.
  void Commit();
  // Escape: the value's text again, the capture ended, nothing written.
  void Revert();
  // The field's text changed by the user.
  void TextChanged();
  void WriteValue();
  // Ctrl+X, C, V or A; true when it was one.
  bool HandleShortcut(const IKeyEvent& event);
  // The selection to the clipboard (and out of the field), or the clipboard's text in its place.
  void Cut();
  void Copy();
  void Paste();
  bool HandleEditKey(const IKeyEvent& event);
  void Blink();
  // False once the window holding the field cannot be seen (its host hid it).
  bool IsOnScreen();
  void RestartBlink();
  void Repaint();
  // The byte index nearest x (the widget's coordinates).
  std::size_t IndexAt(int x);
  const Graphics::IFont& Font() const;

  TextValue& mText;
  Core::TCommand<CTextEditBoxBase> mRefreshCommand;
  Core::TCommand<CTextEditBoxBase> mBlinkCommand;
  bool mUpdating = false;
  bool mChangeOnType = true;
  Core::CEventProvider mReturnEvent;
  Graphics::CRGBColor mTextColor{0, 0, 0};
  Graphics::CRGBColor mBackgroundColor{255, 255, 255};
  Graphics::CRGBColor mEditBackgroundColor{255, 255, 255};
  std::unique_ptr<Graphics::IFont> mFont;
  bool mBordered = true;
  std::unique_ptr<CCursor> mCursor;
  CTargets mTargets;
  CTextEditState mState;
  bool mEditing = false;
  bool mCaretOn = false;
  bool mBlinking = false;
  bool mSelecting = false;
  bool mCapturing = false;
  // The focus came, or the value was committed or restored, and no press has been handled since: the next
  // press selects all.
  bool mFreshFocus = false;
  bool mSelectAllOnRelease = false;
  int mScroll = 0;
  // False once the box is being destroyed, for a paste still on its way.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Orvel::GUI::Widgets
