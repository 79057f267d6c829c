// The editor under a real server: opened hidden for its size, then re-parented into the host's window without a
// second load; sizes reach the host through the run loop; the run loop only runs on the thread that opened the
// editor; host windows destroyed under it and a missing display cost nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/commands/ICommand.h"
#include "core/serialization/IDataStream.h"
#include "gui/native/CNativeHost.h"
#include "platform/runloop/CRunLoop.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/editor/CEditorRunLoop.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/paths/CPackageInfo.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/editor/CEditorRunLoopTestAccess.h"
#include "tests/editor/EditorDataPaths.h"
#include "tests/editor/EditorDialogRecorder.h"
#include "tests/support/CountingHistory.h"
#include "tests/support/HostedWindows.h"
#include "tests/support/NumberState.h"
#include "tests/views/CNativeHostTestAccess.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

#include "platform/x11/CXLibraryConnection.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Audio::Plugin::CEditorRunLoop;
using Orvel::Audio::Plugin::CEditorRunLoopTestAccess;

// The root paints this colour over the skin's whole size.
constexpr unsigned long kEditorSkinColour = 0x3366CC;
constexpr int kEditorSkinWidth = 240;
constexpr int kEditorSkinHeight = 160;

class CEditorCountingCommand : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++runs; }
  int runs = 0;
};

// The X window of ours that holds the editor's views, or 0.
Window EditorWindowOf(CAudioPluginSkinGUI& editor) {
  Orvel::GUI::CNativeHost* host = editor.GetIsolationView().GetHostWindow();
  return host != nullptr ? static_cast<Window>(host->GetWindowId()) : 0;
}

class EditorServer : public testing::Test {
 protected:
  void SetUp() override {
    display = AnchorDisplay();
    if (!display) GTEST_SKIP() << "no X server";
    char pattern[] = "/tmp/orvel-editor-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
    skin = folder + "/default.xml";
    std::ofstream(skin) << "<SKIN background_color='#3366CC' width='240' height='160'></SKIN>";
    data = std::make_unique<CDefaultSkinPath>(skin);
    connections.dataPath = data.get();
  }
  void TearDown() override {
    for (Window w : hosts) DestroyHostWindow(display, w);
    if (!skin.empty()) std::remove(skin.c_str());
    if (!folder.empty()) rmdir(folder.c_str());
  }
  Window Host(int width = 400, int height = 300) {
    const Window w = MapHostWindow(display, width, height);
    hosts.push_back(w);
    return w;
  }
  // Idle calls until done() (or a generous number of rounds, against hangs).
  static bool IdleUntil(CAudioPluginSkinGUI& editor, const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
      editor.Idle();
      if (done()) return true;
      usleep(5000);
    }
    return false;
  }

  Display* display = nullptr;
  std::string folder;
  std::string skin;
  std::unique_ptr<CDefaultSkinPath> data;
  Orvel::Audio::Plugin::CGUIConnections connections;
  std::vector<Window> hosts;
};

TEST_F(EditorServer, HiddenOpenGivesTheSkinSizeAndTheHostsOpenReparentsWithoutASecondLoad) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  // Fires when the skin opens and when it closes.
  EventCounter opened(editor.GetSkinWindow().GetOpenedEvent());
  ASSERT_TRUE(editor.OpenHidden());
  int width = 0, height = 0;
  editor.GetSize(width, height);
  EXPECT_EQ(width, kEditorSkinWidth);
  EXPECT_EQ(height, kEditorSkinHeight);
  EXPECT_EQ(opened.Count(), 1);
  const Window hidden = EditorWindowOf(editor);
  ASSERT_NE(hidden, 0u);
  EXPECT_FALSE(WindowViewable(display, hidden));

  const Window host = Host();
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  editor.SetVisible(true);
  EXPECT_EQ(opened.Count(), 1);
  EXPECT_EQ(EditorWindowOf(editor), hidden);
  EXPECT_EQ(ParentOf(display, hidden), host);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display, hidden, &attributes));
  EXPECT_EQ(attributes.width, kEditorSkinWidth);
  EXPECT_EQ(attributes.height, kEditorSkinHeight);
  // The root's colour over the whole rectangle, corners included.
  EXPECT_TRUE(IdleUntil(editor, [&] { return ServerPixel(display, hidden, 1, 1) == kEditorSkinColour; }));
  EXPECT_EQ(ServerPixel(display, hidden, kEditorSkinWidth - 1, kEditorSkinHeight - 1), kEditorSkinColour);
  EXPECT_EQ(ServerPixel(display, hidden, kEditorSkinWidth / 2, kEditorSkinHeight / 2), kEditorSkinColour);

  // Attached to another window of the host: moved again, still not loaded again.
  const Window second = Host();
  ASSERT_TRUE(editor.Open(AsHostWindow(second)));
  EXPECT_EQ(ParentOf(display, hidden), second);
  EXPECT_EQ(opened.Count(), 1);
  editor.Close();
  EXPECT_EQ(editor.GetNativeView(), nullptr);
}

