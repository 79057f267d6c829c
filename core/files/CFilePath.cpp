/*
 * Edits and splits a path held as one text, where only "/" separates components; backslashes count
 * as separators only inside Normalized. Getters look at the text through a string_view and return
 * fresh copies from Copy, while Normalize, MakeAbsolute and MakeRelative build the result in a
 * separate string before storing it.
 */
#include "core/files/CFilePath.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/files/FileSystem.h"

namespace Orvel::System {

namespace {

char* Copy(std::string_view text) {
  char* copy = new char[text.size() + 1];
  // A default string_view, as GetExtension passes when there is no dot, has null data, which
  // memcpy must not receive even for zero bytes.
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

std::string Normalized(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
  if (n > 0 && isSeparator(text[0])) result += '/';
  while (i < n) {
    while (i < n && isSeparator(text[i])) ++i;
    const std::size_t start = i;
    while (i < n && !isSeparator(text[i])) ++i;
    // Only trailing separators were left, and their single "/" is already in the result: "a//b//"
    // gives "a/b/".
    if (i == start) break;
    result.append(text.substr(start, i - start));
    if (i < n) result += '/';
  }
  return result;
}

// [begin, end) of the last non-empty component; begin == end when there is none.
std::pair<std::size_t, std::size_t> LastComponent(std::string_view text) {
  // For "a/b/" end drops from 4 to 3 and begin stops at 2, leaving "b"; for "/" both reach 0.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '/') --end;
  std::size_t begin = end;
  while (begin > 0 && text[begin - 1] != '/') --begin;
  return {begin, end};
}

}  // namespace

char* CFilePath::Detach() {
  if (mText.Length() == 0) {
    mText.Assign(static_cast<const char*>(nullptr));
    return nullptr;
  }
  return mText.Detach();
}

void CFilePath::Append(const char* component) {
  if (component == nullptr) return;
  const int length = mText.Length();
  if (length > 0 && mText.GetText()[length - 1] != '/') mText.Append("/");
  mText.Append(component);
}

void CFilePath::Normalize() {
  const std::string text = Normalized(mText.GetText());
  mText.Assign(text.c_str());
}

char* CFilePath::GetFileName() const {
  const std::string_view text = mText.GetText();
  const auto [begin, end] = LastComponent(text);
  if (begin == end) return nullptr;
  return Copy(text.substr(begin, end - begin));
}

char* CFilePath::GetFileNameWithoutExtension() const {
  const std::string_view text = mText.GetText();
  const auto [begin, end] = LastComponent(text);
  std::string_view name = text.substr(begin, end - begin);
  // Cuts at the last dot only: "a.tar.gz" gives "a.tar", and ".profile" gives an empty text.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return Copy(name);
}

char* CFilePath::GetExtension() const {
  const std::string_view text = mText.GetText();
  const std::size_t dot = text.rfind('.');
  return Copy(dot == std::string_view::npos ? std::string_view() : text.substr(dot));
}

char* CFilePath::GetFolder() const {
  const std::string_view text = mText.GetText();
  const std::size_t slash = text.rfind('/');
  return Copy(slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1));
}

void CFilePath::InsertBeforeExtension(const char* text) {
  if (text == nullptr) return;
  const int dot = mText.FindLastChar('.');
  if (dot < 0) return;
  mText.Insert(text, dot);
}

bool CFilePath::MakeAbsolute(const char* baseFolder) {
  const std::string_view text = mText.GetText();
  if (!text.empty() && text[0] == '/') return false;
  std::string result = Normalized(baseFolder != nullptr ? baseFolder : "");
  if (!result.empty() && result.back() != '/') result += '/';
  // The relative part is joined as it stands: base "/x//y" and path "b/../c" give "/x/y/b/../c".
  result.append(text);
  mText.Assign(result.c_str());
  return true;
}

bool CFilePath::MakeRelative(const char* baseFolder) {
  Normalize();
  if (baseFolder == nullptr) return false;
  // The base ends with exactly one "/", so the base folder itself is never made relative.
  const std::string key = Normalized(std::string(baseFolder) + "/");
  const std::string_view text = mText.GetText();
  // With base "/a/b" the key is "/a/b/": "/a/b/c" becomes "c", while "/a/bc" does not match. The
  // path stays normalized either way.
  if (text.compare(0, key.size(), key) != 0 || text.size() < key.size()) return false;
  // Copied out because text still views the buffer that Assign is about to change.
  const std::string rest(text.substr(key.size()));
  mText.Assign(rest.c_str());
  return true;
}

}  // namespace Orvel::System
