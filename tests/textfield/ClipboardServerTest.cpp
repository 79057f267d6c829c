// The CLIPBOARD selection against other clients: ours served to them as UTF-8, theirs read capped and
// cleaned, and an owner that never answers given up on by the run loop's clock.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXClipboard.h"
#include "tests/x11/XServerSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace OrvelTest {
namespace {

using Orvel::GUI::CRunLoop;
using Orvel::GUI::X11::CXClipboard;

// Every reading moves time on by a tenth of a second.
class CSteppingClock final : public Orvel::GUI::IRunLoopClock {
 public:
  // The first reading gives 0.1 s, and a five-second timeout is used up after about fifty
  // readings, however little real time has passed. The counter is mutable because the reading is
  // const, and atomic so that readings from several threads each advance it.
  std::uint64_t NowNanoseconds() const override { return mNow += 100000000; }

 private:
  mutable std::atomic<std::uint64_t> mNow{0};
};

// What a selection owner answers a request with: the bytes as UTF8_STRING in the requestor's property.
void AnswerWithText(Display* display, const XSelectionRequestEvent& request, const std::string& bytes) {
  // The property is written before the notification is sent, because the requestor reads it as
  // soon as it is told. The 8 is the format: the data are single bytes.
  XChangeProperty(display, request.requestor, request.property, XInternAtom(display, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  XEvent reply{};
  // Selection, target and time are copied from the request so the requestor can match the reply to
  // what it asked.
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = request.property;
  reply.xselection.time = request.time;
  // With an empty event mask the event goes to the client that created the requestor window. It is
  // only queued here; the callers flush or sync the connection.
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

// Another program owning the clipboard on its own connection and thread, answering every request
// with the same bytes.
class CForeignOwner {
 public:
  // Without a display the object stays inert and IsOpen is false. The thread starts last, when all
  // members are initialised and this thread has finished with the connection, so the two do not
  // use it at once.
  explicit CForeignOwner(std::string bytes) : mBytes(std::move(bytes)) {
    mDisplay = XOpenDisplay(nullptr);
    if (!mDisplay) return;
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(mDisplay, XInternAtom(mDisplay, "CLIPBOARD", False), mWindow, CurrentTime);
    // Waits until the server has processed the ownership change, so a request made after
    // construction finds this owner.
    XSync(mDisplay, False);
    mThread = std::thread([this] { Serve(); });
  }
  // The order matters: the serving thread uses the display until it sees the flag and ends, so the
  // display is closed only after the join.
  ~CForeignOwner() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    if (mDisplay) XCloseDisplay(mDisplay);
  }
  bool IsOpen() const { return mDisplay != nullptr; }

 private:
  void Serve() {
    while (!mStop) {
      // Polling the socket is right only when Xlib's own queue is empty, as events already read
      // into it would not wake the poll. The 5 ms limit lets the loop notice mStop while no
      // requests come.
      if (XPending(mDisplay) == 0) {
        pollfd descriptor{ConnectionNumber(mDisplay), POLLIN, 0};
        poll(&descriptor, 1, 5);
        continue;
      }
      XEvent event;
      XNextEvent(mDisplay, &event);
      if (event.type != SelectionRequest) continue;
      AnswerWithText(mDisplay, event.xselectionrequest, mBytes);
      XFlush(mDisplay);
    }
  }

  std::string mBytes;
  Display* mDisplay = nullptr;
  Window mWindow = 0;
  std::thread mThread;
  std::atomic<bool> mStop{false};
};

class ClipboardServer : public testing::Test {
 protected:
  // A skip in SetUp also skips the test body, so the tests can use anchor without checking it.
  void SetUp() override {
    anchor = AnchorDisplay();
    if (!anchor) GTEST_SKIP() << "no X server";
  }
  Display* anchor = nullptr;
};

TEST_F(ClipboardServer, OurTextIsServedToOtherClientsAsUtf8) {
  CRunLoop loop;
  loop.BindToCurrentThread();
  ASSERT_TRUE(CXClipboard::Get().SetText("\xC2\xB5 \xC3\xA9"));
  const Window requestor = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(anchor, "TEST_PASTE", False);
  // Plays the other client on this same thread: it sends the request, then pumps the loop so that
  // our side can answer, for at most 400 rounds of 5 ms, about two seconds. It returns the
  // property's type and bytes, or None and an empty string when refused or unanswered.
  const auto ask = [&](const char* target) {
    XConvertSelection(anchor, XInternAtom(anchor, "CLIPBOARD", False), XInternAtom(anchor, target, False), property,
                      requestor, CurrentTime);
    XSync(anchor, False);
    // Zeroed so that a request without any reply reads as property None, just like a refusal.
    XEvent event{};
    for (int i = 0; i < 400; ++i) {
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      if (XCheckTypedWindowEvent(anchor, requestor, SelectionNotify, &event)) break;
      poll(nullptr, 0, 5);
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    // The length 1024 counts 32-bit units, so up to 4096 bytes are read. True deletes the property
    // once it is read in full, leaving nothing behind for the next request.
    if (event.xselection.property != None &&
        XGetWindowProperty(anchor, requestor, property, 0, 1024, True, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      // Xlib hands out format 32 items as longs, whatever their size on the wire. Three atoms
      // therefore make 24 bytes where a long has eight.
      bytes.assign(reinterpret_cast<char*>(data), format == 32 ? count * sizeof(long) : count);
      XFree(data);
    }
    return std::make_pair(type, bytes);
  };
  const auto [type, text] = ask("UTF8_STRING");
  EXPECT_EQ(type, XInternAtom(anchor, "UTF8_STRING", False));
  EXPECT_EQ(text, "\xC2\xB5 \xC3\xA9");
  const auto [listType, list] = ask("TARGETS");
  EXPECT_EQ(listType, XA_ATOM);
  ASSERT_EQ(list.size(), 3 * sizeof(long));
  long atoms[3] = {};
  // Copied into real longs, since the string's bytes need not be aligned for them.
  list.copy(reinterpret_cast<char*>(atoms), list.size());
  EXPECT_EQ(atoms[0], static_cast<long>(XInternAtom(anchor, "TARGETS", False)));
  EXPECT_EQ(atoms[1], static_cast<long>(XInternAtom(anchor, "TIMESTAMP", False)));
  EXPECT_EQ(atoms[2], static_cast<long>(XInternAtom(anchor, "UTF8_STRING", False)));
  const auto [timeType, time] = ask("TIMESTAMP");
  EXPECT_EQ(timeType, XA_INTEGER);
  ASSERT_EQ(time.size(), sizeof(long));
  long owned = 0;
  time.copy(reinterpret_cast<char*>(&owned), sizeof(long));
  EXPECT_NE(owned, static_cast<long>(CurrentTime)) << "the server's time when we took the selection";
  EXPECT_EQ(ask("PIXMAP").second, "") << "what we do not offer is refused";
  XDestroyWindow(anchor, requestor);
  XSync(anchor, False);
}

TEST_F(ClipboardServer, AnotherOwnersTextIsCappedAndCleaned) {
  CRunLoop loop;
  loop.BindToCurrentThread();
  // Bad bytes first, then three megabytes of a two-byte letter.
  std::string bytes = "\xFF\xC0ok\xED\xA0\x80";
  for (int i = 0; i < 1500000; ++i) bytes += "\xC3\xA9";
  // This owner answers from its own thread, so GetText can wait in place here without blocking the
  // reply.
  CForeignOwner owner(bytes);
  ASSERT_TRUE(owner.IsOpen());
  std::string text;
  ASSERT_TRUE(CXClipboard::Get().GetText(text));
  EXPECT_FALSE(CXClipboard::Get().OwnsSelection());
  EXPECT_LE(text.size(), CXClipboard::kMaxBytes);
  // The lower bound shows that the text was cut at the cap, losing no more than a few bytes, and
  // not dropped or cut much earlier.
  EXPECT_GT(text.size(), CXClipboard::kMaxBytes - 8);
  // The two stray bytes before "ok" and the three-byte surrogate after it are gone, so the first
  // letter follows directly.
  EXPECT_EQ(text.substr(0, 4), "ok\xC3\xA9");
  // "ok" is two bytes and each letter after it two more, so an odd size would mean half a letter
  // at the end.
  EXPECT_EQ(text.size() % 2, 0u) << "whole letters only";
}

TEST_F(ClipboardServer, AnOwnerThatNeverAnswersIsGivenUpOnByTheLoopsClock) {
  CSteppingClock clock;
  CRunLoop loop(&clock);
  loop.BindToCurrentThread();
  // The anchor owns the clipboard and never reads its requests.
  const Window silent = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(anchor, XInternAtom(anchor, "CLIPBOARD", False), silent, CurrentTime);
  // The server must know the silent owner before the text is asked for.
  XSync(anchor, False);
  // Starts non-empty to show that a failed read clears the output.
  std::string text = "left over";
  const auto start = std::chrono::steady_clock::now();
  // The timeout is in nanoseconds: five seconds, or about fifty readings of the stepping clock.
  EXPECT_FALSE(CXClipboard::Get().GetText(text, 5000000000u));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(text.empty());
  EXPECT_LT(waited, std::chrono::seconds(3)) << "five seconds of the loop's clock, far less of the wall's";
  XDestroyWindow(anchor, silent);
  XSync(anchor, False);
}

// Another copy of ours would own the clipboard on this very thread, answering only when the host's
// thread gets back to it: the request must not wait in place.
TEST_F(ClipboardServer, ARequestIsAnsweredByAnOwnerOnTheSameThreadWhileTheLoopRuns) {
  CRunLoop loop;
  loop.BindToCurrentThread();
  const Window owner = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(anchor, "CLIPBOARD", False);
  XSetSelectionOwner(anchor, clipboard, owner, CurrentTime);
  XSync(anchor, False);
  int answers = 0;
  bool got = false;
  std::string text;
  // The callback runs later, from the pumping below, and writes to these locals by reference, so
  // they must outlive the request.
  CXClipboard::Get().RequestText([&](bool ok, const std::string& value) {
    ++answers;
    got = ok;
    text = value;
  });
  EXPECT_EQ(answers, 0) << "nothing waited in place";
  // Each round gives both sides a turn and ends with a 5 ms sleep; the loop stops at the first
  // answer or after about two seconds.
  for (int i = 0; i < 400 && answers == 0; ++i) {
    // The owner's turn on this thread, then ours.
    XEvent event;
    while (XCheckTypedWindowEvent(anchor, owner, SelectionRequest, &event)) {
      AnswerWithText(anchor, event.xselectionrequest, "\xC2\xB5 \xC3\xA9");
      // Pushes the reply to the server before our side is pumped, so it can be picked up in the
      // same round.
      XSync(anchor, False);
    }
    Orvel::GUI::WindowSystem::PumpGUI(loop);
    poll(nullptr, 0, 5);
  }
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(got);
  EXPECT_EQ(text, "\xC2\xB5 \xC3\xA9");
  XDestroyWindow(anchor, owner);
  XSync(anchor, False);
}

TEST_F(ClipboardServer, ARequestToASilentOwnerEndsFalseWhenTheLoopsClockPassesTheTimeout) {
  CSteppingClock clock;
  CRunLoop loop(&clock);
  loop.BindToCurrentThread();
  const Window silent = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(anchor, XInternAtom(anchor, "CLIPBOARD", False), silent, CurrentTime);
  XSync(anchor, False);
  int answers = 0;
  // Starts true, so the false checked below can only come from the callback.
  bool got = true;
  CXClipboard::Get().RequestText(
      [&](bool ok, const std::string&) {
        ++answers;
        got = ok;
      },
      3000000000u);
  // Three seconds are some thirty readings of the stepping clock, while 200 rounds of 2 ms take
  // well under a second of real time unless the pump itself is slow.
  for (int i = 0; i < 200 && answers == 0; ++i) {
    Orvel::GUI::WindowSystem::PumpGUI(loop);
    poll(nullptr, 0, 2);
  }
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(got);
  XDestroyWindow(anchor, silent);
  XSync(anchor, False);
}

}  // namespace
}  // namespace OrvelTest
