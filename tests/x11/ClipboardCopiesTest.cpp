// Two file copies of one library on one thread, as two builds of ours in one host: a copy pastes what
// the other copied although the other is never pumped, also after its last window closed; a third
// copy in another process does too. Without a server nothing is copied and nothing waits.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/x11/XServerSupport.h"

namespace {

namespace fs = std::filesystem;

struct CClipboardCopy {
  void* handle = nullptr;
  unsigned long (*openWindow)(int, int) = nullptr;
  void (*closeWindow)() = nullptr;
  int (*userCount)() = nullptr;
  const char* (*classId)() = nullptr;
  void (*useDisplay)(const char*) = nullptr;
  int (*copy)(const char*, int, int) = nullptr;
  int (*hasType)(const char*) = nullptr;
  int (*hasData)(const char*) = nullptr;
  int (*paste)(const char*, int*, int*) = nullptr;
  int (*owns)() = nullptr;
  void (*release)() = nullptr;

  template <class F>
  void Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(handle, name));
  }
  bool Load(const fs::path& path) {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    Bind(openWindow, "CopyOpenWindow");
    Bind(closeWindow, "CopyCloseWindow");
    Bind(userCount, "CopyUserCount");
    Bind(classId, "CopyClipboardClassId");
    Bind(useDisplay, "CopyUseDisplay");
    Bind(copy, "CopyClipboardCopy");
    Bind(hasType, "CopyClipboardHasType");
    Bind(hasData, "CopyClipboardHasData");
    Bind(paste, "CopyClipboardPaste");
    Bind(owns, "CopyClipboardOwns");
    Bind(release, "CopyClipboardRelease");
    return openWindow && closeWindow && userCount && classId && useDisplay && copy && hasType && hasData && paste &&
           owns && release;
  }
  std::string TypeOf(const char* kind) const { return std::string("_CorvaneAudio_-[") + kind + "]-" + classId(); }
};

class ClipboardCopies : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("orvel-clipboard-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path CopyFile(const char* name) {
    const fs::path path = folder / name;
    fs::copy_file(X11_COPY_MODULE_PATH, path, fs::copy_options::overwrite_existing);
    return path;
  }
  fs::path folder;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ClipboardCopies, OneCopyPastesWhatTheOtherCopiedWithoutItsPump) {
  Display* anchor = OrvelTest::AnchorDisplay();
  if (!anchor) GTEST_SKIP() << "no X server";
  CClipboardCopy a;
  CClipboardCopy b;
  ASSERT_TRUE(a.Load(CopyFile("clipA.so"))) << dlerror();
  ASSERT_TRUE(b.Load(CopyFile("clipB.so"))) << dlerror();
  int version = -1;
  int pad = -1;

  // A's editor is open, A copies, and nothing of A runs from here on.
  ASSERT_NE(a.openWindow(300, 300), 0u);
  ASSERT_EQ(a.copy("K", 7, 100), 1);
  EXPECT_EQ(b.hasType(a.TypeOf("K").c_str()), 1);
  EXPECT_EQ(b.hasType(a.TypeOf("L").c_str()), 0);
  EXPECT_EQ(b.hasData("K"), 1);
  EXPECT_EQ(b.hasData("L"), 0);
  ASSERT_EQ(b.paste("K", &version, &pad), 1);
  EXPECT_EQ(version, 7);
  EXPECT_EQ(pad, 100);
  EXPECT_EQ(b.userCount(), 0) << "reading keeps no connection open";

  // The last editor of A closes: A keeps the selection and its connection (no clipboard manager runs).
  a.closeWindow();
  EXPECT_EQ(a.owns(), 1);
  EXPECT_EQ(a.userCount(), 1);
  version = pad = -1;
  ASSERT_EQ(b.paste("K", &version, &pad), 1);
  EXPECT_EQ(version, 7);
  EXPECT_EQ(pad, 100);

  // A megabyte, still with A closed and never pumped.
  constexpr int kLarge = 1 << 20;
  ASSERT_EQ(a.copy("K", 8, kLarge), 1);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(b.paste("K", &version, &pad), 1);
  const double sameThread = MillisecondsSince(start);
  EXPECT_EQ(version, 8);
  EXPECT_EQ(pad, kLarge);

  // A third copy in another process; this process pumps nothing meanwhile.
  const fs::path third = CopyFile("clipC.so");
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only what the child opens is used there; _exit leaves the parent's connections alone.
    close(channel[0]);
    CClipboardCopy c;
    double result[3] = {0, 0, 0};
    if (c.Load(third)) {
      int childVersion = 0;
      int childPad = 0;
      const auto childStart = std::chrono::steady_clock::now();
      const int ok = c.paste("K", &childVersion, &childPad);
      result[2] = MillisecondsSince(childStart);
      result[0] = ok && childVersion == 8 ? 1 : 0;
      result[1] = childPad;
    }
    if (write(channel[1], result, sizeof result) != static_cast<ssize_t>(sizeof result)) _exit(2);
    _exit(0);
  }
  close(channel[1]);
  double result[3] = {0, 0, 0};
  const ssize_t got = read(channel[0], result, sizeof result);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof result));
  EXPECT_EQ(result[0], 1.0);
  EXPECT_EQ(result[1], static_cast<double>(kLarge));
  std::printf("1 MiB paste: %.1f ms between two copies on one thread, %.1f ms from another process\n", sameThread,
              result[2]);
  RecordProperty("paste_1mib_same_thread_ms", std::to_string(sameThread));
  RecordProperty("paste_1mib_other_process_ms", std::to_string(result[2]));

  // A unloaded takes its window, selection and stored copies along.
  ASSERT_EQ(dlclose(a.handle), 0);
  XSync(anchor, False);
  EXPECT_EQ(b.hasData("K"), 0);
  EXPECT_EQ(b.paste("K", &version, &pad), 0);
  dlclose(b.handle);
}

