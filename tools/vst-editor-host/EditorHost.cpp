// One run of the host: its phases in order, from the X connection and the plug-in's load to the editor's open and the
// end of the run.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "tools/common/ProcessFigures.h"
#include "tools/vst-render/HostedEffect.h"

#include "EditorHost.h"
#include "EditorHostSupport.h"
#include "Options.h"

namespace VstEditorHost {

// Takes one plug-in from its load to its close by running a table of member functions in order,
// each leaving in members what later ones read: the display, the editor's size, the host windows,
// the second instance. The order is part of the contract: the size is asked before a window is
// made from it, baselines are counted before the editor starts anything, and at the end the
// editors close before their windows go. Phases for an unset option just go on. Failures come back
// as an exit status, 77 where the X display or XTest is lacking.
int EditorHost::Run() {
  using Phase = int (EditorHost::*)();
  static constexpr Phase kPhases[] = {&EditorHost::Connect,
                                      &EditorHost::LoadPlugin,
                                      &EditorHost::PrepareHost,
                                      &EditorHost::AskEditorRect,
                                      &EditorHost::OpenEditor,
                                      &EditorHost::OpenSecondEditor,
                                      &EditorHost::ReportEditorChildren,
                                      &EditorHost::IdleWithAudio,
                                      &EditorHost::DragOnTheEditor,
                                      &EditorHost::ClickOnTheEditor,
                                      &EditorHost::ReportHostedWindows,
                                      &EditorHost::RunSteps,
                                      &EditorHost::ReportChunkTexts,
                                      &EditorHost::ClickOnTheSecondEditor,
                                      &EditorHost::ReportWindows,
                                      &EditorHost::FollowTheGestures,
                                      &EditorHost::ReportCosts,
                                      &EditorHost::CloseAndOpenCycles,
                                      &EditorHost::RestoreInAFreshInstance,
                                      &EditorHost::Finish};
  // kGoOn is -1, so a phase answering 0 ends the run as well. Whatever status ends it, the later
  // phases are skipped, Finish among them.
  for (const Phase phase : kPhases)
    if (const int status = (this->*phase)(); status != kGoOn) return status;
  return 0;
}

int EditorHost::Connect() {
  // The dialog answerer's connection lives on a thread of its own.
  if (!mOptions.dialogPrefix.empty()) XInitThreads();
  // XInitThreads has to come before the first Xlib call of the process, so it stands ahead of this
  // open.
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay) {
    // The status a test takes for "skipped".
    std::fprintf(stderr, "vst-editor-host: no X display\n");
    return 77;
  }
  // Xlib's default handler ends the process at a protocol error; with this one the run goes on and
  // Finish prints the count. The handler is process-wide, so it serves the answerer's connection
  // too.
  XSetErrorHandler(&CountXError);
  return kGoOn;
}

// Answers 1 when the library does not load, has no editor or refuses the state, and 2 for an
// unknown parameter.
int EditorHost::LoadPlugin() {
#ifdef EDITOR_HOST_ASAN
  // The plug-in and the libraries it brought stay loaded to the end: the font libraries' process-lifetime caches
  // are then checked where they are instead of being reported under no module name after an unload.
  dlopen(mOptions.plugin.c_str(), RTLD_NOW | RTLD_NODELETE);
#endif
  if (!mEffect.Load(mOptions.plugin)) {
    std::fprintf(stderr, "vst-editor-host: %s\n", mEffect.Error().c_str());
    return 1;
  }
  if (!(mEffect.Effect()->flags & Vst::effFlagsHasEditor)) {
    std::printf("the plug-in has no editor\n");
    return 1;
  }
  mEffect.Open(44100.0, 256);
  mEffect.Resume();
  for (const auto& [name, value] : mOptions.params) {
    char* end = nullptr;
    long index = std::strtol(name.c_str(), &end, 10);
    // A name that is a number to its last character is taken as an index, others are looked up:
    // "12" is index 12, while "12dB" stops at the d and goes to FindParam. An empty name goes
    // there too.
    if (end == name.c_str() || *end != '\0') index = mEffect.FindParam(name);
    if (index < 0 || index >= mEffect.Effect()->numParams) {
      std::fprintf(stderr, "vst-editor-host: no parameter %s\n", name.c_str());
      return 2;
    }
    mEffect.Effect()->setParameter(mEffect.Effect(), static_cast<int32_t>(index), value);
  }
  if (!mOptions.loadChunk.empty()) {
    std::ifstream in(mOptions.loadChunk, std::ios::binary);
    const std::vector<char> chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened or is empty is refused here, before the plug-in is asked. The
    // state comes after the single parameters, so it is the last thing set before the editor.
    if (!in.is_open() || chunk.empty() || !mEffect.SetChunk(chunk)) {
      std::fprintf(stderr, "vst-editor-host: the state %s was not taken\n", mOptions.loadChunk.c_str());
      return 1;
    }
  }
  return kGoOn;
}

