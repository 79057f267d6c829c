#pragma once
// A test hook of the platform layer: answers for modal questions (message boxes, file dialogs, menus)
// queued ahead, so that no test waits for a person. A modal loop asks the installed responder first and
// takes its answer instead of showing itself and waiting; with no responder installed every question is
// shown and answered on screen as usual. GUI thread only.
#include <deque>
#include <string>
#include <vector>

namespace Orvel::GUI {

class CScriptedResponder {
 public:
  enum class EKind { kButton, kPath, kCancel, kMenuItem };

  struct CAnswer {
    EKind kind = EKind::kCancel;
    int button = -1;
    std::string path;
    // The item's index in each menu down to the chosen one: {2} is item 2, {3, 0} item 0 of the
    // submenu at item 3.
    std::vector<int> menuPath;
  };

  CScriptedResponder() = default;
  CScriptedResponder(const CScriptedResponder&) = delete;
  CScriptedResponder& operator=(const CScriptedResponder&) = delete;
  // Uninstalls itself when it is the installed one.
  ~CScriptedResponder();

  // Becomes the one responder asked (replacing any other); Uninstall leaves none.
  void Install();
  void Uninstall();
  static CScriptedResponder* GetInstalled();

  void AnswerButton(int index);
  void AnswerPath(const char* path);
  void AnswerCancel();
  void AnswerMenuItem(int index);
  void AnswerMenuPath(const std::vector<int>& path);

  int GetPendingCount() const { return static_cast<int>(mAnswers.size()); }
  // How many questions this responder was asked.
  int GetAskedCount() const { return mAsked; }

  // The takers' side. Each returns false when no responder is installed: the caller then shows its
  // question as usual. Otherwise the front answer is taken; an empty queue, or an answer of another
  // kind, counts as a cancel, so that a wrong script ends the question rather than hanging the test.
  // The button of a message box (-1: cancelled).
  static bool TakeButton(int& index);
  // The path of a file dialog; cancelled set (and path cleared) for a cancel.
  static bool TakePath(std::string& path, bool& cancelled);
  // The item path of a menu (empty: dismissed).
  static bool TakeMenuPath(std::vector<int>& path);

 private:
  // The front answer, or a cancel when there is none.
  CAnswer Take();

  std::deque<CAnswer> mAnswers;
  int mAsked = 0;
};

}  // namespace Orvel::GUI