// Another program holding the clipboard with a text, answering on a thread of its own; it goes with its connection.
class CTextOwner {
 public:
  CTextOwner() : mDisplay(XOpenDisplay(nullptr)) {
    if (!mDisplay) return;
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(mDisplay, XInternAtom(mDisplay, "CLIPBOARD", False), mWindow, CurrentTime);
    XSync(mDisplay, False);
    mThread = std::thread([this] { Serve(); });
  }
  ~CTextOwner() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    if (mDisplay) XCloseDisplay(mDisplay);
  }
  CTextOwner(const CTextOwner&) = delete;
  CTextOwner& operator=(const CTextOwner&) = delete;

 private:
  void Serve() {
    const Atom targets = XInternAtom(mDisplay, "TARGETS", False);
    const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
    while (!mStop) {
      if (XPending(mDisplay) == 0) {
        pollfd descriptor{ConnectionNumber(mDisplay), POLLIN, 0};
        poll(&descriptor, 1, 5);
        continue;
      }
      XEvent event;
      XNextEvent(mDisplay, &event);
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.requestor = request.requestor;
      reply.selection = request.selection;
      reply.target = request.target;
      reply.time = request.time;
      if (request.target == targets) {
        const long list[] = {static_cast<long>(targets), static_cast<long>(utf8)};
        XChangeProperty(mDisplay, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list), 2);
        reply.property = request.property;
      } else if (request.target == utf8) {
        XChangeProperty(mDisplay, request.requestor, request.property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>("text"), 4);
        reply.property = request.property;
      }
      XEvent out{};
      out.xselection = reply;
      XSendEvent(mDisplay, request.requestor, False, NoEventMask, &out);
      XFlush(mDisplay);
    }
  }

  Display* mDisplay;
  Window mWindow = 0;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

