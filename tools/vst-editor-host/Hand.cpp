// A user's hand at the editor through XTest (pointer moves, drags, clicks, the wheel, keys, the --editor steps, the
// repaint checks) and what the host hears of it: edit calls and parameters.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

#include "EditorHostSupport.h"

namespace VstEditorHost {

namespace {

// What the host heard in calls, as one line of counts, the parameters named and their values now.
void ReportEditCalls(VstRender::HostedEffect& effect, const char* label,
                     const std::vector<VstRender::HostedEffect::EditCall>& calls) {
  // A gesture is open while begins is one ahead of ends. Begin, automate, end keeps ordered true;
  // an automate with no begin before it compares 0 with 1 and turns it false for good. An opcode
  // that is neither begin nor end counts as automate.
  int begins = 0, automates = 0, ends = 0;
  std::vector<int32_t> touched;
  bool ordered = true;
  for (const auto& call : calls) {
    if (call.opcode == Vst::audioMasterBeginEdit) {
      ordered = ordered && begins == ends;
      ++begins;
    } else if (call.opcode == Vst::audioMasterEndEdit) {
      ++ends;
      ordered = ordered && ends == begins;
    } else {
      ++automates;
      ordered = ordered && begins == ends + 1;
    }
    // A parameter is listed once, in the order of its first call, however often a drag automates
    // it.
    bool known = false;
    for (const int32_t index : touched) known = known || index == call.index;
    if (!known) touched.push_back(call.index);
  }
  std::printf("%s: begin-edit %d, automate %d, end-edit %d, %s\n", label, begins, automates, ends,
              ordered ? "automation inside the gesture" : "automation outside the gesture");
  std::string names;
  for (const int32_t index : touched) names += (names.empty() ? "" : ", ") + effect.ParamName(index);
  std::printf("%s: parameters named: %s\n", label, names.empty() ? "none" : names.c_str());
  // The values are read from the effect now, after the calls, so they show where the gesture left
  // each parameter and not what a single call carried.
  for (const int32_t index : touched)
    std::printf("%s: %s is now %s %s\n", label, effect.ParamName(index).c_str(), effect.ParamDisplay(index).c_str(),
                effect.ParamLabel(index).c_str());
}

// The pointer comes to (x, y) of window as a hand moves it: a few short motion steps, then a rest.
void Approach(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  // XTest places the pointer in root coordinates, so the window's point has to be translated
  // first.
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  constexpr int kSteps = 5;
  // i runs from 4 down to 0, so the pointer starts 12 left of and 8 below the point and the last
  // event lands exactly on it.
  for (int i = kSteps - 1; i >= 0; --i) {
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX - 3 * i, rootY + 2 * i, CurrentTime);
    IdleFor(effect, display, 2);
  }
  // IdleFor sleeps 2 ms a round, so 100 calls rest the pointer for at least 200 ms while the
  // editor goes on being idled.
  IdleFor(effect, display, 100);
}

}  // namespace

// Brings the pointer in from the upper left: six motions from 30 left and 20 above down to the
// point itself, 3 idle calls apart, then a rest of 40. It presses nothing and leaves the edit
// calls untaken, so a later report still finds what the hover caused.
void HandMove(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  constexpr int kSteps = 5;
  for (int i = kSteps; i >= 0; --i) {
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX - 6 * i, rootY - 4 * i, CurrentTime);
    IdleFor(effect, display, 3);
  }
  IdleFor(effect, display, 40);
}

// Turns the wheel one notch up and reports the edit calls this made. The idle calls between the
// event and the report give the plug-in time to answer.
void Wheel(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  Approach(effect, display, window, x, y);
  // Calls heard up to here, the approach's included, are thrown away, so the report holds the
  // notch's alone.
  effect.TakeEditCalls();
  // X has no wheel event in the core protocol: a notch up is a press and release of button 4.
  XTestFakeButtonEvent(display, 4, True, CurrentTime);
  XTestFakeButtonEvent(display, 4, False, CurrentTime);
  IdleFor(effect, display, 20);
  ReportEditCalls(effect, "wheel", effect.TakeEditCalls());
}

// Presses key with the pointer resting at (x, y). X hands a key to the window under the pointer
// when that lies inside the focus window, so the pointer has to arrive first. Reports as Wheel
// does.
void HandKey(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y, const char* key) {
  Approach(effect, display, window, x, y);
  effect.TakeEditCalls();
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  IdleFor(effect, display, 20);
  ReportEditCalls(effect, "key", effect.TakeEditCalls());
}

