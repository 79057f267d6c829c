#pragma once
// The font file the font-file tests load: a Debian package's TTF (tools/setup-deps installs it), never
// one of the faces the pinned test configuration knows, and files made from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace OrvelTest {

constexpr const char* kFontFileSource = "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf";
constexpr const char* kFontFileFamily = "Noto Mono";

// The font's bytes; a failure (not a skip) when the package is missing.
inline std::string ReadFontFileSource() {
  std::ifstream in(kFontFileSource, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << kFontFileSource << " is missing: run tools/setup-deps (fonts-noto-mono)";
  return bytes;
}

// Writes bytes to path, then extends the file to size bytes (sparse, nothing written) when size is larger.
inline bool WriteFontFile(const std::string& path, const std::string& bytes, long long size = 0) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  return size <= static_cast<long long>(bytes.size()) || ::truncate(path.c_str(), size) == 0;
}

}  // namespace OrvelTest
