#pragma once
// What this process holds and how often its threads wake, as Linux's /proc tells them: for the tools and benches
// that measure a plug-in from inside its host's process.
#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace OrvelTools {

// The voluntary context switches (the wake-ups after a wait) of each thread alive now, by thread id. Ended
// threads are not listed; getrusage counts theirs.
inline std::map<long, long> ThreadWakeUps() {
  std::map<long, long> switches;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return switches;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        switches[std::strtol(entry->d_name, nullptr, 10)] = std::strtol(line.c_str() + 24, nullptr, 10);
    }
  }
  closedir(tasks);
  return switches;
}

// The number a line of /proc/self/status gives after "name:" ("VmRSS" in KiB, "Threads"), or -1.
inline long StatusField(const char* name) {
  std::ifstream status("/proc/self/status");
  const size_t length = std::strlen(name);
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
  }
  return -1;
}

// The file descriptors this process has open, or -1.
inline long OpenDescriptors() {
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return -1;
  long count = 0;
  while (dirent* entry = readdir(folder)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(folder);
  return count - 1;  // the listing's own
}

}  // namespace OrvelTools
