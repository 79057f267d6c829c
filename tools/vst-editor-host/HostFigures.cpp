// What the process holds: its resident size, its live heap and the children left unreaped.
#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "EditorHostSupport.h"

#ifdef EDITOR_HOST_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace VstEditorHost {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long LiveHeapKiB() {
#ifdef EDITOR_HOST_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return -1;
#endif
}

int ZombieChildren(bool running) {
  int zombies = 0;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return -1;
  while (const dirent* entry = readdir(processes)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces, so read after its closing parenthesis.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) continue;
    const char state = line[close + 2];
    const long parent = std::strtol(line.c_str() + close + 3, nullptr, 10);
    if ((state == 'Z') != running && parent == getpid()) ++zombies;
  }
  closedir(processes);
  return zombies;
}

long LiveHeapBytes() {
#ifdef EDITOR_HOST_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace VstEditorHost
