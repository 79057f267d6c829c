#pragma once
// The dialog answerer: answers and pictures the plug-in's boxes, file dialogs and menus as a user would, from a thread
// of its own.

#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "EditorHostSupport.h"

namespace VstEditorHost {

// Answers the modal windows the plug-in shows while the host's thread waits inside it (message boxes, file
// dialogs), as a user would: from a thread and X connection of its own, an XTest click on the box's default
// button (the rightmost), or on a file dialog's Cancel. Each is reported by its title and written as a PNG.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::string prefix, bool fileOk = false) : mPrefix(std::move(prefix)), mFileOk(fileOk) {}
  // Pop-up menus (override-redirect windows) are pictured together with this window of the host; the pointer rests
  // on the item at (x, y) of each menu that opens (a submenu's opens in turn) and, when no more open, Escape closes
  // them.
  void PictureMenusWith(Window host, int x, int y, bool pick = false);
  ~DialogAnswerer() { Stop(); }
  // Message boxes (and file dialogs with --file-dialog-ok) are answered with Return instead of a click.
  void AnswerWithReturn() { mReturn = true; }
  // Message boxes are answered with Escape; a file dialog they leave open is then cancelled.
  void AnswerBoxesWithEscape() { mBoxEscape = true; }
  // Windows titled with this prefix are not answered.
  void LeaveAlone(std::string prefix) { mLeaveAlone = std::move(prefix); }
  // With a pick: the first menu's item at (x, y) is only pointed at, the submenu it opens is picked at (subX, subY).
  void PickSubmenusAt(int subX, int subY);
  bool Start();
  void Stop();

 private:
  // The file dialog's fixed width and heights, and where its Cancel button sits.
  static constexpr int kFileDialogWidth = 520;
  static bool IsFileDialog(int width, int height);

  void Run();

  void Answer(Window window, int width, int height);

  // A hosted editor's window: told when it came after a file dialog's OK, never answered.
  bool IsLeftAlone(Window window);

  void ClickAt(Window window, int x, int y);

  // The pointer rests inside the window (the server's focus follows it), then Return.
  void PressReturnIn(Window window, int width, int height) { PressKeyIn(window, width, height, XK_Return); }
  void PressKeyIn(Window window, int width, int height, KeySym symbol);

  void PictureMenu(const XWindowAttributes& menu);

  std::string mPrefix;
  std::string mLeaveAlone;
  std::optional<std::chrono::steady_clock::time_point> mFileOkAt;
  std::atomic<int> mSubmenuX{-1}, mSubmenuY{-1}, mMenusOfClick{0};
  bool mFileOk = false;
  bool mReturn = false;
  bool mBoxEscape = false;
  bool mCancelFiles = false;
  std::set<Window> mFileDialogs;
  std::atomic<Window> mMenuHost{0};
  std::atomic<int> mHoverX{0}, mHoverY{0};
  std::atomic<bool> mPick{false};
  Display* mDisplay = nullptr;
  std::set<Window> mSeen;
  int mCount = 0;
  std::thread mThread;
  std::atomic<bool> mRunning{false};
};

}  // namespace VstEditorHost