// Presses at (x, y), moves dy pixels down (up when negative) and releases, then reports the calls
// of the whole gesture. settleCalls is the number of idle calls after the release, for an end-edit
// that comes late. With timed, the wait for the first begin-edit is measured too, before the
// pointer moves.
void Drag(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y, int dy, int settleCalls,
          bool timed) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // Translated once: the drag keeps to this point of the screen even if the window moves under it.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  const int screen = DefaultScreen(display);
  effect.TakeEditCalls();
  XTestFakeMotionEvent(display, screen, rootX, rootY, CurrentTime);
  IdleFor(effect, display, 10);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  std::vector<VstRender::HostedEffect::EditCall> calls;
  // Negative means no begin-edit seen yet; it both ends the wait below and picks the closing line.
  double pressToBeginMs = -1;
  if (timed) {
    // The press has to reach the server before the clock starts, or the time it spends in the
    // client's buffer would count.
    XSync(display, False);
    const auto pressed = std::chrono::steady_clock::now();
    // Gives up after 250 rounds, at least half a second with IdleFor's 2 ms sleep. The time is
    // read after a round, so it is no finer than one round.
    for (int i = 0; i < 250 && pressToBeginMs < 0; ++i) {
      IdleFor(effect, display, 1);
      for (const auto& call : effect.TakeEditCalls()) {
        if (call.opcode == Vst::audioMasterBeginEdit && pressToBeginMs < 0) pressToBeginMs = MillisecondsSince(pressed);
        // Taking the calls removes them from the effect, so they are kept here for the report at
        // the end.
        calls.push_back(call);
      }
    }
  }
  IdleFor(effect, display, 10);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    // Multiplying before dividing spreads the rounding and ends exactly on dy: 25 gives 2, 5, 7,
    // 10, 12 and so on up to 25, where 25 / 10 * i would stop at 20.
    XTestFakeMotionEvent(display, screen, rootX, rootY + dy * i / kSteps, CurrentTime);
    IdleFor(effect, display, 5);
  }
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  IdleFor(effect, display, settleCalls);
  for (const auto& call : effect.TakeEditCalls()) calls.push_back(call);
  ReportEditCalls(effect, "drag", calls);
  if (timed && pressToBeginMs >= 0)
    std::printf("drag: the host's begin-edit came %.1f ms after the press\n", pressToBeginMs);
  else if (timed)
    std::printf("drag: no begin-edit after the press\n");
}

// A plain click: the pointer jumps straight to the point, with none of HandMove's steps. The edit
// calls are left untaken for whoever asks next.
void Click(VstRender::HostedEffect& effect, Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  IdleFor(effect, display, 10);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  IdleFor(effect, display, 5);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  IdleFor(effect, display, 20);
  std::printf("click at %d,%d done\n", x, y);
}

// Tells whether what the editor has drawn piece by piece equals what it draws from scratch. The
// host window is pictured, the editor is made to draw anew by an exposure or by closing and
// opening it, and the second picture is compared with the first.
void RepaintCheck(VstRender::HostedEffect& effect, Display* display, Window host, int width, int height,
                  const std::string& prefix, bool reopen) {
  // Hover shows only while the pointer rests on a control: a reopened editor has none.
  if (reopen) XTestFakeMotionEvent(display, DefaultScreen(display), width + 40, height + 40, CurrentTime);
  IdleFor(effect, display, 10);
  // XGetImage on a window takes in its visible child windows, so the editor inside host is in the
  // picture. It gives null on failure, which is checked before either image is read.
  const auto picture = [&] {
    return XGetImage(display, host, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                     ZPixmap);
  };
  // Has to be taken before the exposure or the close, which replace what is being checked.
  XImage* drawn = picture();
  if (reopen) {
    effect.Dispatch(Vst::effEditClose);
    IdleFor(effect, display, 2);
    // The editor gets the same parent window as before, so both pictures cover the same rectangle;
    // the 30 idle calls let it draw.
    effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host));
    IdleFor(effect, display, 30);
  } else {
    ExposeWhole(display, host);
    XSync(display, False);
    IdleFor(effect, display, 10);
  }
  XImage* full = picture();
  if (!drawn || !full) {
    std::printf("repaint-check: %s: no picture\n", prefix.c_str());
  } else {
    long differ = 0;
    // The box starts inside out, so the first differing pixel sets all four sides. A single one at
    // 5,7 leaves left and right at 5, and right - left + 1 gives a width of 1.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Compares the low 24 bits, the colour; the byte above them in a 32-bit pixel may differ
        // without anything to see.
        if ((XGetPixel(drawn, x, y) & 0xFFFFFF) == (XGetPixel(full, x, y) & 0xFFFFFF)) continue;
        ++differ;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
    WritePng(drawn, width, height, prefix + "-drawn.png");
    WritePng(full, width, height, prefix + "-full.png");
    if (differ == 0)
      std::printf("%s: %s: as %s draws it\n", reopen ? "reopen-check" : "repaint-check", prefix.c_str(),
                  reopen ? "a reopened editor" : "a full repaint");
    else
      std::printf("%s: %s: %ld pixels differ from %s, within %dx%d at %d,%d\n",
                  reopen ? "reopen-check" : "repaint-check", prefix.c_str(), differ,
                  reopen ? "a reopened editor" : "a full repaint", right - left + 1, bottom - top + 1, left, top);
  }
  // One picture may exist without the other, so each is tested by itself; both are needed until
  // the PNGs are written.
  if (drawn) XDestroyImage(drawn);
  if (full) XDestroyImage(full);
}

