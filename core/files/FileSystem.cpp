/*
 * Wraps the POSIX calls for opening, creating and testing files and folders, reporting failure as
 * -1 or false.
 */
#include "core/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <cerrno>
#include <cstring>

namespace Orvel::System {

namespace {
std::atomic<FileOpenHook> gFileOpenHook{nullptr};
}  // namespace

int OpenRegularFileForReading(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  if (const FileOpenHook hook = gFileOpenHook.load()) hook(path);
  // Without O_NONBLOCK, opening a FIFO would wait for a writer. The type is checked afterwards on
  // the descriptor, so it describes the file really opened even if the path is replaced meanwhile.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Non-blocking mode was needed only while opening.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

void SetFileOpenHook(FileOpenHook hook) {
  gFileOpenHook.store(hook);
}

bool CreateFolder(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  if (mkdir(path, 0700) == 0) return true;
  // EEXIST is also reported for a plain file of that name, hence the folder test.
  return errno == EEXIST && IsFolder(path);
}

bool IsFolder(const char* path) {
  struct stat st;
  return path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const char* path) {
  return path != nullptr && access(path, F_OK) == 0;
}

char* DuplicateText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace Orvel::System
