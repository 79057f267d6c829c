// The run's gestures at the open editor: --drag, --click and its menus, the steps in command-line order, the second
// editor's click and --follow.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

#include "EditorHost.h"
#include "EditorHostSupport.h"
#include "Options.h"

namespace VstEditorHost {

// Sends pointer and key input to the open editor and prints what came of it, by comparing
// pictures, parameter values or state bytes. ReportHostedWindows stands between the single drag
// and click and the listed steps: it records the hosted windows that RunStep and
// ClickOnTheSecondEditor need, and the pictures that FollowTheGestures later compares and frees.
// The idle calls between a gesture and its check matter, as they give the plug-in its turns to act
// and redraw. FollowTheGestures closes and reopens the editor, so it comes after the other
// gestures.
int EditorHost::DragOnTheEditor() {
  const Options& o = mOptions;
  if (o.dragX < 0) return kGoOn;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(mDisplay, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "vst-editor-host: no XTest\n");
    return 77;
  }
  // Only with a full rectangle is the drag's effect compared; without one the drag is still made,
  // but no picture is taken.
  const bool graph = o.graphX >= 0 && o.graphW > 0 && o.graphH > 0;
  XImage* before = graph ? XGetImage(mDisplay, mHost, o.graphX, o.graphY, static_cast<unsigned>(o.graphW),
                                     static_cast<unsigned>(o.graphH), AllPlanes, ZPixmap)
                         : nullptr;
  if (graph && !o.png.empty()) WritePng(mDisplay, mHost, mWidth, mHeight, o.png + ".before.png");
  Drag(mEffect, mDisplay, mHost, o.dragX, o.dragY, o.dragDY);
  // XGetImage gives null when it fails, for instance for a rectangle reaching outside the window;
  // the drag then stands without a comparison. Images it does give belong to the caller and are
  // destroyed below.
  if (before) {
    // The curve follows the engine's new response.
    IdleFor(mEffect, mDisplay, 50);
    XImage* after = XGetImage(mDisplay, mHost, o.graphX, o.graphY, static_cast<unsigned>(o.graphW),
                              static_cast<unsigned>(o.graphH), AllPlanes, ZPixmap);
    if (after) {
      CompareGraph(before, after, o.graphW, o.graphH);
      XDestroyImage(after);
    }
    XDestroyImage(before);
  }
  return kGoOn;
}

int EditorHost::ClickOnTheEditor() {
  const Options& o = mOptions;
  if (o.clickX < 0) return kGoOn;
  // A menu the click opens is pictured with the editor and closed by the answerer.
  const std::vector<float> before = ParamValues(mEffect);
  // Told before the click, because the menu is handled on the answerer's thread, perhaps while
  // Click still waits inside the plug-in. Until a host window is set here, the answerer passes
  // over pop-up menus.
  mAnswerer.PictureMenusWith(mHost, o.menuHoverX, o.menuHoverY, o.menuPick);
  Click(mEffect, mDisplay, mHost, o.clickX, o.clickY);
  // The picked item may take effect only in later idle calls, so 20 of them pass before the values
  // are read again.
  if (o.menuPick && !gWhileOpenSent) IdleFor(mEffect, mDisplay, 20);
  if (gWhileOpenSent) return EndAfterWhileOpen();
  if (o.menuPick) {
    const std::vector<float> after = ParamValues(mEffect);
    long changed = 0;
    // Values are compared exactly, so the smallest change counts: 0.5, 0.2 becoming 0.5, 0.3 gives
    // 1. Should the lists differ in length, only their common part is compared.
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
    std::printf("parameters changed by the pick: %ld\n", changed);
  }
  return kGoOn;
}

