#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/files/SystemUtils.h"

extern char** environ;

namespace Orvel::System::SystemUtils {

namespace {

std::mutex gDataFolderLock;
std::string gDataFolder;
// Openers started and not reaped yet. No thread waits for them: a plug-in may be unloaded while one runs.
struct Opener {
  pid_t pid;
  bool watched;  // reaped by PollDocumentOpener, which reports how it ended
};
std::mutex gOpenersLock;
std::vector<Opener> gOpeners;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool HasControlCharacter(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a file:// URL (local host only), percent escapes decoded; empty when invalid.
std::string FileUrlPath(const std::string& url) {
  std::string rest = url.substr(7);
  if (StartsWithNoCase(rest, "localhost/")) rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return std::string();
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low < 0) return std::string();
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return HasControlCharacter(path) ? std::string() : path;
}

// The real path of a regular file inside the data folder, or of its "Legal" folder; empty otherwise.
std::string FileInsideDataFolder(const std::string& path) {
  std::string folder;
  {
    const std::lock_guard<std::mutex> lock(gDataFolderLock);
    folder = gDataFolder;
  }
  if (folder.empty()) return std::string();
  char realFolder[PATH_MAX];
  char realFile[PATH_MAX];
  if (realpath(folder.c_str(), realFolder) == nullptr || realpath(path.c_str(), realFile) == nullptr)
    return std::string();
  std::string base = realFolder;
  if (base.back() != '/') base += '/';
  const std::string file = realFile;
  struct stat st;
  if (stat(realFile, &st) != 0) return std::string();
  // The one folder the menus open: the legal texts.
  const bool legalFolder = S_ISDIR(st.st_mode) && file == base + "Legal";
  if (!S_ISREG(st.st_mode) && !legalFolder) return std::string();
  if (file.compare(0, base.size(), base) != 0) return std::string();
  return file;
}

// What the opener receives, or empty when the text is refused.
std::string OpenerArgument(const char* text) {
  std::string value = text;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (value.empty() || HasControlCharacter(value)) return std::string();
  if (StartsWithNoCase(value, "http://") || StartsWithNoCase(value, "https://")) {
    const std::size_t start = value.find("://") + 3;
    return start < value.size() ? value : std::string();
  }
  if (StartsWithNoCase(value, "mailto:")) return value.size() > 7 ? value : std::string();
  if (StartsWithNoCase(value, "file://")) {
    const std::string path = FileUrlPath(value);
    return path.empty() ? std::string() : FileInsideDataFolder(path);
  }
  if (value[0] == '/') return FileInsideDataFolder(value);
  return std::string();
}

EOpenerStart StartOpener(const char* text, pid_t& pid) {
  pid = 0;
  if (text == nullptr) return EOpenerStart::kRefused;
  std::string argument = OpenerArgument(text);
  if (argument.empty()) return EOpenerStart::kRefused;
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    pid = 0;
    return EOpenerStart::kNoOpener;
  }
  return EOpenerStart::kStarted;
}

// The opener started for the text, or 0 when the text is refused or nothing could be started.
pid_t StartOpener(const char* text) {
  pid_t pid = 0;
  return StartOpener(text, pid) == EOpenerStart::kStarted ? pid : 0;
}

void AddOpener(pid_t pid, bool watched = false) {
  const std::lock_guard<std::mutex> lock(gOpenersLock);
  gOpeners.push_back(Opener{pid, watched});
}

// waitpid without blocking: the pid when it ended, 0 while it runs, -1 when it is no child to wait for.
pid_t Reap(pid_t pid, int& status) {
  pid_t done = 0;
  do {
    done = waitpid(pid, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  return done;
}

}  // namespace

int ReapDocumentOpeners() {
  const std::lock_guard<std::mutex> lock(gOpenersLock);
  std::erase_if(gOpeners, [](const Opener& opener) {
    if (opener.watched) return false;
    int status = 0;
    return Reap(opener.pid, status) != 0;  // exited, or no longer our child to wait for
  });
  return static_cast<int>(gOpeners.size());
}

EOpenerStart StartDocumentOpener(const char* text, int& pid) {
  ReapDocumentOpeners();
  pid_t started = 0;
  const EOpenerStart result = StartOpener(text, started);
  pid = static_cast<int>(started);
  if (result == EOpenerStart::kStarted) AddOpener(started, true);
  return result;
}

EOpenerState PollDocumentOpener(int pid) {
  const std::lock_guard<std::mutex> lock(gOpenersLock);
  const auto found =
      std::find_if(gOpeners.begin(), gOpeners.end(), [pid](const Opener& opener) { return opener.pid == pid; });
  if (found == gOpeners.end()) return EOpenerState::kSucceeded;
  int status = 0;
  const pid_t done = Reap(found->pid, status);
  if (done == 0) return EOpenerState::kRunning;
  gOpeners.erase(found);
  // Reaped by the host (it ignores or collects its children): how it ended is not known.
  if (done < 0) return EOpenerState::kSucceeded;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? EOpenerState::kSucceeded : EOpenerState::kFailed;
}

void ForgetDocumentOpener(int pid) {
  const std::lock_guard<std::mutex> lock(gOpenersLock);
  for (Opener& opener : gOpeners)
    if (opener.pid == pid) opener.watched = false;
}

void SetDataFolder(const char* folder) {
  const std::lock_guard<std::mutex> lock(gDataFolderLock);
  gDataFolder = folder != nullptr ? folder : "";
}

char* GetDataFolder() {
  const std::lock_guard<std::mutex> lock(gDataFolderLock);
  if (gDataFolder.empty()) return nullptr;
  char* copy = new char[gDataFolder.size() + 1];
  std::memcpy(copy, gDataFolder.c_str(), gDataFolder.size() + 1);
  return copy;
}

bool OpenDocument(const char* text) {
  ReapDocumentOpeners();
  const pid_t pid = StartOpener(text);
  if (pid == 0) return false;

  // The opener usually hands the document over and exits at once; never wait without bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return errno == ECHILD;  // the host reaps its children itself
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  AddOpener(pid);
  return true;
}

}  // namespace Orvel::System::SystemUtils
