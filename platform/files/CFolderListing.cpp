/*
 * Reads one folder through a single descriptor, classifies and filters its entries, then sorts
 * them. Names lie end to end in mNames, and the small records in mEntries refer to them by offset
 * and length, so sorting moves records only. List starts with Clear, which ends the validity of
 * views that GetEntry handed out before.
 */
#include "platform/files/CFolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/string/NameOrder.h"

namespace Orvel::System {

namespace {

// Independent of the locale; bytes outside A to Z, including those of multi-byte characters, pass
// unchanged.
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

CFolderListing::EKind KindOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return CFolderListing::EKind::kFolder;
  if (S_ISREG(mode)) return CFolderListing::EKind::kFile;
  return CFolderListing::EKind::kOther;
}

// Only metadata is read: fstatat never opens the entry, so a FIFO or device cannot block us.
CFolderListing::EKind KindOfEntry(int folderFd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR:
      return CFolderListing::EKind::kFolder;
    case DT_REG:
      return CFolderListing::EKind::kFile;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
      return CFolderListing::EKind::kOther;
    // Links and file systems that report no type arrive here and need a stat call.
    default:
      break;
  }
  struct stat info {};
  // The first call follows links, so a link takes the kind of its target. Only when that fails
  // does the second look at the link itself; an entry that vanished meanwhile ends as kOther.
  if (fstatat(folderFd, entry.d_name, &info, 0) == 0) return KindOfMode(info.st_mode);
  if (fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
    return CFolderListing::EKind::kBrokenLink;
  return CFolderListing::EKind::kOther;
}

}  // namespace

bool CFolderListing::MatchesTypes(std::string_view name, const std::vector<std::string>& types) {
  if (types.empty()) return true;
  for (const std::string& type : types) {
    // The 2 stands for the dot and one byte before it. For type "wav", "a.wav" has the 5 bytes
    // needed and its dot at 5 - 3 - 1 = 1, while ".wav" is too short.
    if (name.size() < type.size() + 2) continue;
    const std::size_t dot = name.size() - type.size() - 1;
    if (name[dot] != '.') continue;
    bool same = true;
    for (std::size_t i = 0; i < type.size() && same; ++i) same = AsciiLower(name[dot + 1 + i]) == AsciiLower(type[i]);
    if (same) return true;
  }
  return false;
}

void CFolderListing::Clear() {
  mNames.clear();
  mEntries.clear();
  mError = 0;
  mTruncated = false;
}

CFolderListing::CEntry CFolderListing::GetEntry(std::size_t index) const {
  // An index past the end yields an empty name instead of reading outside the records.
  if (index >= mEntries.size()) return {std::string_view(), EKind::kOther};
  const Record& record = mEntries[index];
  return {std::string_view(mNames.data() + record.offset, record.length), record.kind};
}

bool CFolderListing::List(const char* folder, const std::vector<std::string>* types, std::size_t maxEntries) {
  Clear();
  // Give back what a much larger earlier listing held.
  mNames.shrink_to_fit();
  mEntries.shrink_to_fit();
  if (folder == nullptr || folder[0] == '\0') {
    mError = ENOENT;
    return false;
  }
  // O_DIRECTORY refuses a FIFO before it would be opened; O_NONBLOCK guards the rest.
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    mError = errno;
    return false;
  }
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    // Saved before close, which may change errno.
    mError = errno;
    close(fd);
    return false;
  }
  // Entries the filter drops still cost time: stop after a bounded number of them too.
  const std::size_t maxExamined = maxEntries < SIZE_MAX / 8 ? maxEntries * 4 + 1024 : SIZE_MAX;
  std::size_t examined = 0;
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // cleared on each pass because the stat calls in KindOfEntry may have set it.
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      mError = errno;
      break;
    }
    const std::size_t length = std::strlen(entry->d_name);
    if ((length == 1 && entry->d_name[0] == '.') || (length == 2 && std::strcmp(entry->d_name, "..") == 0)) continue;
    if (++examined > maxExamined) {
      mTruncated = true;
      break;
    }
    const EKind kind = KindOfEntry(dirfd(dir), *entry);
    const std::string_view name(entry->d_name, length);
    // Folders skip the name filter, so a chooser can still descend into them.
    if (kind != EKind::kFolder && types != nullptr && !MatchesTypes(name, *types)) continue;
    // Tested only when another accepted entry turns up, so a folder with exactly maxEntries of
    // them is not marked truncated. The other two limits keep the length within 16 bits and the
    // offset within 32.
    if (mEntries.size() >= maxEntries || length > 0xFFFF || mNames.size() > 0xFFFFFFFFu - length) {
      mTruncated = true;
      break;
    }
    mEntries.push_back({static_cast<std::uint32_t>(mNames.size()), static_cast<std::uint16_t>(length), kind});
    mNames.append(name);
  }
  // Also closes fd, which the stream took over at fdopendir.
  closedir(dir);
  // Sorting follows the cut, so a truncated listing holds the entries readdir gave first, not the
  // first by name.
  std::sort(mEntries.begin(), mEntries.end(), [this](const Record& a, const Record& b) {
    const bool aFolder = a.kind == EKind::kFolder;
    const bool bFolder = b.kind == EKind::kFolder;
    if (aFolder != bFolder) return aFolder;
    // As the presets menu lists them: "Kick 2" before "kick 10".
    return Core::NameLess(std::string_view(mNames.data() + a.offset, a.length),
                          std::string_view(mNames.data() + b.offset, b.length));
  });
  return mError == 0;
}

}  // namespace Orvel::System
