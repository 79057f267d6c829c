/*
 * Shows a message box model in a modal window and waits until its answer has ended. Run creates
 * the window, lays out the text, builds the panel with its buttons and then pumps the run loop.
 * Button commands and window keys write their code into one shared CModalAnswer, while a closed
 * window just stops the loop and Run then records that no button was pressed. The model and the
 * answer must outlive the window, which keeps references to them.
 */
#include "gui/dialogs/CMessageBoxWindow.h"

#include <algorithm>
#include <string>

#include "graphics/fonts/CFont.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/controls/CButton.h"
#include "gui/controls/ControlLook.h"
#include "gui/window/CWindow.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/WindowUtils.h"

#include "gui/dialogs/DialogColors.h"
#include "gui/native/ToolkitPalette.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;

namespace {

constexpr CRGBColor kText = Palette::kText;
constexpr CRGBColor kIconMark{255, 255, 255};

CRGBColor IconColor(EMessageKind kind) {
  switch (kind) {
    case EMessageKind::kError:
      return CRGBColor{200, 40, 40};
    case EMessageKind::kWarning:
      return CRGBColor{225, 160, 20};
    case EMessageKind::kInformation:
      break;
  }
  return CRGBColor{0x2B, 0x8F, 0x97};
}

const char* IconMark(EMessageKind kind) {
  switch (kind) {
    case EMessageKind::kError:
      return "\xC3\x97";  // multiplication sign
    case EMessageKind::kWarning:
      return "!";
    case EMessageKind::kInformation:
      break;
  }
  return "i";
}

// Gives each line its own strip of lineHeight, starting at the top of rect. An empty line draws
// nothing but still moves y, so blank lines in the text keep their space.
void DrawLines(Graphics::IDrawSurface& surface, const std::vector<std::string>& lines, const C2DRectangle& rect,
               int lineHeight) {
  Graphics::CTextFormat format;
  format.hAlign = Graphics::CTextFormat::kLeft;
  format.vAlign = Graphics::CTextFormat::kTop;
  int y = rect.y;
  for (const std::string& line : lines) {
    if (!line.empty()) surface.DrawTextInRect(line.c_str(), C2DRectangle(rect.x, y, rect.width, lineHeight), format);
    y += lineHeight;
  }
}

}  // namespace

const Graphics::IFont& GetMessageBoxHeadingFont() {
  // An object, destroyed when the library unloads (before the controls' font it copies, made first).
  static Graphics::CFont font = [] {
    Graphics::CFont made(ControlLook::GetControlFont());
    made.SetWeight(700);
    return made;
  }();
  return font;
}

const Graphics::IFont& GetMessageBoxBodyFont() {
  return ControlLook::GetControlFont();
}

class CMessageBoxPanel::CGraphics final : public IWidgetGraphics {
 public:
  explicit CGraphics(const CMessageBoxPanel& panel) : mPanel(panel) {}

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override {
    const CMessageBoxLayout& layout = mPanel.mLayout;
    surface.SetFillColor(Dialogs::kDialogBackground);
    surface.FillRectangle(clip.GetBounds());
    surface.SetTransparent(true);
    // The icon: a badge in the kind's colour with its mark.
    if (!layout.icon.IsEmpty()) {
      surface.SetFillColor(IconColor(mPanel.mModel.kind));
      surface.FillRectangle(layout.icon);
      Graphics::CFont mark(GetMessageBoxHeadingFont());
      // The mark takes three quarters of the badge's height: a badge of 32 gives 24. The font is a
      // local copy, so the shared heading font keeps its size.
      mark.SetHeight(layout.icon.height * 3 / 4);
      surface.SetFont(mark);
      surface.SetPenColor(kIconMark);
      Graphics::CTextFormat centred;
      centred.hAlign = Graphics::CTextFormat::kHCenter;
      centred.vAlign = Graphics::CTextFormat::kVCenter;
      surface.DrawTextInRect(IconMark(mPanel.mModel.kind), layout.icon, centred);
    }
    surface.SetPenColor(kText);
    surface.SetFont(GetMessageBoxHeadingFont());
    const int headingLines = static_cast<int>(layout.headingLines.size());
    // The layout gives the height of the whole heading, so the line height is worked out here: 2
    // lines in 40 pixels give 20 each. The test avoids dividing by zero when there is no heading.
    const int headingLineHeight = headingLines > 0 ? layout.headingRect.height / headingLines : 0;
    DrawLines(surface, layout.headingLines, layout.headingRect, headingLineHeight);
    surface.SetFont(GetMessageBoxBodyFont());
    DrawLines(surface, layout.bodyLines, layout.bodyRect, layout.lineHeight);
  }
  bool HitTest(const C2DPoint& /*point*/) override { return true; }
  // Draw fills the clip's bounds before anything else, so nothing behind the panel needs to show
  // through.
  bool IsTransparent() const override { return false; }
  void SetSize(const C2DSize& /*size*/) override {}

