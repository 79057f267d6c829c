#include "gui/text/CTextEditBoxBase.h"

#include <algorithm>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/IDrawSurface.h"
#include "graphics/surface/PlatformContext.h"
#include "gui/controls/ControlLook.h"
#include "gui/controls/KeyViewLoop.h"
#include "gui/native/ResourceCursors.h"
#include "gui/native/ToolkitPalette.h"
#include "gui/views/CViewNode.h"
#include "platform/runtime/CRuntimeClassRegistry.h"
#include "platform/windowing/TextClipboard.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::Widgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;

namespace {

constexpr int kCursorIBeam = 12;
constexpr int kPadding = 4;
constexpr CRGBColor kBorder = Palette::kBorder;
constexpr CRGBColor kFocusRing = Palette::kAccent;
// Selected text is drawn white on a dark teal, legible whatever the field's own colours.
constexpr CRGBColor kSelection = Palette::kSelection;
constexpr CRGBColor kSelectedText = Palette::kSelectedText;
constexpr CRGBColor kDisabledText = Palette::kDisabledText;

// Return counts when it goes up: the release is what fires the return event.
bool IsRelease(const IKeyEvent& event) {
  const INativeEvent* native = event.GetNativeEvent();
  return native != nullptr && WindowSystem::IsKeyReleaseSelector(native->GetSelector());
}

bool IsPlainControl(const IKeyEvent& event) {
  return event.IsModifierDown(ModifierIndex::kControl) && !event.IsModifierDown(ModifierIndex::kShift) &&
         !event.IsModifierDown(ModifierIndex::kOption);
}

// The letter of a Control shortcut: input methods report Ctrl+C as the control character 3.
char ShortcutLetter(const IKeyEvent& event) {
  const std::int32_t c = event.GetCharacter();
  if (c >= 1 && c <= 26) return static_cast<char>('a' + c - 1);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  return 0;
}

// The character typed, when the key types one.
bool TypedCharacter(const IKeyEvent& event, std::string& utf8) {
  const std::int32_t c = event.GetCharacter();
  if (event.IsModifierDown(ModifierIndex::kControl) || event.IsModifierDown(ModifierIndex::kOption)) return false;
  if (c < 0x20 || c == 0x7F || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  // The platform's function-key block carries keys, not characters.
  if (c >= 0xF700 && c <= 0xF8FF) return false;
  const auto u = static_cast<std::uint32_t>(c);
  utf8.clear();
  if (u < 0x80) {
    utf8 += static_cast<char>(u);
  } else if (u < 0x800) {
    utf8 += static_cast<char>(0xC0 | (u >> 6));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (u >> 12));
    utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (u >> 18));
    utf8 += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  }
  return true;
}

bool IsEditKey(std::uint8_t key) {
  return key == KeyCodes::kLeft || key == KeyCodes::kRight || key == KeyCodes::kUp || key == KeyCodes::kDown ||
         key == KeyCodes::kBackspace || key == KeyCodes::kDelete;
}

// A surface to measure text on outside of drawing.
class CMeasure {
 public:
  explicit CMeasure(const Graphics::IFont& font)
      : mBitmap(C2DSize(1, 1), 32),
        mSurface(Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(mBitmap.GetPlatformBitmap()))) {
    if (mSurface) mSurface->SetFont(font);
  }
  int Width(const std::string& text) { return mSurface ? mSurface->GetTextExtent(text.c_str()).width : 0; }

 private:
  Graphics::CDIBBitmap mBitmap;
  std::unique_ptr<Graphics::IAdaptedDrawSurface> mSurface;
};

}  // namespace

CTextEditBoxBase::CTextEditBoxBase(TextValue& text)
    : mText(text),
      mRefreshCommand(this, &CTextEditBoxBase::Invalidate),
      mBlinkCommand(this, &CTextEditBoxBase::Blink),
      mTargets(*this) {
  SetSize(C2DSize(75, 23));
  SetCanBecomeKeyView(true);
  mCursor.reset(CreateSystemCursor(kCursorIBeam));
  if (mCursor) SetCursor(mCursor.get());
  mText.GetValueChangedEvent().AddListener(&mRefreshCommand);
}

