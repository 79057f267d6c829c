/*
 * Translates X events into CInputMessage. Read picks the branch by event type and leaves buttons
 * and keys to ReadButton and ReadKey, while other types return a message with only native set.
 * CClickCounter remembers the last press between calls, so one reader has to see the presses of
 * its window in order. CReader at the end wraps this for the platform-neutral interface.
 */
#include "platform/x11/CXInputReader.h"

#include "platform/x11/CXNativeEvent.h"

#include <X11/Xutil.h>

#include <cstdlib>

#include "platform/windowing/InputReader.h"
#include "platform/x11/CXConnection.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/XKeyTranslation.h"

namespace Orvel::GUI::X11 {

int CClickCounter::Press(unsigned int button, Time time, int rootX, int rootY) {
  // Server time is 32-bit milliseconds and wraps; the unsigned difference stays right across it.
  const unsigned long elapsed = static_cast<std::uint32_t>(time - mTime);
  // Time and place are measured from the previous press, not the first. With an interval of 400,
  // presses at 1000, 1300 and 1650 count 1, 2, 3, and one at 2100 starts again at 1. An interval
  // of 0 turns multiple clicks off.
  const bool continues = mCount > 0 && sInterval > 0 && button == mButton && elapsed <= sInterval &&
                         std::abs(rootX - mX) <= kDistance && std::abs(rootY - mY) <= kDistance;
  mCount = continues ? mCount + 1 : 1;
  mButton = button;
  mTime = time;
  mX = rootX;
  mY = rootY;
  return mCount;
}

int CClickCounter::Release(unsigned int button) const {
  // The count stays, so the next press can still continue it. If the other counted button went
  // down in between, this release gets 0.
  return button == mButton ? mCount : 0;
}

CInputMessage CXInputReader::Read(const XEvent& event, INativeEvent* native) {
  CInputMessage message;
  message.native = native;
  switch (event.type) {
    case ButtonPress:
      ReadButton(event.xbutton, true, message);
      break;
    case ButtonRelease:
      ReadButton(event.xbutton, false, message);
      break;
    case MotionNotify: {
      const XMotionEvent& motion = event.xmotion;
      // Only the three real buttons make a drag; the state bits of wheel buttons 4 and 5 are left
      // out.
      constexpr unsigned int kHeld = Button1Mask | Button2Mask | Button3Mask;
      message.kind = (motion.state & kHeld) ? EInputKind::kDrag : EInputKind::kMove;
      message.position = {motion.x, motion.y};
      message.modifiers = ModifiersFromState(motion.state);
      break;
    }
    case EnterNotify:
    case LeaveNotify: {
      const XCrossingEvent& crossing = event.xcrossing;
      message.kind = event.type == EnterNotify ? EInputKind::kEnter : EInputKind::kLeave;
      message.position = {crossing.x, crossing.y};
      message.modifiers = ModifiersFromState(crossing.state);
      break;
    }
    case KeyPress:
    case KeyRelease:
      ReadKey(event.xkey, message);
      break;
    default:
      break;
  }
  return message;
}

void CXInputReader::ReadButton(const XButtonEvent& event, bool press, CInputMessage& message) {
  message.position = {event.x, event.y};
  message.modifiers = ModifiersFromState(event.state);
  switch (event.button) {
    case Button1:
    case Button3: {
      const bool left = event.button == Button1;
      if (press) {
        // Root coordinates, so that a window moving under the pointer between two presses does not
        // change their distance.
        message.clickCount = mClicks.Press(event.button, event.time, event.x_root, event.y_root);
        message.kind = left ? EInputKind::kLeftDown : EInputKind::kRightDown;
      } else {
        message.clickCount = mClicks.Release(event.button);
        message.kind = left ? EInputKind::kLeftUp : EInputKind::kRightUp;
      }
      return;
    }
    case Button2:
      // Does not go through mClicks, so a middle press between two left presses leaves their count
      // alone.
      message.kind = press ? EInputKind::kOtherDown : EInputKind::kOtherUp;
      return;
    case Button4:
    case Button5:
    case 6:  // horizontal scrolling: a wheel message without a vertical step
    case 7:
      // A wheel step is a press and its release; the press is the step.
      if (press) {
        message.kind = EInputKind::kWheel;
        // Button 4 gives 1, button 5 gives -1, and the horizontal ones 0.
        message.wheelDelta = event.button == Button4 ? 1 : event.button == Button5 ? -1 : 0;
      }
      return;
    default:
      // Further buttons (back, forward) have no framework meaning.
      message.kind = press ? EInputKind::kOtherDown : EInputKind::kOtherUp;
      return;
  }
}

void CXInputReader::ReadKey(const XKeyEvent& event, CInputMessage& message) {
  const bool press = event.type == KeyPress;
  // XLookupKeysym wants a non-const event although it only reads it.
  XKeyEvent copy = event;
  // Index 0 names the key itself, whatever modifiers are held; the text below tells what was
  // typed. Xlib's lookups need a display, so an event without one yields neither.
  const KeySym unshifted = event.display ? XLookupKeysym(&copy, 0) : NoSymbol;

  char text[32];
  int length = 0;
  // Presses only: Xlib leaves the result of Xutf8LookupString undefined for a release.
  XIC context = (press && mConnection) ? mConnection->GetInputContext() : nullptr;
  if (context) {
    KeySym typed = NoSymbol;
    Status status = 0;
    length = Xutf8LookupString(context, &copy, text, sizeof text, &typed, &status);
    // With other statuses length does not describe text; on XBufferOverflow it is the size needed,
    // which is larger than the buffer.
    if (status != XLookupChars && status != XLookupBoth) length = 0;
  } else if (event.display) {
    // Releases and connections without an input method: the keysym typed with the modifiers.
    KeySym typed = NoSymbol;
    XLookupString(&copy, nullptr, 0, &typed, nullptr);
    const std::int32_t codePoint = KeysymToCodePoint(typed);
    // A negative value means the keysym has no character, and length stays 0.
    if (codePoint >= 0) {
      // Back to UTF-8 so that both paths share one reading.
      if (codePoint < 0x80) {
        text[length++] = static_cast<char>(codePoint);
      } else if (codePoint < 0x800) {
        // Two bytes: 0xE9 becomes C3 A9.
        text[length++] = static_cast<char>(0xC0 | (codePoint >> 6));
        text[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
      } else {
        // Three bytes: 0x20AC becomes E2 82 AC.
        text[length++] = static_cast<char>(0xE0 | (codePoint >> 12));
        text[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
      }
    }
  }
  ReadKeyMessage(press, unshifted, event.state, text, length, message);
  message.position = {event.x, event.y};
}

}  // namespace Orvel::GUI::X11

namespace Orvel::GUI::WindowSystem {

namespace {

// Holds one CXInputReader for its whole life, so that the click count carries over from one Read
// to the next.
class CReader final : public IInputReader {
 public:
  explicit CReader(X11::CXConnection* connection) : mReader(connection) {}
  CInputMessage Read(INativeEvent& event) override {
    const PlatformEvent* platform = event.GetPlatformEvent();
    if (!platform) return CInputMessage{};
    return mReader.Read(X11::XEventOf(*platform), &event);
  }

 private:
  X11::CXInputReader mReader;
};

}  // namespace

std::unique_ptr<IInputReader> CreateInputReader(WindowHandle window) {
  const X11::CXWindow* own = X11::CXWindow::FromHandle(window);
  // A window that is not ours gives a null connection; ReadKey then takes the keysym path, without
  // composed text. The plain pointer does not keep the connection alive, so it must outlast the
  // reader.
  return std::make_unique<CReader>(own ? own->GetConnection().get() : nullptr);
}

WindowId CNativeEvent::GetReceiver() const {
  return Core::MakeWindowId(X11::XEventOf(*mEvent).xany.window);
}

// The X event type number stands in as the selector.
int CNativeEvent::GetSelector() const {
  return X11::XEventOf(*mEvent).type;
}

}  // namespace Orvel::GUI::WindowSystem
