#pragma once
// The text of a single-line editor with its caret and selection, in bytes of UTF-8: every move and
// every deletion steps over whole characters, so the text never holds half of one.
#include <cstddef>
#include <string>

namespace Orvel::GUI {

class CTextEditState {
 public:
  const std::string& GetText() const { return mText; }
  // Replaces the text; the caret goes to its end without a selection.
  void SetText(const std::string& text);
  std::size_t GetCaret() const { return mCaret; }
  std::size_t GetAnchor() const { return mAnchor; }
  std::size_t GetSelectionStart() const { return mCaret < mAnchor ? mCaret : mAnchor; }
  std::size_t GetSelectionEnd() const { return mCaret < mAnchor ? mAnchor : mCaret; }
  bool HasSelection() const { return mCaret != mAnchor; }
  std::string GetSelectedText() const;

  // Puts the caret at position (moved back to the start of the character it falls in, clamped);
  // extend keeps the anchor, which selects what lies between.
  void MoveTo(std::size_t position, bool extend);
  // One character left or right; without extend a selection collapses to its side instead.
  void MoveBy(int direction, bool extend);
  // To the start of the word before the caret (direction < 0) or the end of the word after it; words are runs of
  // letters and digits (every character beyond ASCII counts as one).
  void MoveByWord(int direction, bool extend);
  void SelectAll();
  // Replaces the selection with text (line breaks and tabs become spaces, other control characters
  // are dropped); the caret ends after it. False when nothing changed.
  bool Insert(const std::string& text);
  // The selection, else the character before (backward) or after the caret. False when nothing
  // changed.
  bool Delete(bool backward);
  // The selection, else from the caret to where MoveByWord would take it. False when nothing changed.
  bool DeleteWord(bool backward);

  // The byte index where the character after or before position starts.
  static std::size_t NextBoundary(const std::string& text, std::size_t position);
  static std::size_t PreviousBoundary(const std::string& text, std::size_t position);
  // Where a move by one word from position ends.
  static std::size_t WordBoundary(const std::string& text, std::size_t position, int direction);

 private:
  std::string mText;
  std::size_t mCaret = 0;
  std::size_t mAnchor = 0;
};

}  // namespace Orvel::GUI
