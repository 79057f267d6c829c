#pragma once
// Image files named by skins, decoded into premultiplied 32-bit pictures. Every file is treated as
// hostile: only regular files are read, sizes are capped before anything is decoded, and any
// failure gives null with the alpha flag false and, when a log is given, a message naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/log/IMessageLog.h"
#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/images/PlatformImage.h"

namespace Orvel::Graphics {

// Limits of a JPEG file: its size in bytes, its pixels (sides stay within 1..32767), the memory the
// decoder may hold besides the picture (a progressive file keeps every coefficient) and its scans.
inline constexpr std::size_t kMaxJPEGFileBytes = std::size_t{64} << 20;
inline constexpr std::uint64_t kMaxJPEGPixels = std::uint64_t{1} << 25;
inline constexpr long kMaxJPEGDecoderMemory = 256L << 20;
inline constexpr int kMaxJPEGScans = 256;

// Asked, once a file's header has told how large its picture is, for the bytes the decoded picture takes, before
// any of them is allocated. A refusal ends the load with null and no message: whoever refused tells why.
class IDecodeGate {
 public:
  virtual bool Admit(std::size_t bytes) = 0;

 protected:
  ~IDecodeGate() = default;
};

// A 32-bit premultiplied bitmap context (count 1, the caller's) of the PNG file, or null.
// translucent tells whether some pixel is less than opaque.
PlatformBitmap* LoadPNGFile(const char* path, bool& translucent, Core::IMessageLog* log = nullptr,
                            IDecodeGate* gate = nullptr);

// A 32-bit opaque bitmap context (count 1, the caller's) of JPEG data: baseline, progressive,
// grey, colour and CMYK pictures (Adobe's inverted CMYK when the file carries its marker). Damaged
// data (a truncated file, a bad code) is refused, never shown half-decoded. name names the file in
// messages.
PlatformBitmap* DecodeJPEGData(const std::uint8_t* data, std::size_t size, const char* name,
                               Core::IMessageLog* log = nullptr, IDecodeGate* gate = nullptr);
PlatformBitmap* LoadJPEGFile(const char* path, Core::IMessageLog* log = nullptr, IDecodeGate* gate = nullptr);

// Files that are not named ".png": JPEG pictures (recognised by their content, whatever the name)
// are decoded, with alpha false; every other format gives null and a message.
PlatformImage* LoadPlatformImageFile(const char* path, bool& alpha, Core::IMessageLog* log = nullptr,
                                     IDecodeGate* gate = nullptr);

// PNG files (by the ".png" extension in any case) through LoadPNGFile, others through
// LoadPlatformImageFile. Null for a null or empty path.
PlatformImage* LoadImageFile(const char* path, bool& alpha, Core::IMessageLog* log = nullptr,
                             IDecodeGate* gate = nullptr);

// For the loaders: a regular file opened for reading without blocking on FIFOs or devices, or null.
std::FILE* OpenRegularImageFile(const char* path);
// Adds "image "PATH": WHAT" to the log as an error (nothing without a log).
void ReportImageProblem(Core::IMessageLog* log, const char* path, const char* what);

}  // namespace Orvel::Graphics
