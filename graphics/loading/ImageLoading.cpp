#include "graphics/loading/ImageLoading.h"

#include <fcntl.h>
#include <png.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/files/FileSystem.h"
#include "graphics/bitmaps/PixelFormats.h"

namespace Orvel::Graphics {

namespace {

constexpr png_uint_32 kMaxSide = 32767;
// Decompressed ancillary chunks (text, profiles) beyond this are dropped instead of inflated.
constexpr png_alloc_size_t kMaxChunkMemory = 8u << 20;
constexpr png_uint_32 kMaxCachedChunks = 256;

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The decoder writes every row: the pages of a large picture are mapped in one call instead of one fault each, which
// costs several times more where page tables are virtualised. Where the kernel lacks the call, nothing happens.
void MapForWriting(std::uint8_t* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  constexpr std::size_t kWorthIt = 256u << 10;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  if (bytes < kWorthIt || page == 0 || (page & (page - 1)) != 0) return;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

// The rows the decoder gives: 8-bit RGB and RGBA pictures, the factory art among them, come as they are stored and
// are converted in one pass of our own; every other kind is expanded by the library to A, R, G, B.
enum class RowLayout { kArgb, kRgb, kRgba };

// Sets the transformations for the picture's layout. False when the header does not describe a picture we accept.
bool SetTransformations(png_structp png, png_infop info, RowLayout& layout) {
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (bitDepth == 8 && !hasTransparency && (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGBA)) {
    layout = colourType == PNG_COLOR_TYPE_RGB ? RowLayout::kRgb : RowLayout::kRgba;
    return true;
  }
  layout = RowLayout::kArgb;

  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  // Grey below 8 bits is scaled to the full byte range, not merely unpacked.
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (bitDepth < 8) png_set_packing(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  // The filler or the alpha swap follows the colour type after expansion: a tRNS chunk gives alpha.
  const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
  if (hasAlpha)
    png_set_swap_alpha(png);
  else
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  return true;
}

std::uint8_t Premultiplied(unsigned colour, unsigned alpha) {
  return static_cast<std::uint8_t>(colour * alpha / 255u);
}

// One decoded row to premultiplied B, G, R, A in place; true when some pixel of it is less than opaque. RGB rows
// fill the first three quarters of the row and are spread from the right, each pixel read before it is covered.
bool ConvertRow(std::uint8_t* row, png_uint_32 width, RowLayout layout) {
  bool translucent = false;
  switch (layout) {
    case RowLayout::kRgb:
      for (png_uint_32 x = width; x-- > 0;) {
        const std::uint8_t* source = row + 3 * static_cast<std::size_t>(x);
        const std::uint8_t r = source[0], g = source[1], b = source[2];
        std::uint8_t* pixel = row + 4 * static_cast<std::size_t>(x);
        pixel[0] = b;
        pixel[1] = g;
        pixel[2] = r;
        pixel[3] = 0xFF;
      }
      break;
    case RowLayout::kRgba:
      for (std::uint8_t* pixel = row; pixel != row + 4 * static_cast<std::size_t>(width); pixel += 4) {
        const unsigned r = pixel[0], b = pixel[2], a = pixel[3];
        if (a == 255u) {
          pixel[0] = static_cast<std::uint8_t>(b);
          pixel[2] = static_cast<std::uint8_t>(r);
          continue;
        }
        translucent = true;
        pixel[0] = Premultiplied(b, a);
        pixel[1] = Premultiplied(pixel[1], a);
        pixel[2] = Premultiplied(r, a);
      }
      break;
    case RowLayout::kArgb:
      for (std::uint8_t* pixel = row; pixel != row + 4 * static_cast<std::size_t>(width); pixel += 4) {
        const unsigned a = pixel[0], r = pixel[1], g = pixel[2], b = pixel[3];
        translucent = translucent || a < 255u;
        pixel[0] = Premultiplied(b, a);
        pixel[1] = Premultiplied(g, a);
        pixel[2] = Premultiplied(r, a);
        pixel[3] = static_cast<std::uint8_t>(a);
      }
      break;
  }
  return translucent;
}

// The long-jump frame: only trivially destructible locals live here, and everything allocated
// so far is freed on the error branch. Returns the context with premultiplied B, G, R, A rows, or null.
// refused tells that the gate turned the picture down.
PlatformBitmap* DecodePremultiplied(std::FILE* file, bool& translucent, IDecodeGate* gate, bool& refused) {
  translucent = false;
  refused = false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  PlatformBitmap* volatile context = nullptr;
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    ReleaseBitmapContext(context);
    return nullptr;
  }
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkMemory);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
#ifdef PNG_IGNORE_ADLER32
  // Each chunk's CRC already covers the compressed bytes: the stream's own checksum would check them twice.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_init_io(png, file);
  png_read_info(png, info);
  RowLayout layout = RowLayout::kArgb;
  if (!SetTransformations(png, info, layout)) png_error(png, "unsupported picture");
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const png_byte channels = layout == RowLayout::kRgb ? 3 : 4;
  if (png_get_channels(png, info) != channels || png_get_bit_depth(png, info) != 8 ||
      png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * channels)
    png_error(png, "unexpected row layout");
  if (gate != nullptr && !gate->Admit(PixelFormat::ImageBytes(32, static_cast<int>(width), static_cast<int>(height)))) {
    refused = true;
    png_error(png, "refused");
  }
  context = CreateBitmapContext({static_cast<int>(width), static_cast<int>(height)}, 32);
  if (context == nullptr) png_error(png, "no memory for the picture");
  std::uint8_t* data = GetBitmapContextData(context);
  const std::size_t stride = GetBitmapContextRowBytes(context);
  if (data == nullptr || stride < static_cast<std::size_t>(width) * 4u) png_error(png, "unexpected bitmap");
  MapForWriting(data, stride * height);
  // Row by row, pass by pass: no row table to allocate and free across the long jump. A row of a picture in one
  // pass is converted while it is fresh; interlaced passes fill in rows, which are converted after the last.
  bool anyTranslucent = false;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
      png_read_row(png, row, nullptr);
      if (passes == 1) anyTranslucent = ConvertRow(row, width, layout) || anyTranslucent;
    }
  }
  if (passes > 1)
    for (png_uint_32 y = 0; y < height; ++y)
      anyTranslucent = ConvertRow(data + static_cast<std::size_t>(y) * stride, width, layout) || anyTranslucent;
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  translucent = anyTranslucent;
  return context;
}

