/*
 * Holds a line of UTF-8 text with a caret and an anchor, both byte offsets; the bytes between them
 * are the selection. The boundary functions find neighbouring character and word edges, and the
 * moves and deletions build on them. An edit replaces or erases the selected range and leaves
 * caret and anchor together where it ends.
 */
#include "gui/text/CTextEditState.h"

namespace Orvel::GUI {

namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx: "é" is C3 A9, and A9 & C0 gives
// 80.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

// Separators are skipped first, then the word: in "ab, cd", forward from 2 gives 6 and backward
// from 4 gives 0.
std::size_t CTextEditState::WordBoundary(const std::string& text, std::size_t position, int direction) {
  if (position > text.size()) position = text.size();
  if (direction < 0) {
    while (position > 0 && !IsWordByte(text[position - 1])) --position;
    while (position > 0 && IsWordByte(text[position - 1])) --position;
  } else {
    while (position < text.size() && !IsWordByte(text[position])) ++position;
    while (position < text.size() && IsWordByte(text[position])) ++position;
  }
  // Bytes beyond ASCII are all word bytes, so a run never ends inside a character.
  return position;
}

std::size_t CTextEditState::NextBoundary(const std::string& text, std::size_t position) {
  if (position >= text.size()) return text.size();
  ++position;
  while (position < text.size() && IsContinuation(text[position])) ++position;
  return position;
}

// Applied to the result of NextBoundary, this rounds an offset before the end down to its
// character's start, which IndexAt relies on.
std::size_t CTextEditState::PreviousBoundary(const std::string& text, std::size_t position) {
  if (position > text.size()) position = text.size();
  if (position == 0) return 0;
  --position;
  while (position > 0 && IsContinuation(text[position])) --position;
  return position;
}

void CTextEditState::SetText(const std::string& text) {
  mText = text;
  mCaret = mAnchor = mText.size();
}

std::string CTextEditState::GetSelectedText() const {
  return mText.substr(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart());
}

// An offset inside a character goes back to its first byte, so a later edit at the caret cannot
// split it.
void CTextEditState::MoveTo(std::size_t position, bool extend) {
  if (position > mText.size()) position = mText.size();
  while (position > 0 && position < mText.size() && IsContinuation(mText[position])) --position;
  mCaret = position;
  if (!extend) mAnchor = mCaret;
}

void CTextEditState::MoveBy(int direction, bool extend) {
  // A plain move with a selection only collapses it to the edge on that side, without stepping
  // further.
  if (!extend && HasSelection()) {
    MoveTo(direction < 0 ? GetSelectionStart() : GetSelectionEnd(), false);
    return;
  }
  MoveTo(direction < 0 ? PreviousBoundary(mText, mCaret) : NextBoundary(mText, mCaret), extend);
}

void CTextEditState::MoveByWord(int direction, bool extend) {
  MoveTo(WordBoundary(mText, mCaret, direction), extend);
}

void CTextEditState::SelectAll() {
  mAnchor = 0;
  mCaret = mText.size();
}

bool CTextEditState::Insert(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Each becomes one space, so "a\r\nb" gets two; other ASCII control bytes are dropped.
    if (c == '\n' || c == '\r' || c == '\t') {
      clean += ' ';
    } else if (byte >= 0x20 && byte != 0x7F) {
      clean += c;
    }
  }
  // Text left empty by the cleaning still erases a selection.
  if (clean.empty() && !HasSelection()) return false;
  const std::size_t start = GetSelectionStart();
  mText.replace(start, GetSelectionEnd() - start, clean);
  mCaret = mAnchor = start + clean.size();
  return true;
}

bool CTextEditState::Delete(bool backward) {
  if (!HasSelection()) {
    if (backward) {
      if (mCaret == 0) return false;
      // The anchor moves one character away, making a selection for the shared erase below.
      mAnchor = PreviousBoundary(mText, mCaret);
    } else {
      if (mCaret >= mText.size()) return false;
      mAnchor = NextBoundary(mText, mCaret);
    }
  }
  const std::size_t start = GetSelectionStart();
  mText.erase(start, GetSelectionEnd() - start);
  mCaret = mAnchor = start;
  return true;
}

bool CTextEditState::DeleteWord(bool backward) {
  if (!HasSelection()) mAnchor = WordBoundary(mText, mCaret, backward ? -1 : 1);
  // Still no selection means the caret was already at that end of the text.
  if (!HasSelection()) return false;
  const std::size_t start = GetSelectionStart();
  mText.erase(start, GetSelectionEnd() - start);
  mCaret = mAnchor = start;
  return true;
}

}  // namespace Orvel::GUI
