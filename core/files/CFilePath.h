#pragma once
// A path text with "/" separators. Text results are new[] copies freed by the caller with
// delete[] unless stated otherwise. Paths compare case-sensitively.

#include "core/string/CCharString.h"

namespace Orvel::System {

class CFilePath {
 public:
  explicit CFilePath(const char* text = nullptr) : mText(text) {}
  CFilePath(const CFilePath& other) = default;
  CFilePath& operator=(const CFilePath& other) = default;

  // The text, "" when empty; not a copy.
  const char* GetText() const { return mText.GetText(); }
  // Takes over a new[] buffer as the text.
  void Adopt(char* text) { mText.Adopt(text); }
  // The buffer (null for an empty path); the path is left empty.
  char* Detach();

  // Appends "/" unless the path is empty or ends with "/", then the component.
  void Append(const char* component);
  // "\" becomes "/"; runs of "/" collapse to one; ".." is kept as it is.
  void Normalize();

  // The last non-empty component (a/b/ gives b); null when there is none.
  char* GetFileName() const;
  // GetFileName cut before its last "."; never null.
  char* GetFileNameWithoutExtension() const;
  // From the last "." of the whole path to the end ("" when none).
  char* GetExtension() const;
  // Up to and including the last "/" ("" when none).
  char* GetFolder() const;
  // Inserts text before the last "." of the path; a path without "." is left as it is.
  void InsertBeforeExtension(const char* text);
  // A path not starting with "/" is put under the normalized base folder; true when changed.
  bool MakeAbsolute(const char* baseFolder);
  // Normalizes the path and removes the base folder from its front when the path lies below it
  // (case-sensitive); true when changed.
  bool MakeRelative(const char* baseFolder);

 private:
  Core::CCharString mText;
};

}  // namespace Orvel::System