bool HasPngExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr || std::strlen(dot) != 4) return false;
  const char* png = ".png";
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(dot[i]);
    const unsigned char lower = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
    if (lower != static_cast<unsigned char>(png[i])) return false;
  }
  return true;
}

}  // namespace

// Regular files only, through the files layer: a FIFO or device named by a skin must neither block the GUI thread
// nor be read.
std::FILE* OpenRegularImageFile(const char* path) {
  const int fd = Orvel::System::OpenRegularFileForReading(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

void ReportImageProblem(Core::IMessageLog* log, const char* path, const char* what) {
  if (log == nullptr) return;
  const std::string text = std::string("image \"") + (path ? path : "") + "\": " + what;
  log->AddMessage(Core::kMessageError, text.c_str());
}

PlatformBitmap* LoadPNGFile(const char* path, bool& translucent, Core::IMessageLog* log, IDecodeGate* gate) {
  translucent = false;
  if (path == nullptr || *path == '\0') return nullptr;
  std::FILE* file = OpenRegularImageFile(path);
  if (file == nullptr) {
    ReportImageProblem(log, path, "not a regular file that can be read");
    return nullptr;
  }
  bool decodedTranslucent = false;
  bool refused = false;
  PlatformBitmap* context = DecodePremultiplied(file, decodedTranslucent, gate, refused);
  std::fclose(file);
  if (context != nullptr)
    translucent = decodedTranslucent;
  else if (!refused)
    ReportImageProblem(log, path, "not a PNG picture this program reads, or damaged");
  return context;
}

PlatformImage* LoadImageFile(const char* path, bool& alpha, Core::IMessageLog* log, IDecodeGate* gate) {
  alpha = false;
  if (path == nullptr || *path == '\0') return nullptr;
  if (!HasPngExtension(path)) return LoadPlatformImageFile(path, alpha, log, gate);
  bool translucent = false;
  PlatformBitmap* context = LoadPNGFile(path, translucent, log, gate);
  if (context == nullptr) return nullptr;
  PlatformImage* image = CreateImageFromContext(context);
  alpha = image != nullptr && translucent;
  if (image != nullptr && !translucent) MarkPlatformImageOpaque(image);
  return image;
}

}  // namespace Orvel::Graphics
