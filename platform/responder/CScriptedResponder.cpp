/*
 * Answers are queued at the back of a deque and consumed from the front by the static takers,
 * which reach the queue through one shared pointer. A taker removes the front answer before it
 * looks at the kind, so an answer of another kind is used up as well.
 */
#include "platform/responder/CScriptedResponder.h"

#include <utility>

namespace Orvel::GUI {

namespace {

CScriptedResponder*& Installed() {
  static CScriptedResponder* installed = nullptr;
  return installed;
}

}  // namespace

CScriptedResponder::~CScriptedResponder() {
  Uninstall();
}

void CScriptedResponder::Install() {
  Installed() = this;
}

void CScriptedResponder::Uninstall() {
  // Clears the pointer only for its own object: with A installed and then B, destroying A leaves B
  // installed.
  if (Installed() == this) Installed() = nullptr;
}

CScriptedResponder* CScriptedResponder::GetInstalled() {
  return Installed();
}

void CScriptedResponder::AnswerButton(int index) {
  CAnswer answer;
  answer.kind = EKind::kButton;
  answer.button = index;
  mAnswers.push_back(std::move(answer));
}

void CScriptedResponder::AnswerPath(const char* path) {
  CAnswer answer;
  answer.kind = EKind::kPath;
  answer.path = path ? path : "";
  mAnswers.push_back(std::move(answer));
}

void CScriptedResponder::AnswerCancel() {
  // A default CAnswer already is a cancel, with button -1 and no paths.
  mAnswers.emplace_back();
}

void CScriptedResponder::AnswerMenuItem(int index) {
  AnswerMenuPath({index});
}

void CScriptedResponder::AnswerMenuPath(const std::vector<int>& path) {
  CAnswer answer;
  answer.kind = EKind::kMenuItem;
  answer.menuPath = path;
  mAnswers.push_back(std::move(answer));
}

CScriptedResponder::CAnswer CScriptedResponder::Take() {
  // Counted before the empty check, so a question that found no answer queued still shows in
  // GetAskedCount.
  ++mAsked;
  if (mAnswers.empty()) return CAnswer{};
  CAnswer answer = std::move(mAnswers.front());
  mAnswers.pop_front();
  return answer;
}

bool CScriptedResponder::TakeButton(int& index) {
  CScriptedResponder* responder = GetInstalled();
  if (!responder) return false;
  const CAnswer answer = responder->Take();
  index = answer.kind == EKind::kButton ? answer.button : -1;
  return true;
}

bool CScriptedResponder::TakePath(std::string& path, bool& cancelled) {
  CScriptedResponder* responder = GetInstalled();
  if (!responder) return false;
  CAnswer answer = responder->Take();
  cancelled = answer.kind != EKind::kPath;
  path = cancelled ? std::string() : std::move(answer.path);
  return true;
}

bool CScriptedResponder::TakeMenuPath(std::vector<int>& path) {
  CScriptedResponder* responder = GetInstalled();
  if (!responder) return false;
  CAnswer answer = responder->Take();
  // An empty path tells the caller the menu was dismissed, while the return value only says that a
  // responder was asked.
  path = answer.kind == EKind::kMenuItem ? std::move(answer.menuPath) : std::vector<int>();
  return true;
}

}  // namespace Orvel::GUI