// Runs one step on the editor inside host. What text means depends on the action: key names, an
// editor step, a parameter, a file or a prefix. x and y matter to the click and the hover alone.
void HandStep(VstRender::HostedEffect& effect, Display* display, Window host, HandAction action, int x, int y,
              const std::string& text, int width, int height) {
  switch (action) {
    case HandAction::kClick:
    case HandAction::kHover:
      HandMove(effect, display, host, x, y);
      // A hover ends here with the pointer left in place, so a following shot can picture it.
      if (action == HandAction::kHover) return;
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      IdleFor(effect, display, 4);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      IdleFor(effect, display, 10);
      return;
    case HandAction::kKeys: {
      size_t from = 0;
      // The bound is <= because from ends one past the text: in "6,comma,Return", 14 long, the
      // last name runs from 8 to 14 and from becomes 15. A comma separates names, so the comma key
      // has to be spelt out.
      while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string name = text.substr(from, comma - from);
        // Moved on before the key is looked up, since the continue for an unknown key would
        // otherwise read the same name forever.
        from = comma + 1;
        const KeySym symbol = XStringToKeysym(name.c_str());
        // Code 0 stands for both a name X does not know and a keysym the keyboard has no key for;
        // it is reported and the remaining names still run.
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0) {
          std::printf("keys: no key %s\n", name.c_str());
          continue;
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        IdleFor(effect, display, 3);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        IdleFor(effect, display, 3);
      }
      IdleFor(effect, display, 10);
      return;
    }
    case HandAction::kEditor:
      if (text == "close") {
        const auto start = std::chrono::steady_clock::now();
        effect.Dispatch(Vst::effEditClose);
        std::printf("effEditClose: %.1f ms\n", MillisecondsSince(start));
      } else if (text == "open") {
        effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host));
      } else if (text == "hide" || text == "show") {
        // The effect is not told: its editor stays open while its parent window goes away and
        // comes back.
        if (text == "hide")
          XUnmapWindow(display, host);
        else
          XMapWindow(display, host);
      } else if (text.rfind("cover", 0) == 0 || text == "uncover") {
        // Kept between steps, as a later uncover has to find it; 0 means none. A second cover
        // while one is up changes nothing.
        static Window cover = 0;
        // The whole editor and a margin, or the rectangle "cover:X,Y,W,H" of it.
        int x = -10, y = -10, w = width + 20, h = height + 20;
        if (text.size() > 5) {
          // Four integers after "cover:", comma-separated; anything else covers nothing.
          const char* at = text.c_str() + 5;
          // at stands on the mark before each number. "cover:5,6,70,80" fills x, y, w and h in
          // turn; "cover:5,6,70" ends at w, where the end of the text is not accepted, and sets w
          // to 0. "uncover" is longer than 5 too and also gets w 0, which its own branch does not
          // read.
          int* const fields[] = {&x, &y, &w, &h};
          bool good = *at == ':';
          for (int* field : fields) {
            if (!good) break;
            char* end = nullptr;
            *field = static_cast<int>(std::strtol(at + 1, &end, 10));
            good = end != at + 1 && (*end == ',' || (field == &h && *end == '\0'));
            at = end;
          }
          if (!good) w = 0;
        }
        if (text == "uncover") {
          if (cover) XDestroyWindow(display, cover);
          // Cleared so that a second uncover destroys nothing and the next cover makes a new
          // window.
          cover = 0;
        } else if (!cover && w > 0 && h > 0) {
          int rootX = 0, rootY = 0;
          Window child = 0;
          XTranslateCoordinates(display, host, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
          XSetWindowAttributes attributes{};
          // The cover is a top-level window; override_redirect keeps a window manager from framing
          // or moving it.
          attributes.override_redirect = True;
          attributes.background_pixel = 0x808080;
          cover = XCreateWindow(display, DefaultRootWindow(display), rootX, rootY, static_cast<unsigned>(w),
                                static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
          XMapRaised(display, cover);
        }
      } else {
        std::printf("editor: no step %s\n", text.c_str());
      }
      IdleFor(effect, display, 10);
      std::printf("editor: %s\n", text.c_str());
      return;
    case HandAction::kEdits: {
      // A negative index means no parameter of that name. Taking the calls empties the list, so
      // the next count starts here, as it does after a wheel, key or drag report.
      const int32_t index = effect.FindParam(text);
      int begins = 0, automates = 0, ends = 0, others = 0;
      for (const auto& call : effect.TakeEditCalls()) {
        if (call.index != index)
          ++others;
        else if (call.opcode == Vst::audioMasterBeginEdit)
          ++begins;
        else if (call.opcode == Vst::audioMasterEndEdit)
          ++ends;
        else
          ++automates;
      }
      std::printf("edits: %s: begin-edit %d, automate %d, end-edit %d, is %s %s, calls on other parameters: %d\n",
                  text.c_str(), begins, automates, ends, index < 0 ? "unknown" : effect.ParamDisplay(index).c_str(),
                  index < 0 ? "" : effect.ParamLabel(index).c_str(), others);
      return;
    }
    case HandAction::kShot:
      std::printf("png: %s %s\n", text.c_str(),
                  WritePng(display, host, 0, 0, width, height, text) ? "written" : "failed");
      return;
    case HandAction::kRepaintCheck:
    case HandAction::kReopenCheck:
      RepaintCheck(effect, display, host, width, height, text, action == HandAction::kReopenCheck);
      return;
  }
}

