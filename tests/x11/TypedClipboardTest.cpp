// Typed data on the X CLIPBOARD against other clients: ours served one target per type, large ones
// incrementally while our loop runs; theirs pasted when sound and refused, with memory bounded and
// the target untouched, when not; a clipboard manager takes our contents when our last editor closes.
#include <gtest/gtest.h>
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/clipboard/CObjectClipboard.h"
#include "core/serialization/IDataStream.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CClipboard.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXClipboard.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/support/AllocCounter.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::GUI::CRunLoop;
using Orvel::GUI::X11::CXClipboard;
using Orvel::GUI::X11::CXLibraryConnection;
using Orvel::System::CClipboard;

// Exercises the typed clipboard from both sides of the X selection protocol. The foreign clients
// each have their own connection and thread: an owner answers our pastes, a requestor reads what
// we copied, and a manager fetches our targets when asked to save. The test thread runs our side,
// pumping the run loop while a requestor is served, and uses the anchor connection to set up and
// inspect server state. A client's results may be read once IsDone is true, because its thread
// fills them without a lock.
constexpr const char* kType = "_CorvaneAudio_-[K]-{0A4E5B51-7A34-4C1E-9D2B-5E7C11A0B001}";

Atom AtomNamed(Display* display, const char* name) {
  // Creates the atom if it does not exist yet. Atoms belong to the server, so the same name gives
  // the same value on every connection.
  return XInternAtom(display, name, False);
}