CTextEditBoxBase::~CTextEditBoxBase() {
  *mAlive = false;
  Core::ICommand* refresh = &mRefreshCommand;
  mText.GetValueChangedEvent().RemoveListener(refresh, false);
  GetTimerProviderImpl()->RemoveTimer(&mBlinkCommand, false);
  // An edit still open is finished: the value never stays captured.
  if (mEditing) {
    mEditing = false;
    if (mState.GetText() != (mText.GetValue() ? mText.GetValue() : "")) mText.SetValue(mState.GetText().c_str());
  }
  if (mCapturing) {
    mCapturing = false;
    mText.EndCapture();
  }
}

bool CTextEditBoxBase::Create(IWidget& parent) {
  const CRuntimeClass* kind = CRuntimeClassRegistry::GetInstance().FindOrMake("TextField");
  if (!CreateNativeView(parent.GetNativeHandle(), kind, "CTextEditBoxBase")) return false;
  const char* value = mText.GetValue();
  mState.SetText(value ? value : "");
  mScroll = 0;
  return true;
}

void CTextEditBoxBase::OnNativeDestroy(INativeEvent& event) {
  GetTimerProviderImpl()->RemoveTimer(&mBlinkCommand, false);
  mBlinking = false;
  mCaretOn = false;
  EndEditing();
  CWidget::OnNativeDestroy(event);
}

void CTextEditBoxBase::Invalidate() {
  CWidget::Invalidate();
  if (mUpdating) return;
  mUpdating = true;
  const char* value = mText.GetValue();
  const std::string text = value ? value : "";
  // An equal text is left alone, and with it the caret and the selection.
  if (text != mState.GetText()) {
    mState.SetText(text);
    mScroll = 0;
  }
  mUpdating = false;
}

void CTextEditBoxBase::Show(bool show) {
  if (!show && mEditing) {
    SetFocus(false);
    EndEditing();
  }
  CWidget::Show(show);
}

void CTextEditBoxBase::SetTextColor(const CRGBColor& color) {
  if (color == mTextColor) return;
  mTextColor = color;
  Repaint();
}

void CTextEditBoxBase::SetBackgroundColor(const CRGBColor& color) {
  if (color == mBackgroundColor) return;
  mBackgroundColor = color;
  Repaint();
}

void CTextEditBoxBase::UseDialogColors() {
  mTextColor = Palette::kText;
  mBackgroundColor = Palette::kWell;
  mEditBackgroundColor = Palette::kWell;
  Repaint();
}

void CTextEditBoxBase::SetBordered(bool bordered) {
  mBordered = bordered;
  Repaint();
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font) {
  mFont.reset(font.Clone());
  Repaint();
}

const Graphics::IFont& CTextEditBoxBase::Font() const {
  return mFont ? *mFont : ControlLook::GetControlFont();
}

void CTextEditBoxBase::SelectAll() {
  mState.SelectAll();
  Repaint();
}

void CTextEditBoxBase::Repaint() {
  CWidget::Invalidate();
}

void CTextEditBoxBase::FocusInputMethod(bool focus) {
  CViewNode* node = GetNode();
  IViewHost* host = node ? node->GetWindowHost() : nullptr;
  WindowSystem::FocusInputMethod(host ? host->GetHostHandle() : nullptr, focus);
}

void CTextEditBoxBase::BeginEditing() {
  FocusInputMethod(true);
  // Set first: the focus flag itself only follows once the focus event is over.
  mEditing = true;
  RestartBlink();
  Repaint();
  // A box merely visited opens no gesture: a host would latch its Touch lane for nothing. The first change the
  // user makes opens it (TextChanged).
}