 private:
  const CMessageBoxPanel& mPanel;
};

// Ends the answer with its button's code; the modal run closes the window afterwards, outside the
// button's own click dispatch.
class CMessageBoxPanel::CPress final : public Core::ICommand {
 public:
  CPress(CModalAnswer& answer, int index) : mAnswer(answer), mIndex(index) {}
  void Execute() override { mAnswer.End(CModalAnswer::kFirstButton + mIndex); }

 private:
  CModalAnswer& mAnswer;
  int mIndex;
};

CMessageBoxPanel::CMessageBoxPanel(const CMessageBoxModel& model, const CMessageBoxLayout& layout, CModalAnswer& answer)
    : mModel(model), mLayout(layout), mAnswer(answer), mGraphics(std::make_unique<CGraphics>(*this)) {
  SetSize(layout.size);
}

CMessageBoxPanel::~CMessageBoxPanel() {
  // The buttons were given raw pointers to the commands in mPresses, paired by index. The
  // listeners are removed while both objects still exist, and the buttons go before the commands.
  for (std::size_t i = 0; i < mButtons.size(); ++i) mButtons[i]->GetClickEvent()->RemoveAllListener(mPresses[i].get());
  mButtons.clear();
}

bool CMessageBoxPanel::Build(Core::ViewHandle parentView) {
  SetSize(mLayout.size);
  if (!Create(parentView)) return false;
  // Stops at the shorter list, so neither the titles nor the rectangles are read past their end.
  const std::size_t count = std::min(mModel.buttons.size(), mLayout.buttonRects.size());
  for (std::size_t i = 0; i < count; ++i) {
    auto button = std::make_unique<Widgets::CButton>();
    const C2DRectangle& rect = mLayout.buttonRects[i];
    button->SetPosition(C2DPoint(rect.x, rect.y));
    button->SetSize(C2DSize(rect.width, rect.height));
    if (!button->Create(*this)) return false;
    button->SetTitle(mModel.buttons[i].c_str());
    // Return presses it: shown as the window's default.
    if (static_cast<int>(i) == mModel.GetReturnButton()) button->SetDefault(true);
    // The command carries the button's index in the model: the second button ends the run with
    // 1001, which maps back to 1.
    auto press = std::make_unique<CPress>(mAnswer, static_cast<int>(i));
    button->GetClickEvent()->AddListener(press.get());
    // Both lists grow together, after the button was created. If a later button fails, the
    // destructor still finds a command for every button it holds.
    mButtons.push_back(std::move(button));
    mPresses.push_back(std::move(press));
  }
  return true;
}

IWidgetGraphics* CMessageBoxPanel::GetGraphics() {
  return mGraphics.get();
}

namespace {

// The box's top-level window: its close box closes it (no button); Return and Escape answer as the
// model says.
class CMessageBoxWindow final : public CWindow {
 public:
  CMessageBoxWindow(const CMessageBoxModel& model, CModalAnswer& answer) : mModel(model), mAnswer(answer) {}

