/*
 * Drives one directory stream whose null handle means the walk is done: First reopens from the
 * start, and Next closes at the end.
 */
#include "core/files/CDirectoryWalker.h"

namespace Orvel::System {

void CDirectoryWalker::Close() {
  if (mDir != nullptr) closedir(mDir);
  mDir = nullptr;
  mEntry = nullptr;
}

void CDirectoryWalker::First() {
  Close();
  if (mFolder.Length() == 0) return;
  mDir = opendir(mFolder.GetText());
  Next();
}

void CDirectoryWalker::Next() {
  if (mDir == nullptr) return;
  mEntry = readdir(mDir);
  if (mEntry == nullptr) Close();
}

}  // namespace Orvel::System