int EditorHost::PrepareHost() {
  mDescriptorsBefore = OrvelTools::OpenDescriptors();
  // These settings are plain members which the answerer's thread reads without a lock, so they are
  // made before Start.
  if (mOptions.dialogReturn) mAnswerer.AnswerWithReturn();
  if (mOptions.boxEscape) mAnswerer.AnswerBoxesWithEscape();
  if (!mOptions.hostedTitle.empty()) mAnswerer.LeaveAlone(mOptions.hostedTitle);
  gHostedTitle = mOptions.hostedTitle;
  StartIdleWatchdog();
  if (!mOptions.whileOpenOp.empty()) {
    gWhileOpenMenu = mOptions.whileOpenKind == "menu";
    // The callback holds this object's pointer and must not be called once the object is gone.
    gWhileOpen = [this] { SendWhileOpen(); };
  }
  if (!mOptions.dialogPrefix.empty()) {
    if (!mAnswerer.Start()) {
      std::fprintf(stderr, "vst-editor-host: no XTest\n");
      return 77;
    }
    // With dialogs to answer, audio runs before the editor is first asked for, so a box raised by
    // that first call already meets a playing host. The Start in IdleWithAudio then finds it
    // running and does nothing.
    mAudio.Start();
  }
  // Counted once the answerer has its connection, so that its descriptors belong to the host's
  // share and not to the editor's.
  mDescriptorsBefore = OrvelTools::OpenDescriptors();
  return kGoOn;
}

int EditorHost::AskEditorRect() {
  Vst::ERect* rect = nullptr;
  // An answerer or audio thread started in PrepareHost is already in this number, which keeps it
  // out of the editor's share printed later.
  mThreadsBeforeEditor = OrvelTools::StatusField("Threads");
  // Asked first, as hosts do: the editor opens (and loads its skin) hidden here.
  const auto start = std::chrono::steady_clock::now();
  mEffect.Dispatch(Vst::effEditGetRect, 0, 0, &rect);
  const double rectMs = MillisecondsSince(start);
  // A null rectangle counts as 0x0. This first size is kept only to tell whether the answer
  // changed: 0x0 here and 800x600 below prints the extra line.
  const int firstWidth = rect ? rect->right - rect->left : 0, firstHeight = rect ? rect->bottom - rect->top : 0;
  // Boxes the skin raised wait for the idle calls; once they are answered the size is the loaded skin's.
  IdleFor(mEffect, mDisplay, 3);
  if (gWhileOpenSent) return EndAfterWhileOpen();
  mEffect.Dispatch(Vst::effEditGetRect, 0, 0, &rect);
  mWidth = rect ? rect->right - rect->left : 0, mHeight = rect ? rect->bottom - rect->top : 0;
  std::printf("editor rect: %dx%d\n", mWidth, mHeight);
  std::printf("effEditGetRect: %.1f ms\n", rectMs);
  if (firstWidth != mWidth || firstHeight != mHeight)
    std::printf("effEditGetRect answered %dx%d before its boxes were answered\n", firstWidth, firstHeight);
  // An empty or negative size ends the run, as OpenEditor casts both to unsigned for a window,
  // where X refuses a zero.
  return mWidth <= 0 || mHeight <= 0 ? 1 : kGoOn;
}

int EditorHost::OpenEditor() {
  mHost = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, static_cast<unsigned>(mWidth),
                              static_cast<unsigned>(mHeight), 0, 0, 0x000000);
  XStoreName(mDisplay, mHost, kHostWindowName);
  XMapWindow(mDisplay, mHost);
  // The server must know the window before its id is handed over, as a plug-in may use it from a
  // connection of its own.
  XSync(mDisplay, False);
  if (mOptions.hostActive) {
    // X answers BadMatch to a focus request for a window that is not viewable, so the map is
    // awaited, for 100 tries of 1 ms at most.
    for (int i = 0; i < 100; ++i) {
      XWindowAttributes mapped{};
      if (XGetWindowAttributes(mDisplay, mHost, &mapped) && mapped.map_state == IsViewable) break;
      usleep(1000);
    }
    XSetInputFocus(mDisplay, mHost, RevertToPointerRoot, CurrentTime);
    XSync(mDisplay, False);
  }

  const auto start = std::chrono::steady_clock::now();
  // The pointer argument carries the window's id itself, not an address of it. Only this call is
  // timed, the mapping and focus above are not.
  const intptr_t opened = mEffect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mHost));
  const double openMs = MillisecondsSince(start);
  std::printf("effEditOpen: %s, %.1f ms\n", opened ? "yes" : "no", openMs);
  return kGoOn;
}