void CTextEditBoxBase::EndEditing() {
  FocusInputMethod(false);
  GetTimerProviderImpl()->RemoveTimer(&mBlinkCommand, false);
  mBlinking = false;
  mCaretOn = false;
  mFreshFocus = false;
  mSelectAllOnRelease = false;
  Repaint();
  if (!mEditing) return;
  WriteValue();
  mEditing = false;
  EndGesture();
}

void CTextEditBoxBase::BeginGesture() {
  if (mCapturing) return;
  mCapturing = true;
  mText.BeginCapture();
}

void CTextEditBoxBase::EndGesture() {
  if (!mCapturing) return;
  mCapturing = false;
  mText.EndCapture();
}

void CTextEditBoxBase::Commit() {
  WriteValue();
  EndGesture();
  // The written value's text, whole, so that typing on replaces it.
  Invalidate();
  SelectAll();
  // A click into a box showing a committed value selects it whole again, as the first click did.
  mFreshFocus = true;
}

void CTextEditBoxBase::Revert() {
  const char* value = mText.GetValue();
  mState.SetText(value ? value : "");
  mScroll = 0;
  EndGesture();
  SelectAll();
  mFreshFocus = true;
}

void CTextEditBoxBase::WriteValue() {
  // Only a text that differs is written: with change-on-type the value already holds it.
  const char* value = mText.GetValue();
  if (mState.GetText() == (value ? value : "")) return;
  mText.SetValue(mState.GetText().c_str());
}

void CTextEditBoxBase::TextChanged() {
  if (mEditing) BeginGesture();
  RestartBlink();
  Repaint();
  if (mChangeOnType) WriteValue();
}

void CTextEditBoxBase::Blink() {
  // A host that hides the editor's window takes no focus from us: the edit ends as if the focus left.
  if (mEditing && !IsOnScreen()) {
    SetFocus(false);
    EndEditing();
    return;
  }
  mCaretOn = !mCaretOn;
  Repaint();
}

bool CTextEditBoxBase::IsOnScreen() {
  CViewNode* node = GetNode();
  if (node == nullptr) return true;
  IViewHost* host = node->GetWindowHost();
  // Without a window of ours (views only) there is nothing a host could hide.
  return host == nullptr || WindowSystem::IsOnScreen(host->GetHostHandle());
}

void CTextEditBoxBase::RestartBlink() {
  if (!mEditing) return;
  mCaretOn = true;
  // A new period from now, so the caret stays on while the user types.
  GetTimerProviderImpl()->RemoveTimer(&mBlinkCommand, false);
  GetTimerProviderImpl()->AddTimer(kBlinkMilliseconds, &mBlinkCommand);
  mBlinking = true;
}

void CTextEditBoxBase::Cut() {
  if (mState.HasSelection() && TextClipboard::SetText(mState.GetSelectedText().c_str()) && mState.Delete(true))
    TextChanged();
}

void CTextEditBoxBase::Copy() {
  if (mState.HasSelection()) TextClipboard::SetText(mState.GetSelectedText().c_str());
}

void CTextEditBoxBase::Paste() {
  // The owner may be another copy of ours on this thread: the text is inserted when it comes.
  const std::shared_ptr<bool> alive = mAlive;
  TextClipboard::RequestText([this, alive](bool ok, const std::string& text) {
    if (*alive && ok && mEditing && mState.Insert(text)) TextChanged();
  });
}

bool CTextEditBoxBase::HandleShortcut(const IKeyEvent& event) {
  if (!HasFocus() || !IsPlainControl(event)) return false;
  switch (ShortcutLetter(event)) {
    case 'x':
      Cut();
      return true;
    case 'c':
      Copy();
      return true;
    case 'v':
      Paste();
      return true;
    case 'a':
      SelectAll();
      return true;
    default:
      return false;
  }
}