int EditorHost::ReportHostedWindows() {
  const Options& o = mOptions;
  if (!o.hostedTitle.empty()) {
    IdleFor(mEffect, mDisplay, 20);
    mHosted = HostedWindows(mDisplay, o.hostedTitle);
    ReportHosted(mDisplay, mHosted, o.dialogPrefix, mHostedCount);
  }
  // Four numbers make a rectangle and an incomplete rest is ignored: ten numbers give two
  // pictures. A failed picture is stored as null, which keeps each index in step with its
  // rectangle.
  for (size_t r = 0; r + 3 < o.followRect.size(); r += 4)
    mFollowBefore.push_back(XGetImage(mDisplay, mHost, o.followRect[r], o.followRect[r + 1],
                                      static_cast<unsigned>(o.followRect[r + 2]),
                                      static_cast<unsigned>(o.followRect[r + 3]), AllPlanes, ZPixmap));
  return kGoOn;
}

int EditorHost::RunSteps() {
  for (const Step& step : mOptions.steps) RunStep(step);
  return kGoOn;
}

// The meaning of a step's numbers depends on its kind. Most kinds finish inside the switch; the
// two for hosted windows break out of it and share the code below, which needs a window found
// earlier.
void EditorHost::RunStep(const Step& step) {
  switch (step.kind) {
    case Step::kHandKey:
      HandKey(mEffect, mDisplay, mHost, step.x, step.y, step.text.c_str());
      return;
    case Step::kWheel:
      Wheel(mEffect, mDisplay, mHost, step.x, step.y);
      return;
    case Step::kHandDrag:
      HandMove(mEffect, mDisplay, mHost, step.x, step.y);
      // For drags pickY holds the vertical distance, not a place in a menu.
      Drag(mEffect, mDisplay, mHost, step.x, step.y, step.pickY);
      return;
    case Step::kAutomate: {
      // The last equals sign divides name and value, so a name may hold one itself: "a=b=0.5" sets
      // "a=b" to 0.5.
      const size_t equal = step.text.rfind('=');
      const std::string name = step.text.substr(0, equal == std::string::npos ? 0 : equal);
      char* end = nullptr;
      long index = std::strtol(name.c_str(), &end, 10);
      if (end == name.c_str() || *end != '\0') index = mEffect.FindParam(name);
      // Without an equals sign the name is empty, and whatever the lookup made of that, the step
      // is turned down here.
      if (equal == std::string::npos || index < 0 || index >= mEffect.Effect()->numParams) {
        std::printf("automate: no parameter %s\n", step.text.c_str());
        return;
      }
      const double value = std::strtod(step.text.c_str() + equal + 1, nullptr);
      // Values are held to the range 0 to 1: 1.7 becomes 1 and -0.2 becomes 0. Text that is no
      // number reads as 0.
      mEffect.Effect()->setParameter(mEffect.Effect(), static_cast<int32_t>(index),
                                     static_cast<float>(value < 0 ? 0 : (value > 1 ? 1 : value)));
      return;
    }
    case Step::kAudio:
      // Stopping waits for the block in progress and ends the calls to process, while "silent"
      // keeps them coming with zeros as input.
      if (step.text == "stop")
        mAudio.Stop();
      else if (step.text == "start")
        mAudio.Start();
      else if (step.text == "silent" || step.text == "noise")
        mAudio.SetSilent(step.text == "silent");
      else
        std::printf("audio: no step %s\n", step.text.c_str());
      return;
    // x is a time in milliseconds here. The plug-in gets its idle calls throughout, so the rest
    // may overrun by the length of the last one; 0 makes none.
    case Step::kRest: {
      const auto from = std::chrono::steady_clock::now();
      while (MillisecondsSince(from) < step.x) IdleFor(mEffect, mDisplay, 1);
      return;
    }
    case Step::kHandClick:
    case Step::kHandHover:
    case Step::kKeys:
    case Step::kEditor:
    case Step::kEdits:
    case Step::kShot:
    case Step::kRepaintCheck:
    case Step::kReopenCheck:
      // The chain ends in kShot without testing for it, so a kind added to these labels needs an
      // arm of its own or it is taken for a shot.
      HandStep(mEffect, mDisplay, mHost,
               step.kind == Step::kHandClick      ? HandAction::kClick
               : step.kind == Step::kHandHover    ? HandAction::kHover
               : step.kind == Step::kKeys         ? HandAction::kKeys
               : step.kind == Step::kEditor       ? HandAction::kEditor
               : step.kind == Step::kEdits        ? HandAction::kEdits
               : step.kind == Step::kRepaintCheck ? HandAction::kRepaintCheck
               : step.kind == Step::kReopenCheck  ? HandAction::kReopenCheck
                                                  : HandAction::kShot,
               step.x, step.y, step.text, mWidth, mHeight);
      // The second editor, drawn beside the first, is looked at too.
      if (mSecond && (step.kind == Step::kRepaintCheck || step.kind == Step::kReopenCheck))
        RepaintCheck(*mSecond, mDisplay, mSecondHost, mWidth, mHeight, step.text + "-second",
                     step.kind == Step::kReopenCheck);
      return;
    case Step::kClick:
      // This also sets the answerer's menu count back to zero, so the first menu of this click is
      // not taken for a submenu of the one before. With a submenu place of 0 or more, that first
      // menu is only pointed at and the pick falls in the next.
      mAnswerer.PictureMenusWith(mHost, step.pickX, step.pickY, true);
      mAnswerer.PickSubmenusAt(step.submenuX, step.submenuY);
      Click(mEffect, mDisplay, mHost, step.x, step.y);
      IdleFor(mEffect, mDisplay, 20);
      return;
    case Step::kDragHosted:
    case Step::kMoveHosted:
      break;
  }
  // The list is filled once, before the steps, and stays empty without a hosted title; a window
  // that opens during the steps is not in it.
  if (mHosted.empty()) {
    std::printf("no hosted window to %s\n", step.kind == Step::kDragHosted ? "drag in" : "move");
    return;
  }
  if (step.kind == Step::kDragHosted) {
    // The pixels are copied before the drag, as the window itself can only show its present state
    // afterwards.
    const std::vector<unsigned long> before = PixelsOf(mDisplay, mHosted.front());
    // The hosted editor runs on its window's own timer, its gestures reach us through the skin's queue.
    Drag(mEffect, mDisplay, mHosted.front(), step.x, step.y, step.pickY, 150, true);
    std::printf("hosted editor changed by the drag: %s\n",
                PixelsOf(mDisplay, mHosted.front()) != before ? "yes" : "no");
  } else {
    XMoveWindow(mDisplay, mHosted.front(), step.x, step.y);
    IdleFor(mEffect, mDisplay, 30);
  }
  // Both kinds end with a report of the first hosted window, which is the one they acted on.
  ReportHosted(mDisplay, {mHosted.front()}, mOptions.dialogPrefix, mHostedCount);
}

