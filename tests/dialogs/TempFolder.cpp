/*
 * Creates a uniquely named folder for a test and deletes its whole tree on destruction; only the
 * constructor reports a failure.
 */
#include "TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace OrvelTest {

CTempFolder::CTempFolder() {
  std::string pattern = testing::TempDir() + "dialogs-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp");
  mPath = buffer.data();
}

CTempFolder::~CTempFolder() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(mPath, error);
}

void CTempFolder::Touch(const std::string& name) const {
  const int fd = open((*this / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

void CTempFolder::MakeFolder(const std::string& name) const {
  mkdir((*this / name).c_str(), 0700);
}

}  // namespace OrvelTest