bool CTextEditBoxBase::HandleEditKey(const IKeyEvent& event) {
  const bool extend = event.IsModifierDown(ModifierIndex::kShift);
  const bool control = event.IsModifierDown(ModifierIndex::kControl);
  const std::int32_t function = event.GetFunctionKey();
  // The clipboard's older keys: Shift+Delete cuts, Ctrl+Insert copies, Shift+Insert pastes.
  if (function == KeyUnit::kInsert) {
    if (control == extend) return false;
    if (control) {
      Copy();
    } else {
      Paste();
    }
    return true;
  }
  if (event.GetKey() == KeyCodes::kDelete && extend && !control) {
    Cut();
    return true;
  }
  if (function == KeyUnit::kHome || function == KeyUnit::kEnd) {
    mState.MoveTo(function == KeyUnit::kHome ? 0 : mState.GetText().size(), extend);
    RestartBlink();
    Repaint();
    return true;
  }
  switch (event.GetKey()) {
    case KeyCodes::kLeft:
    case KeyCodes::kRight: {
      const int direction = event.GetKey() == KeyCodes::kLeft ? -1 : 1;
      if (control) {
        mState.MoveByWord(direction, extend);
      } else {
        mState.MoveBy(direction, extend);
      }
      break;
    }
    case KeyCodes::kUp:
    case KeyCodes::kDown:
      // One line: up and down go to its start and its end.
      mState.MoveTo(event.GetKey() == KeyCodes::kUp ? 0 : mState.GetText().size(), extend);
      break;
    case KeyCodes::kBackspace:
    case KeyCodes::kDelete: {
      const bool backward = event.GetKey() == KeyCodes::kBackspace;
      if (control ? mState.DeleteWord(backward) : mState.Delete(backward)) TextChanged();
      return true;
    }
    default: {
      std::string typed;
      if (!TypedCharacter(event, typed)) return false;
      if (mState.Insert(typed)) TextChanged();
      return true;
    }
  }
  RestartBlink();
  Repaint();
  return true;
}

std::size_t CTextEditBoxBase::IndexAt(int x) {
  const std::string& text = mState.GetText();
  const int target = x - kPadding + mScroll;
  if (target <= 0 || text.empty()) return 0;
  CMeasure measure(Font());
  // The last character start whose left edge lies at or before x, found by halving.
  std::size_t low = 0;
  std::size_t high = text.size();
  while (low < high) {
    std::size_t middle = CTextEditState::PreviousBoundary(text, CTextEditState::NextBoundary(text, (low + high) / 2));
    if (middle <= low) middle = CTextEditState::NextBoundary(text, low);
    if (measure.Width(text.substr(0, middle)) <= target) {
      low = middle;
    } else {
      high = CTextEditState::PreviousBoundary(text, middle);
      if (high < low) high = low;
    }
  }
  if (low >= text.size()) return text.size();
  // The nearer edge of the character under x.
  const std::size_t next = CTextEditState::NextBoundary(text, low);
  const int left = measure.Width(text.substr(0, low));
  const int right = measure.Width(text.substr(0, next));
  return target - left > right - target ? next : low;
}

CTextEditBoxBase::CTargets::CTargets(CTextEditBoxBase& owner)
    : CMouseTarget(owner.CWidget::GetMouseTarget()),
      CKeyboardTarget(owner.CWidget::GetKeyboardTarget()),
      mOwner(owner) {}

void CTextEditBoxBase::CTargets::OnLeftButtonDown(const IMouseEvent& event) {
  if (!mOwner.IsEnabled()) return;
  mOwner.mSelectAllOnRelease = mOwner.mFreshFocus && !event.IsModifierDown(ModifierIndex::kShift);
  mOwner.mFreshFocus = false;
  mOwner.mState.MoveTo(mOwner.IndexAt(event.GetPosition().x), event.IsModifierDown(ModifierIndex::kShift));
  mOwner.mSelecting = true;
  mOwner.RestartBlink();
  mOwner.Repaint();
}