int ThreadsOfProcess() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// A joined thread can still be listed for a moment while the kernel finishes its exit: count once the
// list has held still for a while.
int SettledThreadsOfProcess() {
  int count = ThreadsOfProcess();
  for (int still = 0, polls = 0; still < 20 && polls < 2000; ++polls) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int now = ThreadsOfProcess();
    still = now == count ? still + 1 : 0;
    count = now;
  }
  return count;
}

TEST_F(EditorServer, OnlyASkinThatAsksForRefreshPriorityStartsAThreadOfItsOwn) {
  struct Case {
    const char* attribute;
    int threads;
  };
  // Without the attribute the skin's timers run on the run loop the host's idle calls pump.
  const Case cases[] = {
      {"", 0}, {" refresh_priority='other'", 0}, {" refresh_priority='normal'", 1}, {" refresh_priority='high'", 1}};
  const Window host = Host();
  auto openAndCount = [&](const char* attribute) {
    std::ofstream(skin, std::ios::trunc) << "<SKIN background_color='#3366CC' width='240' height='160'" << attribute
                                         << "><TEXT text='x' width='40' height='20'/></SKIN>";
    const int before = SettledThreadsOfProcess();
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    EXPECT_TRUE(editor.Open(AsHostWindow(host)));
    for (int i = 0; i < 5; ++i) editor.Idle();
    const int during = ThreadsOfProcess();
    editor.Close();
    return during - before;
  };
  openAndCount("");  // whatever the first editor of a process sets up once is not the skin's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(openAndCount(c.attribute), c.threads);
  }
}

TEST_F(EditorServer, AHiddenOrCoveredEditorDrawsNothingUntilItShowsAgain) {
  const Window host = Host();
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  editor.SetVisible(true);
  Orvel::GUI::CNativeHost* window = editor.GetIsolationView().GetHostWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(
      IdleUntil(editor, [&] { return ServerPixel(display, EditorWindowOf(editor), 1, 1) == kEditorSkinColour; }));
  Window cover = 0;
  struct Case {
    const char* what;
    std::function<void()> hide, show;
  };
  const Case cases[] = {
      {"hidden", [&] { editor.SetVisible(false); }, [&] { editor.SetVisible(true); }},
      {"covered",
       [&] {
         cover = MapHostWindow(display, 400, 300);
         XSync(display, False);
       },
       [&] {
         DestroyHostWindow(display, cover);
         XSync(display, False);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hide();
    // Long enough for the server's word on the covered window to arrive.
    for (int i = 0; i < 20; ++i) {
      editor.Idle();
      usleep(5000);
    }
    const long paints = Orvel::GUI::CNativeHostTestAccess::GetPaintCount(*window);
    for (int i = 0; i < 10; ++i) {
      editor.GetSkinWindow().Invalidate();
      editor.Idle();
      usleep(2000);
    }
    EXPECT_EQ(Orvel::GUI::CNativeHostTestAccess::GetPaintCount(*window), paints);
    c.show();
    EXPECT_TRUE(IdleUntil(editor, [&] { return Orvel::GUI::CNativeHostTestAccess::GetPaintCount(*window) > paints; }));
  }
}

TEST_F(EditorServer, NullParentIsRefusedAndChangesNothing) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  EXPECT_FALSE(editor.Open(Orvel::Core::WindowId::kNone));
  EXPECT_EQ(editor.GetNativeView(), nullptr);
  EXPECT_EQ(CEditorRunLoopTestAccess::GetUserCount(CEditorRunLoop::Get()), 0);
}

TEST_F(EditorServer, ASizeChangeReachesListenersOnceFromTheRunLoop) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  EventCounter sized(editor.GetSizeChangedEvent());
  ASSERT_TRUE(editor.Open(AsHostWindow(Host())));
  editor.Idle();
  sized.Take();
  editor.SetRect(0, 0, 300, 200);
  // Posted, never sent from inside the skin window's own size change.
  EXPECT_EQ(sized.Count(), 0);
  editor.Idle();
  EXPECT_EQ(sized.Count(), 1);
  int width = 0, height = 0;
  editor.GetSize(width, height);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display, EditorWindowOf(editor), &attributes));
  EXPECT_EQ(attributes.width, 300);
  EXPECT_EQ(attributes.height, 200);
}

