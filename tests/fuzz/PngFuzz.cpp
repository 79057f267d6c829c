// Any bytes as a PNG file: the loader gives a picture of at most 32767 per side or null, never a
// crash, leak or read outside the picture. The bytes go through a real file, as skins' files do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/loading/ImageLoading.h"

namespace {

const std::string& FuzzFilePath() {
  static const std::string path = [] {
    const char* base = std::getenv("TMPDIR");
    return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orvel-png-fuzz-" +
           std::to_string(::getpid()) + ".png";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzFilePath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return 0;

  bool translucent = false;
  Orvel::Graphics::PlatformBitmap* context = Orvel::Graphics::LoadPNGFile(path.c_str(), translucent);
  if (context != nullptr) {
    const Orvel::Core::C2DSize sizeOut = Orvel::Graphics::GetBitmapContextSize(context);
    if (sizeOut.width < 1 || sizeOut.height < 1 || sizeOut.width > 32767 || sizeOut.height > 32767) std::abort();
    // Touch the last byte of the picture: it must be inside the memory.
    const std::uint8_t* bytes = Orvel::Graphics::GetBitmapContextData(context);
    volatile std::uint8_t last =
        bytes[Orvel::Graphics::GetBitmapContextRowBytes(context) * static_cast<std::size_t>(sizeOut.height - 1) +
              4u * static_cast<std::size_t>(sizeOut.width) - 1u];
    (void)last;
    Orvel::Graphics::ReleaseBitmapContext(context);
  } else if (translucent) {
    std::abort();
  }
  return 0;
}
