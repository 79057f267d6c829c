#include "pluginhost/OwnHosting.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Orvel::Audio::VSTHost {

namespace {

// Every build of ours, of every release, forms this name the same way: it is what they recognise each other by.
constexpr const char* kMarkPrefix = "orvel-hosting";

// This library's scopes on this thread, and the socket the outermost one bound (-1: none, or another build's
// scope further out holds the name).
thread_local int tDepth = 0;
thread_local int tSocket = -1;

// The process's pid namespace, looked up once per process (a forked child looks again): every instance asks.
unsigned long long PidNamespace() {
  static std::atomic<long> looked{-1};
  static std::atomic<unsigned long long> known{0};
  const long pid = static_cast<long>(getpid());
  if (looked.load(std::memory_order_acquire) == pid) return known.load(std::memory_order_relaxed);
  struct stat ns {};
  const unsigned long long space = stat("/proc/self/ns/pid", &ns) == 0 ? static_cast<unsigned long long>(ns.st_ino) : 0;
  known.store(space, std::memory_order_relaxed);
  looked.store(pid, std::memory_order_release);
  return space;
}

// The abstract address of the calling thread's mark. Abstract names are shared by the whole network namespace,
// so the pid namespace is part of the name, beside the process and the thread.
socklen_t MarkAddress(sockaddr_un& address) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  const unsigned long long space = PidNamespace();
  // sun_path[0] stays 0: an abstract name, never a file.
  const int length = std::snprintf(address.sun_path + 1, sizeof(address.sun_path) - 1, "%s/%llu/%ld/%ld", kMarkPrefix,
                                   space, static_cast<long>(getpid()), static_cast<long>(syscall(SYS_gettid)));
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(length));
}

}  // namespace

COwnHostingScope::COwnHostingScope() {
  if (tDepth++ > 0) return;
  sockaddr_un address{};
  const socklen_t length = MarkAddress(address);
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Already bound (EADDRINUSE): a scope of another build of ours encloses this one and holds the mark.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    close(fd);
    return;
  }
  tSocket = fd;
}

COwnHostingScope::~COwnHostingScope() {
  if (--tDepth > 0 || tSocket < 0) return;
  close(tSocket);
  tSocket = -1;
}

bool IsInsideOwnHosting() {
  if (tDepth > 0) return true;
  sockaddr_un address{};
  const socklen_t length = MarkAddress(address);
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A datagram socket connects to a bound name and is refused where there is none; nothing is sent.
  const bool marked = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return marked;
}

}  // namespace Orvel::Audio::VSTHost