TEST_F(EditorServer, IdleOnAnotherThreadPumpsNothing) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  ASSERT_TRUE(editor.Open(AsHostWindow(Host())));
  Orvel::GUI::CRunLoop* loop = CEditorRunLoopTestAccess::GetLoop(CEditorRunLoop::Get());
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->IsCurrentThread());
  CEditorCountingCommand command;
  loop->Post(&command, false);
  std::thread other([&] { editor.Idle(); });
  other.join();
  EXPECT_EQ(command.runs, 0);
  editor.Idle();
  EXPECT_EQ(command.runs, 1);
}

TEST_F(EditorServer, StateLoadsFromAHostThreadRunOnTheGUIThreadInOrder) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  ASSERT_TRUE(editor.Open(AsHostWindow(Host())));
  Orvel::AppEngine::ISkinModel& model = editor.GetSkinWindow().GetSkinData().GetSkinModel();
  ASSERT_TRUE(model.IsEnabled());
  std::vector<bool> seen;
  bool elsewhere = false;
  const std::thread::id gui = std::this_thread::get_id();
  EventCounter switched(*model.GetEnableChangedEvent(), [&] {
    seen.push_back(model.IsEnabled());
    elsewhere |= std::this_thread::get_id() != gui;
  });
  std::thread host([&] {
    for (int i = 0; i < 2; ++i) {
      editor.BeginStateLoad();
      editor.EndStateLoad();
    }
  });
  host.join();
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(IdleUntil(editor, [&] { return seen.size() == 4; }));
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
  EXPECT_FALSE(elsewhere);
  // On the GUI thread itself nothing is posted.
  editor.BeginStateLoad();
  EXPECT_FALSE(model.IsEnabled());
  editor.EndStateLoad();
  EXPECT_TRUE(model.IsEnabled());
  // Closed before the GUI thread came round to it: the bracket still completes there.
  seen.clear();
  std::thread([&] {
    editor.BeginStateLoad();
    editor.EndStateLoad();
  }).join();
  editor.Close();
  EXPECT_TRUE(IdleUntil(editor, [&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(EditorServer, AHostWindowDestroyedUnderTheEditorCostsNothing) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  const Window first = Host();
  ASSERT_TRUE(editor.Open(AsHostWindow(first)));
  // Gone before the host closes the editor.
  DestroyHostWindow(display, first);
  hosts.clear();
  for (int i = 0; i < 5; ++i) editor.Idle();
  // Opened in a new window: the views are made again there.
  const Window second = Host();
  ASSERT_TRUE(editor.Open(AsHostWindow(second)));
  ASSERT_NE(EditorWindowOf(editor), 0u);
  EXPECT_EQ(ParentOf(display, EditorWindowOf(editor)), second);
  EXPECT_TRUE(editor.GetSkinWindow().IsOpen());
  editor.Close();
  // A window id nobody made, also after close: nothing opens, and the host is told so.
  EXPECT_FALSE(editor.Open(Orvel::Core::MakeWindowId(0x1FFFFF0)));
  EXPECT_EQ(editor.GetNativeView(), nullptr);
  editor.Idle();
  editor.Close();
}

std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

// Close and open as hosts do when the user hides and shows the editor: each open leaves exactly one window of
// ours in the host's, each close none, and nothing piles up in the queues.
TEST_F(EditorServer, TwentyCloseAndOpenCyclesLeaveNothingBehind) {
  CAudioPluginSkinGUI editor;
  editor.SetConnections(&connections);
  EventCounter opened(editor.GetSkinWindow().GetOpenedEvent());
  const Window host = Host();
  for (int cycle = 1; cycle <= 20; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    editor.SetVisible(true);
    for (int i = 0; i < 3; ++i) editor.Idle();
    XSync(display, False);
    EXPECT_EQ(ChildrenOf(display, host).size(), 1u);
    EXPECT_EQ(ServerPixel(display, host, 5, 5), kEditorSkinColour);
    editor.Close();
    editor.Idle();
    XSync(display, False);
    EXPECT_TRUE(ChildrenOf(display, host).empty());
    EXPECT_EQ(CEditorRunLoopTestAccess::GetUserCount(CEditorRunLoop::Get()), 1);
    EXPECT_EQ(editor.GetIsolationView().GetThreadInvokerImpl()->GetPendingCount(), 0);
  }
  // Each open loads the skin and each close ends it.
  EXPECT_EQ(opened.Count(), 40);
}

// Every combination of the slots an open reads: a missing data folder, global settings naming a skin that is
// gone, no history. The editor opens (empty when no skin is found, the factory skin standing in for a global one
// that is gone once the boxes are answered), takes requests and closes.
TEST_F(EditorServer, AnyMissingSlotsOpenAndClose) {
  CEditorDialogRecorder dialogs;
  Orvel::Audio::Plugin::CAudioPluginDefaultSettings settings(data.get());
  settings.SetSkinFile((folder + "/gone.xml").c_str());
  CCountingHistory history;
  const Window host = Host();
  for (int mask = 0; mask < 8; ++mask) {
    SCOPED_TRACE(mask);
    Orvel::Audio::Plugin::CGUIConnections slots;
    if (mask & 1) slots.dataPath = data.get();
    if (mask & 2) slots.defaultSettings = &settings;
    if (mask & 4) slots.historyManager = &history;
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&slots);
    const int updates = history.updates;
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    EXPECT_NE(editor.GetNativeView(), nullptr);
    EXPECT_EQ(editor.GetSkinWindow().IsOpen(), (mask & 3) != 0);
    // Never an empty rectangle, which hosts cannot make a window of.
    int width = 0, height = 0;
    editor.GetSize(width, height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(history.updates, updates + ((mask & 4) ? 1 : 0));
    editor.BeginStateLoad();
    editor.EndStateLoad();
    editor.RequestUndoStep();
    for (int i = 0; i < 3; ++i) editor.Idle();
    editor.Close();
    editor.Idle();
  }
  // Only where a skin opened (with a history).
  EXPECT_EQ(history.stores, 3);
}

// Counts the main menu's openings instead of showing it.
class CEditorMenuCounter : public CAudioPluginSkinGUI {
 public:
  void OpenMenu() override { ++menus; }
  int menus = 0;
};

TEST_F(EditorServer, ARightClickOnTheSkinOpensTheMainMenuLater) {
  if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
  CEditorMenuCounter editor;
  editor.SetConnections(&connections);
  const Window host = MapOverrideHost(display, 100, 100, kEditorSkinWidth, kEditorSkinHeight);
  hosts.push_back(host);
  ASSERT_TRUE(editor.Open(AsHostWindow(host)));
  editor.SetVisible(true);
  ASSERT_TRUE(IdleUntil(editor, [&] { return ServerPixel(display, host, 10, 10) == kEditorSkinColour; }));
  ClickButtonAt(display, 100 + kEditorSkinWidth / 2, 100 + kEditorSkinHeight / 2, 3);
  EXPECT_TRUE(IdleUntil(editor, [&] { return editor.menus > 0; }));
  for (int i = 0; i < 5; ++i) editor.Idle();
  EXPECT_EQ(editor.menus, 1);
  // Posted even on the GUI thread: a menu's own loop never runs inside the click's handling.
  editor.GetAction(CAudioPluginSkinGUI::kActionOpenMenu).Execute();
  EXPECT_EQ(editor.menus, 1);
  EXPECT_TRUE(IdleUntil(editor, [&] { return editor.menus == 2; }));
  ParkPointer(display);
}

// A skin that loads but draws nothing, also one whose own right-click action names nothing, still leaves the main
// menu (and with it the skin choice) a right click away wherever no widget takes the click.
TEST_F(EditorServer, ARightClickOnASkinThatDrawsNothingStillOpensTheMainMenu) {
  if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
  for (const char* attributes : {"", "right_click_action=''"}) {
    SCOPED_TRACE(attributes);
    std::ofstream(skin, std::ios::trunc) << "<SKIN width='240' height='160' " << attributes << "></SKIN>";
    CEditorDialogRecorder recorder;
    CEditorMenuCounter editor;
    editor.SetConnections(&connections);
    const Window host = MapOverrideHost(display, 100, 100, kEditorSkinWidth, kEditorSkinHeight);
    hosts.push_back(host);
    ASSERT_TRUE(editor.Open(AsHostWindow(host)));
    editor.SetVisible(true);
    for (int i = 0; i < 10; ++i) editor.Idle();
    ClickButtonAt(display, 100 + kEditorSkinWidth / 2, 100 + kEditorSkinHeight / 2, 3);
    EXPECT_TRUE(IdleUntil(editor, [&] { return editor.menus > 0; }));
    EXPECT_EQ(editor.menus, 1);
    EXPECT_TRUE(recorder.boxes.empty());
    editor.Close();
    ParkPointer(display);
  }
}

TEST_F(EditorServer, WithoutADisplayNothingOpensAndNothingHangs) {
  Orvel::GUI::X11::CXLibraryConnection::Get().SetDisplayName(":4711");
  {
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    EXPECT_FALSE(editor.OpenHidden());
    EXPECT_FALSE(editor.Open(Orvel::Core::MakeWindowId(0x200001)));
    EXPECT_EQ(editor.GetNativeView(), nullptr);
    editor.Idle();
    editor.Close();
  }
  Orvel::GUI::X11::CXLibraryConnection::Get().SetDisplayName(nullptr);
}

// A clipboard manager that owns its selection and never answers: it only collects what it is asked.
class CSilentManager {
 public:
  CSilentManager() : mDisplay(XOpenDisplay(nullptr)) {
    if (mDisplay == nullptr) return;
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(mDisplay, XInternAtom(mDisplay, "CLIPBOARD_MANAGER", False), mWindow, CurrentTime);
    XSync(mDisplay, False);
  }
  ~CSilentManager() {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
  }
  CSilentManager(const CSilentManager&) = delete;
  CSilentManager& operator=(const CSilentManager&) = delete;
  // The requests to save a clipboard received so far.
  int SaveRequests() {
    XSync(mDisplay, False);
    XEvent event;
    while (XCheckTypedWindowEvent(mDisplay, mWindow, SelectionRequest, &event))
      if (event.xselectionrequest.target == XInternAtom(mDisplay, "SAVE_TARGETS", False)) ++mSaves;
    return mSaves;
  }

 private:
  Display* mDisplay;
  Window mWindow = 0;
  int mSaves = 0;
};

// A preset copied in one instance pastes in an instance inserted after the first was removed with the library still
// loaded, when the selection went with the last editor, with or without a clipboard manager (one that never
// answers is offered the copy once), and into an instance that existed all along without opening its editor.
TEST_F(EditorServer, ACopiedPresetPastesInInstancesThatComeAfterTheCopyingOneWent) {
  const struct Row {
    const char* flavour;  // a kind of its own per row: nothing another row copied matches
    bool secondExistsAllAlong;
    bool silentManager;
  } rows[] = {
      {"Lasts-A", false, false},
      {"Lasts-B", true, false},
      {"Lasts-C", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flavour);
    CEditorDialogRecorder dialogs;
    std::unique_ptr<CSilentManager> manager;
    if (row.silentManager) manager = std::make_unique<CSilentManager>();
    const Orvel::Audio::Plugin::CPackageInfo package("Corvane Audio", "Tovra EQ", row.flavour);
    CNumberState copied, pasted;
    copied.value = 7;
    Orvel::Audio::Plugin::CGUIConnections first = connections, second = connections;
    first.packageInfo = second.packageInfo = &package;
    first.serializable = &copied;
    second.serializable = &pasted;
    std::unique_ptr<CAudioPluginSkinGUI> later;
    if (row.secondExistsAllAlong) {
      later = std::make_unique<CAudioPluginSkinGUI>();
      later->SetConnections(&second);
    }
    {
      auto editor = std::make_unique<CAudioPluginSkinGUI>();
      editor->SetConnections(&first);
      ASSERT_TRUE(editor->Open(AsHostWindow(Host())));
      editor->CopyPreset();
      editor->Close();
      editor.reset();
    }
    XSync(display, False);
    EXPECT_EQ(XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)), static_cast<Window>(None))
        << "the selection went with the last editor";
    EXPECT_EQ(Orvel::GUI::X11::CXLibraryConnection::Get().GetUserCount(), 0) << "and the connection with it";
    if (manager) {
      EXPECT_EQ(manager->SaveRequests(), 1) << "offered once: at the close, not again at the removal";
    }

    if (!later) {
      later = std::make_unique<CAudioPluginSkinGUI>();
      later->SetConnections(&second);
    }
    ASSERT_TRUE(later->Open(AsHostWindow(Host())));
    EXPECT_TRUE(later->CanPastePreset());
    later->PastePreset();
    EXPECT_EQ(pasted.value, 7);
    later->Close();
    later.reset();
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().second;
  }
}

}  // namespace
}  // namespace OrvelTest
