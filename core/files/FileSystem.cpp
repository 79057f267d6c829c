#include "core/files/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Orvel::System {

bool CreateFolder(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  if (mkdir(path, 0700) == 0) return true;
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