// Places the pointer without an effect to idle: the sync gets the motion to the server and a fixed
// 50 ms sleep stands in for the rest.
void RestPointerAt(Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XSync(display, False);
  usleep(50000);
}

// The key goes where the pointer is, so that comes first. The sync makes sure the server has both
// events on return; it does not wait for a window to act on them.
void PressKeyAt(Display* display, Window window, int x, int y, KeySym symbol) {
  RestPointerAt(display, window, x, y);
  const KeyCode key = XKeysymToKeycode(display, symbol);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
}

// A snapshot in index order, so values[i] belongs to parameter i; CompareParams relies on that
// when it sets two snapshots side by side.
std::vector<float> ParamValues(VstRender::HostedEffect& effect) {
  std::vector<float> values;
  for (int32_t i = 0; i < effect.Effect()->numParams; ++i)
    values.push_back(effect.Effect()->getParameter(effect.Effect(), i));
  return values;
}

// Tells whether second changed since before was taken with ParamValues, then how far the two
// instances agree on the parameters they share.
void CompareParams(VstRender::HostedEffect& first, VstRender::HostedEffect& second, const std::vector<float>& before) {
  const std::vector<float> after = ParamValues(second);
  long changed = 0;
  for (size_t i = 0; i < after.size() && i < before.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
  std::printf("second instance: %ld parameters changed\n", changed);
  int shared = 0, equal = 0;
  for (int32_t i = 0; i < second.Effect()->numParams; ++i) {
    const std::string name = second.ParamName(i);
    // Matched by name, as the two may be different plug-ins with the same parameter at another
    // index; one that first lacks is left out of both counts.
    const int32_t j = first.FindParam(name);
    if (j < 0) continue;
    ++shared;
    const float a = first.Effect()->getParameter(first.Effect(), j);
    const float b = second.Effect()->getParameter(second.Effect(), i);
    if (a == b)
      ++equal;
    else
      std::printf("parameter %s: first %g, second %g\n", name.c_str(), static_cast<double>(a), static_cast<double>(b));
  }
  std::printf("parameters of both instances: %d, equal: %d\n", shared, equal);
}

}  // namespace VstEditorHost