void CTextEditBoxBase::CTargets::OnMouseDrag(const IMouseEvent& event) {
  if (!mOwner.mSelecting) return;
  mOwner.mState.MoveTo(mOwner.IndexAt(event.GetPosition().x), true);
  // A drag that selects a range keeps it.
  if (mOwner.mState.HasSelection()) mOwner.mSelectAllOnRelease = false;
  mOwner.Repaint();
}

void CTextEditBoxBase::CTargets::OnLeftButtonUp(const IMouseEvent& event) {
  mOwner.mSelecting = false;
  if (mOwner.mSelectAllOnRelease) mOwner.SelectAll();
  mOwner.mSelectAllOnRelease = false;
}

void CTextEditBoxBase::CTargets::OnLeftDoubleClick(const IMouseEvent& event) {
  mOwner.mSelecting = false;
  if (mOwner.IsEnabled()) mOwner.SelectAll();
}

bool CTextEditBoxBase::CTargets::AcceptsKey(const IKeyEvent& event) {
  if (!mOwner.IsEnabled()) return false;
  const std::uint8_t key = event.GetKey();
  // Return going down belongs to the window (its default button); its release to the field. The
  // default button's click may read the value: what was typed is written before it goes on.
  if (key == KeyCodes::kReturn) {
    if (IsRelease(event)) return true;
    if (mOwner.mEditing) mOwner.WriteValue();
    return false;
  }
  // Escape goes on to the window (a dialog closes on it) once the field has let go of what was typed.
  if (key == KeyCodes::kEscape) {
    if (mOwner.mEditing && !IsRelease(event)) mOwner.Revert();
    return false;
  }
  if (key == KeyCodes::kTab)
    return mOwner.mEditing && !event.IsModifierDown(ModifierIndex::kControl) &&
           !event.IsModifierDown(ModifierIndex::kOption);
  if (event.IsModifierDown(ModifierIndex::kOption)) return false;
  const bool control = event.IsModifierDown(ModifierIndex::kControl);
  const bool shift = event.IsModifierDown(ModifierIndex::kShift);
  const std::int32_t function = event.GetFunctionKey();
  if (function == KeyUnit::kHome || function == KeyUnit::kEnd) return true;
  if (function == KeyUnit::kInsert) return control != shift;
  // Ctrl with the arrows and the deletions goes by words.
  if (control)
    return (IsPlainControl(event) && ShortcutLetter(event) != 0) || key == KeyCodes::kLeft || key == KeyCodes::kRight ||
           key == KeyCodes::kBackspace || key == KeyCodes::kDelete;
  // A character composed by the input method comes without a key of its own (kNone).
  if (IsEditKey(key)) return true;
  std::string typed;
  return TypedCharacter(event, typed);
}

void CTextEditBoxBase::CTargets::OnKeyDown(const IKeyEvent& event) {
  mOwner.mFreshFocus = false;
  if (event.GetKey() == KeyCodes::kTab) {
    mOwner.Commit();
    // The next view takes the focus; the field keeps it when no other view wants it. A field reached so
    // has its text selected, as a click would, so that typing replaces it.
    CViewNode* node = mOwner.GetNode();
    if (node == nullptr ||
        !KeyViewLoop::SelectNextKeyView(mOwner.GetNativeHandle(), event.IsModifierDown(ModifierIndex::kShift)))
      return;
    CViewNode* focused = node->GetFirstResponder();
    if (auto* next = focused ? dynamic_cast<CTextEditBoxBase*>(focused->GetWidget()) : nullptr) next->SelectAll();
    return;
  }
  if (mOwner.HandleShortcut(event) || mOwner.HandleEditKey(event)) return;
  CKeyboardTarget::OnKeyDown(event);
}