// Answers a selection request by echoing its fields to the requestor. A property of None means
// refusal; otherwise the data must already be in the property, since the requestor may read it as
// soon as this arrives.
void Reply(Display* display, const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  // With an empty event mask the server sends the event to the client that created the window,
  // whatever that client has selected.
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

// Reads a property whole (format 32 as longs), deleting it.
std::string TakeProperty(Display* display, Window window, Atom property, Atom* typeOut = nullptr) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string bytes;
  // The length counts 32-bit units, so 1 << 24 allows 64 MiB. Passing True deletes the property
  // once it is read to its end, and that deletion is what asks an incremental sender for the next
  // piece.
  if (XGetWindowProperty(display, window, property, 0, 1l << 24, True, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    // Xlib returns format 32 items as longs, so two atoms take 16 bytes where a long has 8; other
    // formats take format / 8 bytes per item.
    bytes.assign(reinterpret_cast<char*>(data), format == 32 ? count * sizeof(long) : count * (format / 8));
    XFree(data);
  }
  // Stays None when the property does not exist, which tells a missing property from an empty one.
  if (typeOut) *typeOut = type;
  return bytes;
}

// Errors of the other programs' connections (a requestor gone while it was still sent pieces) end
// nothing.
int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

// A client on its own connection and thread, running body until told to stop.
class CForeignClient {
 public:
  CForeignClient() {
    // The handler applies to the whole process, not to one connection; Xlib's default one would
    // end the program on the first protocol error.
    XSetErrorHandler(IgnoreXErrors);
    mDisplay = XOpenDisplay(nullptr);
    if (mDisplay) mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
  }
  virtual ~CForeignClient() {
    // Derived classes have already stopped the thread, and joinable makes this second call do
    // nothing. The thread must be joined before its connection is closed.
    Stop();
    if (mDisplay) XCloseDisplay(mDisplay);
  }
  bool IsOpen() const { return mDisplay != nullptr; }
  bool IsDone() const { return mDone; }

 protected:
  // Called last in the constructor of the final class, when the members Run reads are initialised
  // and the virtual call reaches the right override.
  void Start() {
    mThread = std::thread([this] {
      Run();
      // Set after Run has returned, so whoever sees it true also sees everything Run wrote.
      mDone = true;
    });
  }
  virtual void Run() = 0;
  // Every client stops its thread in its own destructor, while Run still has its object.
  void Stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  // The next event within about five seconds, or false.
  bool Next(XEvent& event) {
    // A thousand waits of at most 5 ms. Stop is noticed within one wait, so a join does not have
    // to sit out the full five seconds.
    for (int i = 0; i < 1000 && !mStop; ++i) {
      // XPending also flushes requests not yet sent and picks up events already read from the
      // socket, which poll alone would miss.
      if (XPending(mDisplay) > 0) {
        XNextEvent(mDisplay, &event);
        return true;
      }
      pollfd descriptor{ConnectionNumber(mDisplay), POLLIN, 0};
      poll(&descriptor, 1, 5);
    }
    return false;
  }

  // Once Start has been called, Xlib calls on this connection come from the client's thread alone,
  // until Stop has joined it.
  Display* mDisplay = nullptr;
  Window mWindow = 0;
  std::atomic<bool> mStop{false};
  std::atomic<bool> mDone{false};

 private:
  std::thread mThread;
};

// Another program owning the clipboard and serving kType its own way.
class CForeignOwner final : public CForeignClient {
 public:
  ~CForeignOwner() override { Stop(); }
  enum class Mode { kPlain, kIncremental, kSilent };
  // kIncremental announces announced bytes, sends sent bytes of payload (repeated) and ends the
  // transfer only when finish is true.
  CForeignOwner(Mode mode, std::string payload, std::size_t announced = 0, std::size_t sent = 0, bool finish = true)
      : mMode(mode), mPayload(std::move(payload)), mAnnounced(announced), mSent(sent), mFinish(finish) {
    if (!IsOpen()) return;
    XSetSelectionOwner(mDisplay, AtomNamed(mDisplay, "CLIPBOARD"), mWindow, CurrentTime);
    // Makes sure the server has processed the ownership change before the constructor returns, so
    // that a paste right after it meets this owner.
    XSync(mDisplay, False);
    Start();
  }

 private:
  // Answers requests and keeps the state of one incremental transfer. A request for the type in
  // kIncremental mode sets requestor, property and offset; from then on each deletion of that
  // property by the reader brings the next piece, and an empty piece marks the end.
  void Run() override {
    const Atom type = AtomNamed(mDisplay, kType);
    Window requestor = 0;
    Atom property = None;
    std::size_t offset = 0;
    bool ended = false;
    XEvent event;
    while (!mStop) {
      if (!Next(event)) continue;
      // Writing a piece causes a notification too, but with state PropertyNewValue, so only the
      // reader's deletions move the transfer on. Before the first incremental request, requestor
      // is 0 and nothing matches.
      if (event.type == PropertyNotify && event.xproperty.window == requestor && event.xproperty.atom == property &&
          event.xproperty.state == PropertyDelete && !ended) {
        // For 1 MiB this gives 16 pieces of 65536 bytes and then one of 0, which is the end mark
        // of the protocol.
        const std::size_t piece = std::min<std::size_t>(65536, mSent - offset);
        if (piece == 0 && !mFinish) continue;  // stops half-way
        // Continues the repeated payload at the position reached so far, so the pieces join
        // without a seam; the resize below cuts off what the last append added too much.
        std::string bytes;
        while (bytes.size() < piece) bytes += mPayload.substr((offset + bytes.size()) % mPayload.size());
        bytes.resize(piece);
        XChangeProperty(mDisplay, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(piece));
        offset += piece;
        ended = piece == 0;
        XFlush(mDisplay);
        continue;
      }
      if (event.type != SelectionRequest || mMode == Mode::kSilent) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      Atom answered = request.property;
      if (request.target == AtomNamed(mDisplay, "TARGETS")) {
        // Xlib expects format 32 data as an array of long, even where a long has 64 bits.
        const long targets[] = {static_cast<long>(AtomNamed(mDisplay, "TARGETS")), static_cast<long>(type)};
        XChangeProperty(mDisplay, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 2);
      } else if (request.target == type && mMode == Mode::kPlain) {
        XChangeProperty(mDisplay, request.requestor, request.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(mPayload.data()), static_cast<int>(mPayload.size()));
      } else if (request.target == type) {
        requestor = request.requestor;
        property = request.property;
        offset = 0;
        ended = false;
        // Selected before the INCR property is written, or the reader's deletion of it could go
        // unnoticed and the first piece would not be sent.
        XSelectInput(mDisplay, requestor, PropertyChangeMask);
        // What is announced is independent of what is sent, so a case can announce 1024 bytes and
        // then send 64 MiB.
        const long size = static_cast<long>(mAnnounced);
        XChangeProperty(mDisplay, requestor, property, AtomNamed(mDisplay, "INCR"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
      } else {
        answered = None;
      }
      // Comes after the property is written, since this event tells the requestor to read it.
      Reply(mDisplay, request, answered);
      XFlush(mDisplay);
    }
  }

  Mode mMode;
  std::string mPayload;
  std::size_t mAnnounced;
  std::size_t mSent;
  bool mFinish;
};

// Another program asking for targets, reading incremental answers as it should.
class CForeignRequestor final : public CForeignClient {
 public:
  ~CForeignRequestor() override { Stop(); }
  struct Answer {
    // Stays None if the owner refuses or does not answer.
    Atom type = None;
    std::string bytes;
    bool incremental = false;
  };
  explicit CForeignRequestor(std::vector<std::string> targets) : mTargets(std::move(targets)) {
    if (!IsOpen()) return;
    // Without this the new pieces of an incremental answer would not be announced to this window.
    XSelectInput(mDisplay, mWindow, PropertyChangeMask);
    Start();
  }
  // Valid once IsDone.
  const std::vector<Answer>& Answers() const { return mAnswers; }

 private:
  void Run() override {
    const Atom property = AtomNamed(mDisplay, "TEST_PASTE");
    // Targets are asked for one after another through the same property, and a failed one still
    // adds an Answer, so answers and targets share their indexes.
    for (const std::string& target : mTargets) {
      Answer answer;
      XConvertSelection(mDisplay, AtomNamed(mDisplay, "CLIPBOARD"), AtomNamed(mDisplay, target.c_str()), property,
                        mWindow, CurrentTime);
      XFlush(mDisplay);
      XEvent event;
      while (Next(event) && event.type != SelectionNotify) {
      }
      if (event.type == SelectionNotify && event.xselection.property != None) {
        // If the answer is incremental, this read also deletes the INCR property, which tells the
        // owner to start sending.
        answer.bytes = TakeProperty(mDisplay, mWindow, property, &answer.type);
        if (answer.type == AtomNamed(mDisplay, "INCR")) {
          answer.incremental = true;
          // The bytes read so far are the announced size, not part of the data.
          answer.bytes.clear();
          // Each new piece is taken (deleted), which asks for the next; an empty one ends it.
          while (Next(event)) {
            // Passes over the notifications caused by this client's own deletions.
            if (event.type != PropertyNotify || event.xproperty.atom != property ||
                event.xproperty.state != PropertyNewValue)
              continue;
            // Also replaces the type INCR with the type of the pieces.
            const std::string piece = TakeProperty(mDisplay, mWindow, property, &answer.type);
            if (piece.empty()) break;
            answer.bytes += piece;
          }
        }
      }
      mAnswers.push_back(std::move(answer));
    }
  }

  std::vector<std::string> mTargets;
  std::vector<Answer> mAnswers;
};

// A clipboard manager: asked to save, it fetches the owner's target list and says it saved them.
class CClipboardManager final : public CForeignClient {
 public:
  ~CClipboardManager() override { Stop(); }
  CClipboardManager() {
    if (!IsOpen()) return;
    XSetSelectionOwner(mDisplay, AtomNamed(mDisplay, "CLIPBOARD_MANAGER"), mWindow, CurrentTime);
    XSync(mDisplay, False);
    Start();
  }
  const std::vector<long>& Saved() const { return mSaved; }

 private:
  void Run() override {
    XEvent event;
    while (!mStop) {
      if (!Next(event) || event.type != SelectionRequest) continue;
      // A copy, because the Next calls below reuse event while the request is still needed for the
      // reply.
      const XSelectionRequestEvent request = event.xselectionrequest;
      if (request.target != AtomNamed(mDisplay, "SAVE_TARGETS")) {
        Reply(mDisplay, request, None);
        continue;
      }
      const Atom property = AtomNamed(mDisplay, "TEST_SAVED");
      // Sends a request back to the owner that is waiting for this save, so the owner has to serve
      // its selection during that wait.
      XConvertSelection(mDisplay, AtomNamed(mDisplay, "CLIPBOARD"), AtomNamed(mDisplay, "TARGETS"), property, mWindow,
                        CurrentTime);
      XFlush(mDisplay);
      while (Next(event) && event.type != SelectionNotify) {
      }
      const std::string list = TakeProperty(mDisplay, mWindow, property);
      // The target list has format 32, so the bytes are whole longs, one atom each.
      mSaved.assign(reinterpret_cast<const long*>(list.data()),
                    reinterpret_cast<const long*>(list.data()) + list.size() / sizeof(long));
      // Tells the owner that the save is finished, so it must follow the fetch. Run then returns,
      // which makes one save per manager.
      Reply(mDisplay, request, request.property);
      XFlush(mDisplay);
      return;
    }
  }

  std::vector<long> mSaved;
};

// Reads "version" only.
class CVersioned final : public Orvel::Serialization::ISerializable {
 public:
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    return writer.WriteInt("version", version);
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    return reader.ReadInt("version", version);
  }
  int version = 0;
};

class TypedClipboard : public testing::Test {
 protected:
  void SetUp() override {
    anchor = AnchorDisplay();
    if (!anchor) GTEST_SKIP() << "no X server";
    loop.BindToCurrentThread();
  }
  void TearDown() override {
    // TearDown runs even when SetUp has skipped the test, and then there is no display to work
    // with.
    if (!anchor) return;
    // Another client takes the selection: ours lets its window and connection go.
    const Window other = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(anchor, AtomNamed(anchor, "CLIPBOARD"), other, CurrentTime);
    XSync(anchor, False);
    // Our side learns of the loss through an event, so the loop has to be pumped; it gets about a
    // second.
    for (int i = 0; i < 200 && CXClipboard::Get().OwnsSelection(); ++i) {
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
    // Destroying the owner window leaves the selection without an owner for the next test.
    XDestroyWindow(anchor, other);
    XSync(anchor, False);
  }
  // Our answers are sent from the run loop, so a requestor gets nothing unless this thread pumps.
  // Gives up after 4000 rounds of about 1 ms; callers check IsDone afterwards.
  void PumpUntil(const CForeignClient& client) {
    for (int i = 0; i < 4000 && !client.IsDone(); ++i) {
      Orvel::GUI::WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 1);
    }
  }
  Display* anchor = nullptr;
  CRunLoop loop;
};

TEST_F(TypedClipboard, OtherClientsGetOneTargetPerTypeAndAMegabyteIncrementally) {
  CClipboard& clipboard = *CClipboard::GetSystemClipboard();
  std::string large(1 << 20, '\0');
  // The first term repeats every 256 bytes, so alone it would make all 4096-byte blocks equal. The
  // second adds the block number, which differs for all 256 blocks of the megabyte, so a lost,
  // repeated or swapped block shows up.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 4096);
  ASSERT_TRUE(clipboard.Clear());
  ASSERT_TRUE(clipboard.SetData("small", 5, "_CorvaneAudio_-[K]-a"));
  ASSERT_TRUE(clipboard.SetData(large.data(), static_cast<int>(large.size()), "_CorvaneAudio_-[K]-b"));
  // TARGETS is the protocol's own name for the list of types, so it cannot be used as a data type.
  EXPECT_FALSE(clipboard.SetData("x", 1, "TARGETS"));
  CForeignRequestor requestor({"TARGETS", "_CorvaneAudio_-[K]-a", "_CorvaneAudio_-[K]-b", "UTF8_STRING"});
  ASSERT_TRUE(requestor.IsOpen());
  PumpUntil(requestor);
  ASSERT_TRUE(requestor.IsDone());
  const auto& answers = requestor.Answers();
  ASSERT_EQ(answers.size(), 4u);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < answers[0].bytes.size() / sizeof(long); ++i) {
    // The server-wide atoms can be turned into names on the anchor connection although another
    // client received them.
    char* name = XGetAtomName(anchor, reinterpret_cast<const long*>(answers[0].bytes.data())[i]);
    names.emplace_back(name ? name : "");
    if (name) XFree(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"TARGETS", "TIMESTAMP", "_CorvaneAudio_-[K]-a", "_CorvaneAudio_-[K]-b"}));
  EXPECT_EQ(answers[1].bytes, "small");
  EXPECT_EQ(answers[1].type, AtomNamed(anchor, "_CorvaneAudio_-[K]-a"));
  EXPECT_FALSE(answers[1].incremental);
  EXPECT_TRUE(answers[2].incremental);
  EXPECT_EQ(answers[2].bytes.size(), large.size());
  EXPECT_TRUE(answers[2].bytes == large);
  EXPECT_EQ(answers[3].type, None) << "no text was copied";
}