// A second instance beside the first, its editor open in a window of its own.
int EditorHost::OpenSecondEditor() {
  if (mOptions.instances != 2) return kGoOn;
  mSecond = std::make_unique<VstRender::HostedEffect>();
  if (!mSecond->Load(mOptions.secondPlugin.empty() ? mOptions.plugin : mOptions.secondPlugin)) {
    std::fprintf(stderr, "vst-editor-host: second instance: %s\n", mSecond->Error().c_str());
    return 1;
  }
  mSecond->Open(44100.0, 256);
  mSecond->Resume();
  Vst::ERect* secondRect = nullptr;
  mSecond->Dispatch(Vst::effEditGetRect, 0, 0, &secondRect);
  // Beside the first, or below it where the screen is too narrow (the second is clicked on).
  const bool below = 2 * mWidth > DisplayWidth(mDisplay, DefaultScreen(mDisplay));
  // The second window takes the first editor's size. On a screen 1920 wide, an editor of 1000x700
  // needs 2000 and puts it at 0,700; one 900 wide leaves room and puts it at 900,0.
  mSecondHost = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), below ? 0 : mWidth, below ? mHeight : 0,
                                    static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0, 0, 0x000000);
  XStoreName(mDisplay, mSecondHost, kHostWindowName);
  XMapWindow(mDisplay, mSecondHost);
  XSync(mDisplay, False);
  // A missing rectangle counts as not opened, even if the open call succeeded. The answer is only
  // printed and does not end the run.
  const bool secondOpened =
      mSecond->Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(mSecondHost)) != 0 && secondRect != nullptr;
  std::printf("second instance: editor open: %s\n", secondOpened ? "yes" : "no");
  IdleFor(*mSecond, mDisplay, 3);
  return kGoOn;
}

int EditorHost::ReportEditorChildren() {
  XSync(mDisplay, False);
  const std::vector<Window> children = ChildrenOf(mDisplay, mHost);
  XWindowAttributes attributes{};
  // One child is the expected case and is told with its place inside the host window; none or
  // several are told by number alone.
  if (children.size() == 1 && XGetWindowAttributes(mDisplay, children[0], &attributes))
    std::printf("editor child of host: %dx%d at %d,%d\n", attributes.width, attributes.height, attributes.x,
                attributes.y);
  else
    std::printf("editor children of host: %zu\n", children.size());
  return kGoOn;
}

int EditorHost::IdleWithAudio() {
  // What the open editor started of its own, before the host's audio thread.
  std::printf("threads the editor started: %ld\n", OrvelTools::StatusField("Threads") - mThreadsBeforeEditor);
  if (!mOptions.noAudio) mAudio.Start();
  IdleFor(mEffect, mDisplay, 5);
  for (int i = 0; i < mOptions.idleCalls; ++i) {
    const auto start = std::chrono::steady_clock::now();
    TimedIdle(mEffect);
    // Only these calls enter the total: the five idle calls above come before it, and the 10 ms
    // pause lies outside the timed span.
    mIdleTotal += MillisecondsSince(start);
    usleep(10000);
  }
  return kGoOn;
}

// The order here is the teardown's: editors close while their windows exist, the state is read
// while the plug-in is loaded, and the display closes before an unload.
int EditorHost::Finish() {
  const Options& o = mOptions;
  // Copied from the editor: the clipboard keeps the selection past the editor's window.
  if (o.reportUnload)
    std::printf("the clipboard has an owner: %s\n",
                XGetSelectionOwner(mDisplay, XInternAtom(mDisplay, "CLIPBOARD", False)) != None ? "yes" : "no");
  mEffect.Dispatch(Vst::effEditClose);
  IdleFor(mEffect, mDisplay, 2);
  if (mSecond) {
    mSecond->Dispatch(Vst::effEditClose);
    IdleFor(*mSecond, mDisplay, 2);
    // The second instance goes before its window, so nothing of it is left to use the window when
    // that is destroyed.
    mSecond.reset();
    XDestroyWindow(mDisplay, mSecondHost);
  }
  if (!o.saveChunk.empty()) {
    const std::vector<char> chunk = mEffect.GetChunk();
    std::ofstream out(o.saveChunk, std::ios::binary);
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    std::printf("chunk of %zu bytes %s\n", chunk.size(), out.good() ? "saved" : "not saved");
  }
  // Waits until the server has handled all requests of this connection, so that their errors have
  // arrived before the count is printed.
  XSync(mDisplay, False);
  std::printf("X errors: %d\n", gXErrors.load());
  for (const int calls : gModalReports) std::printf("a menu or dialog stayed open across %d idle calls\n", calls);
  std::printf("longest effEditIdle call: %.1f ms\n", gLongestIdleMs.load());
  XDestroyWindow(mDisplay, mHost);
  XCloseDisplay(mDisplay);
  if (o.reportUnload) {
    // The audio thread calls into the library, so it is joined before the code is unmapped under
    // it.
    mAudio.Stop();
    mEffect.Unload();
#ifdef EDITOR_HOST_ASAN
    std::printf("library kept loaded for the sanitizer\n");
#else
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still there. That handle
    // is a reference of its own, hence the dlclose.
    void* again = dlopen(o.plugin.c_str(), RTLD_NOW | RTLD_NOLOAD);
    std::printf("library still mapped after its unload: %s\n", again != nullptr ? "yes" : "no");
    if (again != nullptr) dlclose(again);
#endif
    // A child still running (an opener) ends first: then it is seen whether anyone reaps it.
    const int64_t giveUp = NowNs() + 5000000000LL;
    while (ZombieChildren(true) > 0 && NowNs() < giveUp) usleep(10000);
    // The wait above gives up after 5 seconds, so a child that stays cannot hold up the run.
    std::printf("children left unreaped after the unload: %d\n", ZombieChildren());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace VstEditorHost