// Two builds of ours in one host (A and B, copies of one library pasting one kind), another process of ours and
// another program: Paste takes what the clipboard holds now. A copy of ours outlives its editors (released) while its
// library stays loaded and nobody copied since; a newer copy, even one gone again, disables an older one.
TEST_F(ClipboardCopies, PasteTakesTheNewestCopyOrNothing) {
  Display* anchor = OrvelTest::AnchorDisplay();
  if (!anchor) GTEST_SKIP() << "no X server";
  enum Op {
    kACopies,
    kBCopies,
    kARelease,
    kBRelease,
    kAUnload,
    kBUnload,
    kOtherTakes,
    kOtherGoes,
    kProcessCopies,
    kAPastes,
    kBPastes
  };
  struct Step {
    Op op;
    int value;  // the version copied; the version pasted, 0 when Paste is disabled
  };
  const struct Row {
    const char* name;
    std::vector<Step> steps;
  } rows[] = {
      {"own copy after its editors went", {{kACopies, 1}, {kARelease, 0}, {kAPastes, 1}, {kBPastes, 1}}},
      {"another build copied and went", {{kACopies, 1}, {kBCopies, 2}, {kBRelease, 0}, {kAPastes, 0}, {kBPastes, 2}}},
      {"another build copied and stays", {{kACopies, 1}, {kBCopies, 2}, {kAPastes, 2}}},
      {"another build copied and unloaded", {{kACopies, 1}, {kBCopies, 2}, {kBUnload, 0}, {kAPastes, 0}}},
      {"another process copied and exited", {{kACopies, 1}, {kARelease, 0}, {kProcessCopies, 3}, {kAPastes, 0}}},
      {"another program holds the clipboard", {{kACopies, 1}, {kOtherTakes, 0}, {kAPastes, 0}, {kBPastes, 0}}},
      {"another program took it and went",
       {{kACopies, 1}, {kARelease, 0}, {kOtherTakes, 0}, {kOtherGoes, 0}, {kAPastes, 0}}},
      {"a build that cannot reach the copy changes nothing",
       {{kACopies, 1}, {kARelease, 0}, {kBPastes, 0}, {kAPastes, 1}}},
      {"the copying library unloaded", {{kACopies, 1}, {kARelease, 0}, {kAUnload, 0}, {kBPastes, 0}}},
  };
  int rowIndex = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string suffix = std::to_string(rowIndex++) + ".so";
    CClipboardCopy a;
    CClipboardCopy b;
    ASSERT_TRUE(a.Load(CopyFile(("rowA" + suffix).c_str()))) << dlerror();
    ASSERT_TRUE(b.Load(CopyFile(("rowB" + suffix).c_str()))) << dlerror();
    const fs::path third = CopyFile(("rowC" + suffix).c_str());
    std::unique_ptr<CTextOwner> other;
    for (const Step& step : row.steps) {
      // The server's clock counts milliseconds, and a copy made in the same one as ours is not told apart from ours:
      // a person's copies are further apart.
      usleep(3000);
      switch (step.op) {
        case kACopies:
          ASSERT_EQ(a.copy("K", step.value, 10), 1);
          break;
        case kBCopies:
          ASSERT_EQ(b.copy("K", step.value, 10), 1);
          break;
        case kARelease:
          a.release();
          break;
        case kBRelease:
          b.release();
          break;
        case kAUnload:
          ASSERT_EQ(dlclose(a.handle), 0);
          a.handle = nullptr;
          break;
        case kBUnload:
          ASSERT_EQ(dlclose(b.handle), 0);
          b.handle = nullptr;
          break;
        case kOtherTakes:
          other = std::make_unique<CTextOwner>();
          break;
        case kOtherGoes:
          other.reset();
          break;
        case kProcessCopies: {
          const pid_t child = fork();
          ASSERT_GE(child, 0);
          if (child == 0) {
            // Copies and exits: its connection, and with it the selection, goes with the process.
            CClipboardCopy c;
            _exit(c.Load(third) && c.copy("K", step.value, 10) == 1 ? 0 : 1);
          }
          int status = 0;
          waitpid(child, &status, 0);
          ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
          break;
        }
        case kAPastes:
        case kBPastes: {
          CClipboardCopy& pasting = step.op == kAPastes ? a : b;
          const char* who = step.op == kAPastes ? "A" : "B";
          XSync(anchor, False);
          int version = -1;
          int pad = -1;
          EXPECT_EQ(pasting.hasData("K"), step.value != 0 ? 1 : 0) << who << " has data";
          EXPECT_EQ(pasting.paste("K", &version, &pad), step.value != 0 ? 1 : 0) << who << " pastes";
          if (step.value != 0) {
            EXPECT_EQ(version, step.value) << who << " pastes";
          }
          break;
        }
      }
    }
    other.reset();
    if (a.handle) dlclose(a.handle);
    if (b.handle) dlclose(b.handle);
  }
}

TEST_F(ClipboardCopies, WithoutAServerNothingIsCopiedAndNothingWaits) {
  CClipboardCopy c;
  ASSERT_TRUE(c.Load(CopyFile("clipNone.so"))) << dlerror();
  c.useDisplay("/nonexistent/orvel-no-server:0");
  int version = -1;
  int pad = -1;
  EXPECT_EQ(c.copy("K", 1, 10), 0);
  EXPECT_EQ(c.hasData("K"), 0);
  EXPECT_EQ(c.hasType(c.TypeOf("K").c_str()), 0);
  EXPECT_EQ(c.paste("K", &version, &pad), 0);
  EXPECT_EQ(version, -1);
  EXPECT_EQ(c.userCount(), 0);
  dlclose(c.handle);
}

}  // namespace