TEST_F(TypedClipboard, AnotherOwnersTypedDataIsPastedWhenSoundAndRefusedOtherwise) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><ClipboardData><Data version=\"5\" /></ClipboardData>";
  // The terminating zero is part of the data sent.
  const std::string payload = xml + std::string(1, '\0');
  std::string largeXml = xml;
  // Spaces after the document bring it to one byte short of 1 MiB, and the zero makes it exact.
  // Sending kMiB bytes therefore sends the payload once, without repeating it.
  largeXml.resize((1 << 20) - 1, ' ');
  largeXml += std::string(1, '\0');
  using Mode = CForeignOwner::Mode;
  constexpr std::size_t kMiB = 1 << 20;
  const struct Case {
    const char* name;
    Mode mode;
    std::string payload;
    std::size_t announced;
    std::size_t sent;
    bool finish;
    bool pasted;
  } cases[] = {
      {"XML", Mode::kPlain, payload, 0, 0, true, true},
      {"a megabyte of XML, incrementally", Mode::kIncremental, largeXml, kMiB, kMiB, true, true},
      {"not XML", Mode::kPlain, std::string("not xml\0", 8), 0, 0, true, false},
      {"an announced 64 MiB", Mode::kIncremental, payload, 64 * kMiB, 64 * kMiB, true, false},
      {"64 MiB announced as little", Mode::kIncremental, payload, 1024, 64 * kMiB, true, false},
      {"stopping half-way", Mode::kIncremental, largeXml, kMiB, kMiB / 2, false, false},
      {"no answer", Mode::kSilent, payload, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one case: its destructor closes the connection, which gives up the selection
    // before the next owner takes it.
    CForeignOwner owner(c.mode, c.payload, c.announced, c.sent, c.finish);
    ASSERT_TRUE(owner.IsOpen());
    Orvel::Serialization::CObjectClipboard objects(CClipboard::GetSystemClipboard());
    CVersioned target;
    // A value the payload does not contain, so a refused paste that still wrote to the target
    // would be seen.
    target.version = 42;
    bool pasted = false;
    std::size_t bytes = 0;
    std::size_t largest = 0;
    {
      AllocScope scope;
      // No pumping is needed here: the owner answers from its own thread while the paste waits.
      // The silent and half-way cases show that this wait ends by itself.
      pasted = objects.PasteInto(target, nullptr, "K");
      bytes = scope.Bytes();
      largest = scope.LargestAllocation();
    }
    EXPECT_EQ(pasted, c.pasted);
    EXPECT_EQ(target.version, c.pasted ? 5 : 42);
    // A sender can claim or deliver 64 MiB, so the limit has to hold for the announced size as
    // well as for the bytes that really arrive.
    EXPECT_LE(largest, CXClipboard::kMaxDataBytes + 64 * 1024) << "nothing held beyond the cap";
    EXPECT_LE(bytes, 4 * CXClipboard::kMaxDataBytes);
    EXPECT_FALSE(CXClipboard::Get().OwnsSelection());
  }
}