int EditorHost::ReportChunkTexts() {
  if (mOptions.chunkTexts.empty()) return kGoOn;
  const std::vector<char> chunk = mEffect.GetChunk();
  for (const std::string& text : mOptions.chunkTexts) {
    // The text is sought as raw bytes anywhere in the state, so a match says nothing of where it
    // stands. All texts are checked against the same copy of the state.
    const bool found = std::search(chunk.begin(), chunk.end(), text.begin(), text.end()) != chunk.end();
    std::printf("chunk has %s: %s\n", text.c_str(), found ? "yes" : "no");
  }
  return kGoOn;
}

int EditorHost::ClickOnTheSecondEditor() {
  const Options& o = mOptions;
  if (!mSecond || o.secondClickX < 0) return kGoOn;
  const std::vector<float> before = ParamValues(*mSecond);
  // The answerer is turned to the second window, so that its menus are pictured with that editor
  // and measured from its corner.
  mAnswerer.PictureMenusWith(mSecondHost, o.secondPickX, o.secondPickY, true);
  Click(*mSecond, mDisplay, mSecondHost, o.secondClickX, o.secondClickY);
  IdleFor(*mSecond, mDisplay, 20);
  // The first instance gets its turns as well, so that both have handled what is pending before
  // their parameters are compared.
  IdleFor(mEffect, mDisplay, 5);
  CompareParams(mEffect, *mSecond, before);
  if (!mHosted.empty()) {
    // The window the paste brought is the one that was not there before.
    IdleFor(*mSecond, mDisplay, 30);
    // Listed anew, since mHosted dates from before the steps and cannot hold a window that came
    // with this click.
    for (const Window window : HostedWindows(mDisplay, o.hostedTitle)) {
      if (window == mHosted.front()) continue;
      ReportHosted(mDisplay, {window}, o.dialogPrefix, mHostedCount);
      std::printf("hosted editors of both instances look the same: %s\n",
                  PixelsOf(mDisplay, window) == PixelsOf(mDisplay, mHosted.front()) ? "yes" : "no");
    }
  }
  return kGoOn;
}