 protected:
  bool DoCreate(WindowSystem::WindowHandle parent) override { return CreateNativeWindow(parent, kClosablePanelStyle); }
  // Just ends the answer and leaves closing the window to Run. Returning false marks the key as
  // not handled here.
  bool OnWindowKey(const CInputMessage& message) override {
    if (message.kind != EInputKind::kKeyDown) return false;
    int button = -1;
    if (message.key == KeyCodes::kReturn)
      button = mModel.GetReturnButton();
    else if (message.key == KeyCodes::kEscape)
      button = mModel.GetEscapeButton();
    // Escape in a box with "Yes" and "No" gives -1 and stops here. The upper bound covers a model
    // without buttons, for which GetReturnButton still says 0.
    if (button < 0 || button >= static_cast<int>(mModel.buttons.size())) return false;
    mAnswer.End(CModalAnswer::kFirstButton + button);
    return true;
  }

 private:
  const CMessageBoxModel& mModel;
  CModalAnswer& mAnswer;
};

// The first heading line (or the first bit of the body) as the window's title.
std::string TitleOf(const CMessageBoxLayout& layout) {
  if (!layout.headingLines.empty()) return layout.headingLines.front();
  if (!layout.bodyLines.empty()) return layout.bodyLines.front();
  return std::string();
}

}  // namespace

bool CMessageBoxWindowView::Run(const CMessageBoxModel& model, CModalAnswer& answer) {
  CRunLoop* loop = CRunLoop::GetCurrent();
  // The modal wait below pumps this loop, so without one the box is reported as not shown.
  if (loop == nullptr) return false;
  CMessageBoxLayout layout;
  CMessageBoxPanel panel(model, layout, answer);
  CMessageBoxWindow window(model, answer);
  window.SetSize(C2DSize(100, 50));
  // Kept hidden until the content, title and position are set; ShowOnTop then reveals it.
  window.Show(false);
  // The window first: it opens the connection the screen's size is read from.
  if (!window.CreateWithParent(model.owner)) return false;
  const CFontTextMeasure heading(GetMessageBoxHeadingFont());
  const CFontTextMeasure body(GetMessageBoxBodyFont());
  // The panel was constructed before this layout was filled in, so Build must come after this
  // line; it sets the panel's size again.
  layout = LayOutMessageBox(model, heading, body, WindowSystem::GetScreenSize());
  if (!panel.Build(window.GetContentView())) {
    window.Close();
    return false;
  }
  window.SetContent(&panel, false);
  window.SetTitle(TitleOf(layout).c_str());
  CenterWindow(window);
  window.ShowOnTop();
  // Kept as a plain value because the loop condition and EndModal still need it after the window
  // may have closed.
  const WindowSystem::WindowHandle own = window.GetNativeHandle();
  // Checked before BeginModal, so this early exit has no modal state to undo.
  if (!WindowSystem::IsOwnWindow(own)) {
    window.Close();
    return false;
  }
  // Boxes can nest: a box opened while this one runs puts this panel back when it ends, and this
  // one then restores what was there before it.
  CMessageBoxPanel* const outer = sShownPanel;
  sShownPanel = &panel;
  WindowSystem::BeginModal(own);
  // A window that closed or lost its server can give no answer any more: that ends the run too.
  WindowSystem::RunModalLoop(
      *loop, [&] { return answer.IsEnded() || !window.IsCreated() || !WindowSystem::IsWindowAlive(own); });
  WindowSystem::EndModal(own);
  sShownPanel = outer;
  // Has no effect if a button, a key or the timeout has already ended the answer. Otherwise the
  // loop stopped because the window went away, which counts as no button.
  answer.End(CModalAnswer::kNoButton);
  // The panel is a local of this function, so the window lets go of it before closing.
  window.SetContent(nullptr, false);
  window.Close();
  window.FinishClose();
  // True means the box was shown, even if no button was pressed; the code itself is in answer.
  return true;
}

}  // namespace Orvel::GUI
