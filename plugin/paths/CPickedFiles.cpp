/*
 * Keeps picked paths in a text file, one line per entry: the kind's name, a tab, the real path.
 * Add and Contains resolve the path first, then lock the mutex, ask GetFile where the store is and
 * read the whole list afresh, so no entry is cached between calls. Add writes the whole list back
 * through Write. Entries stay in the order they were added, which is how the oldest one is found.
 */
#include "plugin/paths/CPickedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "plugin/paths/PluginFolders.h"

namespace Orvel::Audio::Plugin {

namespace PickedFilesDetail {

// The order must match EPickedKind: ParseKind casts the index to the kind and Write indexes by it.
// These words are stored on disk, so after renaming one, Read skips the lines already written with
// the old word.
const char* const kKindNames[] = {"plugin", "folder", "skin"};

bool ParseKind(const std::string& name, EPickedKind& kind) {
  for (int i = 0; i < 3; ++i) {
    if (name == kKindNames[i]) {
      kind = static_cast<EPickedKind>(i);
      return true;
    }
  }
  return false;
}

// The whole file when it is a regular file of bounded size, else "".
std::string ReadBoundedFile(const std::string& file) {
  // O_NOFOLLOW refuses a symbolic link as the last component. Type and size are then checked on
  // the open descriptor, so the file checked is the file read.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::string();
  std::string text;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= CPickedFiles::kMaxFileSize) {
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = read(fd, &text[done], text.size() - done);
      // Stops at an error or an early end of file; the resize below drops the part that was never
      // filled.
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    text.resize(done);
  }
  close(fd);
  return text;
}

}  // namespace PickedFilesDetail

std::string GetRealPath(const char* path) {
  if (path == nullptr || path[0] == '\0') return std::string();
  // Given a null buffer, realpath allocates the result with malloc, so it has to go back through
  // free.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path, nullptr), &std::free);
  return resolved != nullptr ? std::string(resolved.get()) : std::string();
}

CPickedFiles& CPickedFiles::GetShared() {
  static CPickedFiles shared(std::string(), true);
  return shared;
}

std::string CPickedFiles::GetFile() const {
  if (!mShared) return mFile;
  std::unique_ptr<char[]> folder(GetPluginPreferencesFolder(kDefaultCompany));
  // Add and Contains take an empty name as "no store" and return false.
  if (folder == nullptr || folder[0] == '\0') return std::string();
  std::string file(folder.get());
  if (file.back() != '/') file += '/';
  return file + "picked-files";
}

std::vector<CPickedFiles::Entry> CPickedFiles::Read(const std::string& file) const {
  std::vector<Entry> entries;
  const std::string text = PickedFilesDetail::ReadBoundedFile(file);
  int counts[3] = {0, 0, 0};
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t tab = line.find('\t');
    EPickedKind kind{};
    // Only the first tab splits, so a path may itself hold tabs: "skin\t/a/b" gives kSkin and
    // "/a/b". A line without a tab or with an unknown kind is skipped alone; the rest still count.
    if (tab == std::string::npos || !PickedFilesDetail::ParseKind(line.substr(0, tab), kind)) continue;
    std::string path = line.substr(tab + 1);
    if (path.empty() || path[0] != '/') continue;
    if (counts[static_cast<int>(kind)]++ >= kMaxEntriesPerKind) continue;
    entries.push_back(Entry{kind, std::move(path)});
  }
  return entries;
}

bool CPickedFiles::Write(const std::string& file, const std::vector<Entry>& entries) {
  std::string text;
  for (const Entry& entry : entries) {
    text += PickedFilesDetail::kKindNames[static_cast<int>(entry.kind)];
    text += '\t';
    text += entry.path;
    text += '\n';
  }
  // A fresh file beside the store replaces it whole, so a reader never sees half a list.
  const std::string temporary = file + ".new";
  // A leftover from an interrupted write would make O_EXCL fail.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The process's umask can take bits away from the mode given to open; this sets exactly 0600.
  bool written = fchmod(fd, 0600) == 0;
  size_t done = 0;
  while (written && done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) written = false;
    if (n > 0) done += static_cast<size_t>(n);
  }
  // close stands first so that it runs even after a failed write, and its own error counts as a
  // failure too.
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool CPickedFiles::Add(EPickedKind kind, const char* path) {
  const std::string real = GetRealPath(path);
  // The store holds one path a line.
  if (real.empty() || real.find('\n') != std::string::npos) return false;
  std::lock_guard<std::mutex> lock(mMutex);
  const std::string file = GetFile();
  if (file.empty()) return false;
  std::vector<Entry> entries = Read(file);
  int sameKind = 0;
  for (const Entry& entry : entries) {
    if (entry.kind != kind) continue;
    // A path already listed is a success without a write, and it keeps its place in the order of
    // age.
    if (entry.path == real) return true;
    ++sameKind;
  }
  if (sameKind >= kMaxEntriesPerKind) {
    // New entries go to the back, so the first one of this kind is the oldest. A list of 1024
    // loses one and is back at 1024 after the push below.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->kind == kind) {
        entries.erase(it);
        break;
      }
    }
  }
  entries.push_back(Entry{kind, real});
  return Write(file, entries);
}

bool CPickedFiles::Contains(EPickedKind kind, const char* path) const {
  const std::string real = GetRealPath(path);
  if (real.empty()) return false;
  std::lock_guard<std::mutex> lock(mMutex);
  const std::string file = GetFile();
  if (file.empty()) return false;
  for (const Entry& entry : Read(file)) {
    if (entry.kind == kind && entry.path == real) return true;
  }
  return false;
}

}  // namespace Orvel::Audio::Plugin