// Builds by hand an owner window that carries a stored copy of the data and a marker property
// describing it, then changes one detail per case. A marker of the right form whose entry does not
// fit the copy makes the paste fail without asking the owner; one with the wrong version or count
// is not taken as a marker, and the owner is asked.
TEST_F(TypedClipboard, AMarkerThatDoesNotMatchItsCopiesIsNotRead) {
  const std::string payload =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><ClipboardData><Data version=\"5\" /></ClipboardData>" +
      std::string(1, '\0');
  const Atom marker = AtomNamed(anchor, "_CorvaneAudio_ClipboardStore");
  const Atom type = AtomNamed(anchor, kType);
  const struct Case {
    const char* name;
    long version;
    long listedSize;
    long count;
    Atom storedType;
    bool pasted;
    bool asked;  // not a marker of ours: the owner is asked instead
  } cases[] = {
      {"true to its copy", 1, static_cast<long>(payload.size()), 1, type, true, false},
      {"listing fewer bytes", 1, static_cast<long>(payload.size()) - 3, 1, type, false, false},
      {"listing more bytes", 1, static_cast<long>(payload.size()) + 3, 1, type, false, false},
      {"listing a gigabyte", 1, 1l << 30, 1, type, false, false},
      {"a copy of another type", 1, static_cast<long>(payload.size()), 1, XA_STRING, false, false},
      {"a count past its list", 1, static_cast<long>(payload.size()), 5, type, false, true},
      {"another version", 2, static_cast<long>(payload.size()), 1, type, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An owner that never answers: only its stored copy can be read.
    const Window owner = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 1, 1, 0, 0, 0);
    // The copy sits on the owner's window in a property named after its type, where it can be read
    // without the owner's help.
    XChangeProperty(anchor, owner, type, c.storedType, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
    // The layout is version, number of entries, then a type and a size for each entry. One entry
    // makes four longs, so a count of 5 claims more than the list holds.
    const long list[] = {c.version, c.count, static_cast<long>(type), c.listedSize};
    XChangeProperty(anchor, owner, marker, marker, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(list),
                    4);
    XSetSelectionOwner(anchor, AtomNamed(anchor, "CLIPBOARD"), owner, CurrentTime);
    // The paste reads these properties over another connection, so the server must have processed
    // them first.
    XSync(anchor, False);
    Orvel::Serialization::CObjectClipboard objects(CClipboard::GetSystemClipboard());
    CVersioned target;
    target.version = 42;
    EXPECT_EQ(objects.PasteInto(target, nullptr, "K"), c.pasted);
    EXPECT_EQ(target.version, c.pasted ? 5 : 42);
    // Brings any request sent to the owner window into the local queue, where the check below
    // looks for it.
    XSync(anchor, False);
    XEvent request;
    EXPECT_EQ(XCheckTypedWindowEvent(anchor, owner, SelectionRequest, &request) == True, c.asked);
    // Takes the copy, the marker and the ownership with it, so the next case starts afresh.
    XDestroyWindow(anchor, owner);
    XSync(anchor, False);
  }
}

// Acquire and Release stand in for an editor opening and closing. The first half runs before a
// manager exists, the second with one, and the two differ in who owns the selection and whether
// the connection stays open.
TEST_F(TypedClipboard, TheLastEditorClosingHandsTheContentsToAClipboardManager) {
  CClipboard& clipboard = *CClipboard::GetSystemClipboard();
  CXLibraryConnection& connection = CXLibraryConnection::Get();
  const Atom selection = AtomNamed(anchor, "CLIPBOARD");
  {
    // Without a manager we keep owning, and the connection stays for it.
    ASSERT_NE(connection.Acquire(), nullptr);  // an editor
    ASSERT_TRUE(clipboard.SetData("one", 3, kType));
    connection.Release();
    EXPECT_TRUE(CXClipboard::Get().OwnsSelection());
    // The remaining user is the clipboard, which needs the connection to go on serving its
    // contents.
    EXPECT_EQ(connection.GetUserCount(), 1);
    EXPECT_NE(XGetSelectionOwner(anchor, selection), static_cast<Window>(None));
  }
  CClipboardManager manager;
  ASSERT_TRUE(manager.IsOpen());
  ASSERT_NE(connection.Acquire(), nullptr);
  ASSERT_TRUE(clipboard.Clear());
  ASSERT_TRUE(clipboard.SetData("two", 3, kType));
  // The last editor goes, which starts the handover to the manager.
  connection.Release();
  // Only sleeps and does not pump, so our targets must have been served inside Release; the wait
  // gives the manager's thread time to finish.
  for (int i = 0; i < 200 && !manager.IsDone(); ++i) poll(nullptr, 0, 5);
  EXPECT_TRUE(manager.IsDone());
  EXPECT_NE(std::find(manager.Saved().begin(), manager.Saved().end(), static_cast<long>(AtomNamed(anchor, kType))),
            manager.Saved().end())
      << "the manager was served our targets while we waited";
  EXPECT_FALSE(CXClipboard::Get().OwnsSelection());
  // With the selection given up, the clipboard no longer holds the connection either.
  EXPECT_EQ(connection.GetUserCount(), 0);
  EXPECT_EQ(XGetSelectionOwner(anchor, selection), static_cast<Window>(None)) << "given up for the manager";
}

}  // namespace
}  // namespace OrvelTest
