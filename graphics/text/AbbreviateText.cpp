/*
 * Shortens UTF-8 labels to a byte count or to a pixel width. AbbreviateText looks at bytes alone:
 * it drops spaces first, and if that is not enough it runs four passes over the separate words and
 * finally cuts. The two fitting functions measure one candidate after another on the surface, so
 * the surface must have its font set before the call.
 */
#include "graphics/text/AbbreviateText.h"

#include "graphics/surface/IDrawSurface.h"

#include <vector>

namespace Orvel::Graphics {

namespace {

// ASCII classification as the "C" locale gives it; bytes of multi-byte characters are neither
// letters nor punctuation, so they are never removed.
bool IsLower(unsigned char c) {
  return c >= 'a' && c <= 'z';
}
bool IsPunct(unsigned char c) {
  return c > 32 && c < 127 && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
}
bool IsRemovablePunct(unsigned char c) {
  return IsPunct(c) && c != '(' && c != ')';
}
bool IsRemovable(unsigned char c) {
  return IsLower(c) || IsRemovablePunct(c);
}
bool IsVowel(unsigned char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}
bool IsContinuation(unsigned char c) {
  return (c & 0xC0u) == 0x80u;
}

// Joins the text again without its last removals spaces: "a b c" with 1 removal gives "a bc". The
// split loop runs one step past the end, so even an empty text yields one piece and pieces.back()
// is valid.
std::string RemoveSpacesFromTheRight(std::string_view text, std::size_t removals) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == ' ') {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  std::string result(pieces.back());
  for (std::size_t i = pieces.size() - 1; i-- > 0;) {
    if (removals > 0) {
      --removals;
      result.insert(0, pieces[i]);
    } else {
      result.insert(0, 1, ' ');
      result.insert(0, pieces[i]);
    }
  }
  return result;
}

// One pass over the words from the last to the first; remove(word, excess) shortens one word.
template <class Remove>
void Pass(std::vector<std::string>& words, long& excess, Remove remove) {
  for (std::size_t w = words.size(); w-- > 0 && excess > 0;) remove(words[w], excess);
}

}  // namespace

std::string_view CutAtCharacter(std::string_view text, std::size_t length) {
  // This also keeps text[length] below in range. For the three bytes of "aé" and a length of 2,
  // text[2] is a continuation byte, so the cut moves back to 1 and leaves "a".
  if (length >= text.size()) return text;
  while (length > 0 && IsContinuation(static_cast<unsigned char>(text[length]))) --length;
  return text.substr(0, length);
}

std::string_view DropLastCharacter(std::string_view text) {
  if (text.empty()) return text;
  std::size_t end = text.size() - 1;
  // Back over the continuation bytes to the lead byte of the last character.
  std::size_t lead = end;
  while (lead > 0 && IsContinuation(static_cast<unsigned char>(text[lead])) && end - lead < 3) --lead;
  // The whole character goes only if a lead byte was found within the last four bytes; otherwise
  // just the last byte goes.
  if (!IsContinuation(static_cast<unsigned char>(text[lead])) && static_cast<unsigned char>(text[lead]) >= 0xC0u)
    return text.substr(0, lead);
  return text.substr(0, end);
}

std::string AbbreviateText(std::string_view text, int maximum) {
  if (maximum < 0) maximum = 0;
  text = CutAtCharacter(text, kMaxAbbreviatedLength);
  const long length = static_cast<long>(text.size());
  if (length < maximum) return std::string(text);
  long spaces = 0;
  for (char c : text) spaces += c == ' ' ? 1 : 0;
  // The bytes still to lose once all spaces are gone. "Save the File" (13 bytes, 2 spaces) at a
  // maximum of 12 gives -1, so dropping one space is enough: "Save theFile". At 8 it gives 3, and
  // the vowel pass takes e and i from "File" and e from "the": "SavethFl".
  long excess = length - maximum - spaces;
  if (excess <= 0) return RemoveSpacesFromTheRight(text, static_cast<std::size_t>(length - maximum));

  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == ' ') {
      if (i > start) words.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  Pass(words, excess, [](std::string& word, long& e) {
    for (std::size_t i = word.size(); i-- > 0 && e > 0;)
      if (IsRemovablePunct(static_cast<unsigned char>(word[i]))) word.erase(i, 1), --e;
  });
  // Stops at index 1, so a word keeps its first byte even if that is a vowel; the punctuation pass
  // above has no such limit and can empty a word.
  Pass(words, excess, [](std::string& word, long& e) {
    for (std::size_t i = word.size(); i-- > 1 && e > 0;)
      if (IsVowel(static_cast<unsigned char>(word[i]))) word.erase(i, 1), --e;
  });
  Pass(words, excess, [](std::string& word, long& e) {
    for (std::size_t i = word.size(); i-- > 1 && e > 0;)
      if (i < word.size() && word[i] == word[i - 1] && IsRemovable(static_cast<unsigned char>(word[i])))
        word.erase(i, 1), --e;
  });
  Pass(words, excess, [](std::string& word, long& e) {
    if (word.size() < 2) return;
    // Inner letters go from right to left before the last one does.
    for (std::size_t i = word.size() - 1; i-- > 1 && e > 0;)
      if (IsRemovable(static_cast<unsigned char>(word[i]))) word.erase(i, 1), --e;
    if (word.size() > 1 && e > 0 && IsRemovable(static_cast<unsigned char>(word.back()))) word.pop_back(), --e;
  });
  std::string result;
  for (const std::string& word : words) result += word;
  // Capitals, digits, parentheses and multi-byte characters can leave an excess. The joined words
  // are always maximum + excess bytes long, so the subtraction gives maximum and cannot underflow.
  if (excess > 0) result = std::string(CutAtCharacter(result, result.size() - static_cast<std::size_t>(excess)));
  return result;
}

std::string FitTextToWidth(IDrawSurface& surface, std::string_view text, int width, bool abbreviate) {
  // Very long labels are cut first, so a label far too wide costs a bounded number of steps.
  const std::string_view full = CutAtCharacter(text, kMaxAbbreviatedLength);
  std::string_view candidate = full;
  std::string shortened(candidate);
  while (!shortened.empty() && surface.GetTextExtent(shortened.c_str()).width > width) {
    if (!abbreviate) {
      candidate = DropLastCharacter(candidate);
      shortened = std::string(candidate);
    } else {
      // Starts again from the full text, whose spaces still mark the words, and asks for one byte
      // less than the last try, so each round is shorter and the loop ends.
      shortened = AbbreviateText(full, static_cast<int>(shortened.size()) - 1);
    }
  }
  return shortened;
}

std::string FitTextWithEllipsis(IDrawSurface& surface, std::string_view text, int width) {
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
  const std::string whole(text);
  if (surface.GetTextExtent(whole.c_str()).width <= width) return whole;
  std::string_view candidate = CutAtCharacter(text, kMaxAbbreviatedLength);
  while (!candidate.empty()) {
    // The whole text is known not to fit, so a character goes before the first measurement. "ab c"
    // is tried as "ab…", "a…" and "…".
    candidate = DropLastCharacter(candidate);
    while (!candidate.empty() && candidate.back() == ' ') candidate.remove_suffix(1);
    const std::string shortened = std::string(candidate) + std::string(kEllipsis);
    if (surface.GetTextExtent(shortened.c_str()).width <= width) return shortened;
  }
  const std::string alone(kEllipsis);
  return surface.GetTextExtent(alone.c_str()).width <= width ? alone : std::string();
}

}  // namespace Orvel::Graphics
