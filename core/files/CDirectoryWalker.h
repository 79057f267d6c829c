#pragma once
// Lists the entries of one folder, "." and ".." included, in the system's order.

#include <dirent.h>

#include "core/attributes/IConstValueIterator.h"
#include "core/string/CCharString.h"

namespace Orvel::System {

class CDirectoryWalker : public virtual Containers::IConstValueIterator<const char*> {
 public:
  explicit CDirectoryWalker(const char* folder) : mFolder(folder) {}
  ~CDirectoryWalker() override { Close(); }
  CDirectoryWalker(const CDirectoryWalker&) = delete;
  CDirectoryWalker& operator=(const CDirectoryWalker&) = delete;

  bool IsDone() const override { return mDir == nullptr; }
  void Close() override;
  // Done at once when the folder cannot be opened.
  void First() override;
  void Next() override;
  // The current entry's name, or null.
  const char* Current() const override { return mEntry != nullptr ? mEntry->d_name : nullptr; }

 private:
  DIR* mDir = nullptr;
  dirent* mEntry = nullptr;
  Core::CCharString mFolder;
};

}  // namespace Orvel::System
