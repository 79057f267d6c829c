#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end.
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace OrvelTest {

class CTempFolder {
 public:
  CTempFolder() {
    char pattern[] = "/tmp/orvel-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    mPath = made != nullptr ? made : "";
  }
  ~CTempFolder() {
    if (!mPath.empty())
      nftw(
          mPath.c_str(), [](const char* p, const struct stat*, int, FTW*) { return std::remove(p); }, 16,
          FTW_DEPTH | FTW_PHYS);
  }
  const std::string& Path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }

  // Writes text into the file at path, replacing it.
  static bool Write(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::string mPath;
};

}  // namespace OrvelTest
