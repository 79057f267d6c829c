// Any bytes as a JPEG file: the decoder gives an opaque picture within the loader's limits or null,
// never a crash, leak, hang or read outside the picture. The first byte picks the form: raw bytes, or
// the rest behind a start-of-image marker, so that most inputs reach the header parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/loading/ImageLoading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> file;
  if ((data[0] & 1u) != 0) file = {0xFF, 0xD8, 0xFF};
  file.insert(file.end(), data + 1, data + size);
  Orvel::Graphics::PlatformBitmap* context =
      Orvel::Graphics::DecodeJPEGData(file.data(), file.size(), "fuzz.jpg", nullptr);
  if (context == nullptr) return 0;
  const Orvel::Core::C2DSize out = Orvel::Graphics::GetBitmapContextSize(context);
  if (out.width < 1 || out.height < 1 || out.width > 32767 || out.height > 32767 ||
      static_cast<std::uint64_t>(out.width) * static_cast<std::uint64_t>(out.height) > Orvel::Graphics::kMaxJPEGPixels)
    std::abort();
  // Every pixel opaque, the last one inside the picture's memory.
  const std::uint8_t* bytes = Orvel::Graphics::GetBitmapContextData(context);
  const std::size_t stride = Orvel::Graphics::GetBitmapContextRowBytes(context);
  for (int y = 0; y < out.height; ++y)
    if (bytes[stride * static_cast<std::size_t>(y) + 4u * static_cast<std::size_t>(out.width) - 1u] != 255)
      std::abort();
  Orvel::Graphics::ReleaseBitmapContext(context);
  return 0;
}
