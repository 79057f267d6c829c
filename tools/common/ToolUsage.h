#pragma once
// Every tool answers "--help" (or "-h") as its first argument with its usage on standard output, and
// never takes it for a file name.
#include <cstdio>
#include <cstring>

namespace OrvelTools {

inline bool AnswerHelp(int argc, char** argv, const char* usage) {
  if (argc < 2 || (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0)) return false;
  std::fputs(usage, stdout);
  return true;
}

}  // namespace OrvelTools