int EditorHost::ReportWindows() {
  if (!mOptions.reportWindows) return kGoOn;
  IdleFor(mEffect, mDisplay, 20);
  ReportTopLevels(mDisplay, mHost, mSecondHost);
  return kGoOn;
}

int EditorHost::FollowTheGestures() {
  const Options& o = mOptions;
  if (o.followIdle <= 0) return kGoOn;
  const std::vector<int>& rects = o.followRect;
  // The pointer away from the editor, so that no control is hovered in either picture.
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), mWidth + 40, mHeight + 40, CurrentTime);
  IdleFor(mEffect, mDisplay, o.followIdle);
  std::vector<XImage*> shown;
  for (size_t r = 0; r + 3 < rects.size(); r += 4)
    shown.push_back(XGetImage(mDisplay, mHost, rects[r], rects[r + 1], static_cast<unsigned>(rects[r + 2]),
                              static_cast<unsigned>(rects[r + 3]), AllPlanes, ZPixmap));
  if (!o.png.empty()) WritePng(mDisplay, mHost, 0, 0, mWidth, mHeight, o.png + ".followed.png");
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 2);
  // The host window stays the same and only the editor in it is new, so the same rectangles can be
  // read again and compared pixel by pixel.
  mEffect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mHost));
  IdleFor(mEffect, mDisplay, 30);
  for (size_t r = 0; r < shown.size(); ++r) {
    // r counts rectangles, so rectangle 1 starts at number 4. The pictures from before and after
    // were gathered by the same loop rule and share this index.
    const int x = rects[4 * r], y = rects[4 * r + 1], w = rects[4 * r + 2], h = rects[4 * r + 3];
    XImage* fresh =
        XGetImage(mDisplay, mHost, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    // The mask keeps the low 24 bits, so 0xFF102030 and 0x00102030 count as the same pixel
    // whatever the top byte holds.
    long differ = 0;
    for (int py = 0; py < h && shown[r] && fresh; ++py)
      for (int px = 0; px < w; ++px)
        differ += (XGetPixel(shown[r], px, py) & 0xFFFFFF) != (XGetPixel(fresh, px, py) & 0xFFFFFF) ? 1 : 0;
    long moved = 0;
    for (int py = 0; py < h && shown[r] && mFollowBefore[r]; ++py)
      for (int px = 0; px < w; ++px)
        moved += (XGetPixel(shown[r], px, py) & 0xFFFFFF) != (XGetPixel(mFollowBefore[r], px, py) & 0xFFFFFF) ? 1 : 0;
    // The picture made in ReportHostedWindows is freed here but its pointer stays in the list, so
    // this phase can run only once.
    if (mFollowBefore[r]) XDestroyImage(mFollowBefore[r]);
    std::printf("follow: %dx%d at %d,%d %s since before the gestures\n", w, h, x, y,
                moved > 0 ? "changed" : "unchanged");
    // A missing picture leaves the count at 0 and would pass for a match, so it is asked about
    // first.
    if (!shown[r] || !fresh)
      std::printf("follow: %dx%d at %d,%d: no picture\n", w, h, x, y);
    else if (differ == 0)
      std::printf("follow: %dx%d at %d,%d after %d idle calls: as a freshly opened editor shows it\n", w, h, x, y,
                  o.followIdle);
    else
      std::printf("follow: %dx%d at %d,%d after %d idle calls: %ld pixels differ from a freshly opened editor\n", w, h,
                  x, y, o.followIdle, differ);
    if (fresh) XDestroyImage(fresh);
    if (shown[r]) XDestroyImage(shown[r]);
  }
  return kGoOn;
}

}  // namespace VstEditorHost
