// Any bytes as a PNG file: the loader gives a picture of at most 32767 per side or null, never a
// crash, leak or read outside the picture. The bytes go through a real file, as skins' files do.
// The first byte picks the form: raw bytes, or chunks built from the input with a signature,
// valid CRCs and compressed data, so that the decoder gets past its checks (libpng itself is not
// instrumented, so the fuzzer cannot find those on its own).
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/loading/ImageLoading.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string& FuzzFilePath() {
  static const std::string path = [] {
    const char* base = std::getenv("TMPDIR");
    return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orvel-png-fuzz-" +
           std::to_string(::getpid()) + ".png";
  }();
  return path;
}

void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, static_cast<std::uint32_t>(crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start))));
}

Bytes Take(OrvelFuzz::CFuzzInput& in, std::size_t count) {
  Bytes bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(in.Take<std::uint8_t>());
  return bytes;
}

Bytes Compress(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 1) != Z_OK) return {};
  out.resize(size);
  return out;
}

Bytes BuildChunks(OrvelFuzz::CFuzzInput& in) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Small pictures mostly, so that the data can cover them.
  Bytes header;
  Put32(header, in.Take<std::uint8_t>() % 64u);
  Put32(header, in.Take<std::uint8_t>() % 64u);
  static const std::uint8_t kDepths[] = {1, 2, 4, 8, 16};
  static const std::uint8_t kColourTypes[] = {0, 2, 3, 4, 6};
  header.push_back(kDepths[in.Take<std::uint8_t>() % 5]);
  header.push_back(kColourTypes[in.Take<std::uint8_t>() % 5]);
  header.push_back(0);
  header.push_back(0);
  header.push_back(in.Take<std::uint8_t>() & 1u);
  PutChunk(file, "IHDR", header);
  static const char* const kTypes[] = {"PLTE", "tRNS", "IDAT", "IDAT", "zTXt", "iCCP", "gAMA", "bKGD", "sBIT"};
  for (int chunk = 0; chunk < 8 && !in.Empty(); ++chunk) {
    const char* type = kTypes[in.Take<std::uint8_t>() % 9];
    const std::size_t length = in.Take<std::uint8_t>();
    Bytes data = Take(in, length);
    if (type[0] == 'I' && type[1] == 'D') data = Compress(data);
    PutChunk(file, type, data);
  }
  PutChunk(file, "IEND", {});
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes file;
  if (size > 0 && (data[0] & 1u) != 0) {
    OrvelFuzz::CFuzzInput in(data + 1, size - 1);
    file = BuildChunks(in);
  } else if (size > 0) {
    file.assign(data + 1, data + size);
  }
  const std::string& path = FuzzFilePath();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) return 0;

  bool translucent = false;
  Orvel::Graphics::PlatformBitmap* context = Orvel::Graphics::LoadPNGFile(path.c_str(), translucent);
  if (context != nullptr) {
    const Orvel::Core::C2DSize sizeOut = Orvel::Graphics::GetBitmapContextSize(context);
    if (sizeOut.width < 1 || sizeOut.height < 1 || sizeOut.width > 32767 || sizeOut.height > 32767) std::abort();
    // The last byte of the picture must lie inside its memory.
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