void CTextEditBoxBase::CTargets::OnKeyUp(const IKeyEvent& event) {
  if (event.GetKey() == KeyCodes::kReturn && IsRelease(event)) {
    if (mOwner.mEditing) {
      mOwner.Commit();
    } else {
      mOwner.WriteValue();
    }
    // A listener may delete the box: nothing of it is touched afterwards.
    mOwner.mReturnEvent.Notify();
    return;
  }
  if (AcceptsKey(event)) return;
  CKeyboardTarget::OnKeyUp(event);
}

void CTextEditBoxBase::CTargets::OnFocus(const IEvent& event) {
  mOwner.mFreshFocus = true;
  mOwner.BeginEditing();
  CKeyboardTarget::OnFocus(event);
}

void CTextEditBoxBase::CTargets::OnLostFocus(const IEvent& event) {
  mOwner.EndEditing();
  CKeyboardTarget::OnLostFocus(event);
}

void CTextEditBoxBase::CTargets::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) {
  (void)clip;
  const C2DSize size = mOwner.GetSize();
  const C2DRectangle rect(C2DPoint(), size);
  const bool focused = mOwner.HasFocus();
  surface.SetFillColor(mOwner.mBackgroundColor);
  surface.FillRectangle(rect);
  if (mOwner.mBordered) {
    const CRGBColor frame = focused ? kFocusRing : kBorder;
    surface.SetFillColor(frame);
    surface.FillRectangle(C2DRectangle(0, 0, size.width, 1));
    surface.FillRectangle(C2DRectangle(0, size.height - 1, size.width, 1));
    surface.FillRectangle(C2DRectangle(0, 0, 1, size.height));
    surface.FillRectangle(C2DRectangle(size.width - 1, 0, 1, size.height));
  }
  const CTextEditState& state = mOwner.mState;
  const std::string& text = state.GetText();
  surface.SetFont(mOwner.Font());
  surface.SetTransparent(true);
  const int lineHeight = std::max(surface.GetTextExtent("Ag").height, 1);
  const int top = (size.height - lineHeight) / 2;
  const int inner = std::max(size.width - 2 * kPadding, 1);
  const auto width = [&surface, &text](std::size_t end) {
    return surface.GetTextExtent(text.substr(0, end).c_str()).width;
  };
  // The caret stays in view: the text scrolls under it.
  const int caretX = width(state.GetCaret());
  int& scroll = mOwner.mScroll;
  if (caretX - scroll > inner) scroll = caretX - inner;
  if (caretX < scroll) scroll = caretX;
  scroll = std::max(scroll, 0);

  surface.SaveState();
  surface.ClipToRect(C2DRectangle(2, 2, std::max(size.width - 4, 0), std::max(size.height - 4, 0)));
  // Only the focused field shows its selection: one that lost the focus keeps it undrawn.
  const bool selection = focused && state.HasSelection();
  C2DRectangle selected;
  if (selection) {
    const int from = width(state.GetSelectionStart());
    const int to = width(state.GetSelectionEnd());
    selected = C2DRectangle(kPadding + from - scroll, top, to - from, lineHeight);
    surface.SetFillColor(kSelection);
    surface.FillRectangle(selected);
  }
  surface.SetPenColor(mOwner.IsEnabled() ? mOwner.mTextColor : kDisabledText);
  if (!text.empty()) surface.DrawText(text.c_str(), C2DPoint(kPadding - scroll, top));
  if (selection && !text.empty()) {
    surface.SaveState();
    surface.ClipToRect(selected);
    surface.SetPenColor(kSelectedText);
    surface.DrawText(text.c_str(), C2DPoint(kPadding - scroll, top));
    surface.RestoreState();
  }
  if (focused && mOwner.mCaretOn && !state.HasSelection()) {
    surface.SetFillColor(mOwner.mTextColor);
    surface.FillRectangle(C2DRectangle(kPadding + caretX - scroll, top, 1, lineHeight));
  }
  surface.RestoreState();
}

}  // namespace Orvel::GUI::Widgets
