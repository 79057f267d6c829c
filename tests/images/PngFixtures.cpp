/*
 * Builds image files for tests in two ways. WritePng lets libpng write a valid file from a
 * description, packing samples into rows first. The chunk helpers assemble one by hand: Deflate
 * packs the pixel data, MakeChunk adds length and checksum, and neither looks at whether the
 * content makes sense, so broken files can be made too. The rest moves bytes to and from disk and
 * handles a temporary folder.
 */
#include "tests/images/PngFixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace OrvelTest {

namespace {

// Stores one sample; index counts samples, not pixels or bytes. Below 8 bits the value is ORed in,
// so the row has to start out zeroed.
void PutSample(std::vector<std::uint8_t>& row, int index, int depth, unsigned value) {
  if (depth == 16) {
    // PNG stores 16-bit samples high byte first.
    row[2 * index] = static_cast<std::uint8_t>(value >> 8);
    row[2 * index + 1] = static_cast<std::uint8_t>(value);
  } else if (depth == 8) {
    row[index] = static_cast<std::uint8_t>(value);
  } else {
    const int perByte = 8 / depth;
    // The leftmost sample takes the highest bits. At depth 2, index 5 goes to byte 5 / 4 = 1 with
    // shift 8 - 2 * (1 + 1) = 4, that is bits 5 and 4.
    const int shift = 8 - depth * (index % perByte + 1);
    row[index / perByte] = static_cast<std::uint8_t>(row[index / perByte] | ((value & ((1u << depth) - 1)) << shift));
  }
}

int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    // Grey and palette pictures both have one sample per pixel; for a palette it is the entry's
    // index.
    default:
      return 1;
  }
}

}  // namespace

bool WritePng(const std::string& path, const PngSpec& spec) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = Channels(spec.colourType);
  // Rounds up to whole bytes: 5 grey pixels at depth 2 are 10 bits, and (10 + 7) / 8 gives 2.
  const std::size_t rowBytes = (static_cast<std::size_t>(spec.width) * channels * spec.bitDepth + 7) / 8;
  std::vector<std::vector<std::uint8_t>> rows(spec.height, std::vector<std::uint8_t>(rowBytes, 0));
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) {
      // One pixel may differ from the flat colour. Either vector needs at least one value per
      // channel, as pixel[c] is not checked.
      const std::vector<unsigned>& pixel = (x == spec.oddX && y == spec.oddY) ? spec.oddPixel : spec.pixel;
      for (int c = 0; c < channels; ++c) PutSample(rows[y], x * channels + c, spec.bitDepth, pixel[c]);
    }
  std::vector<png_bytep> pointers;
  // The pointers refer into rows, which must not be resized until the picture is written.
  for (auto& row : rows) pointers.push_back(row.data());
  // Three bytes make an entry, and an incomplete one at the end is dropped.
  std::vector<png_color> palette;
  // A palette holds at most 2^depth entries.
  for (std::size_t i = 0; i + 2 < spec.palette.size() && palette.size() < (1u << spec.bitDepth); i += 3)
    palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  std::vector<png_byte> alphas;
  png_color_16 key{};
  // No error handler was given, so libpng reports a failure by jumping back here. The vectors and
  // the key are declared above, so the jump does not cross their construction.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // The meaning of transparency depends on the colour type: one alpha per palette entry, one grey
  // level, or a red, green, blue triple. In the last two cases the pixels of exactly that colour
  // are transparent.
  if (spec.hasTransparency) {
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
      for (unsigned a : spec.transparency) alphas.push_back(static_cast<png_byte>(a));
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (spec.colourType == PNG_COLOR_TYPE_GRAY) {
      key.gray = static_cast<png_uint_16>(spec.transparency[0]);
      png_set_tRNS(png, info, nullptr, 1, &key);
    } else {
      key.red = static_cast<png_uint_16>(spec.transparency[0]);
      key.green = static_cast<png_uint_16>(spec.transparency[1]);
      key.blue = static_cast<png_uint_16>(spec.transparency[2]);
      png_set_tRNS(png, info, nullptr, 1, &key);
    }
  }
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may show up only here.
  return std::fclose(file) == 0;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty, the same as one without content.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::uint8_t> MakeChunk(const char type[4], const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk;
  const auto put32 = [&chunk](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // The length counts the data alone, without type and checksum, so an empty chunk such as IEND is
  // 4 + 4 + 0 + 4 = 12 bytes.
  put32(static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, hence the offset of 4.
  const uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  put32(static_cast<std::uint32_t>(crc));
  return chunk;
}

std::vector<std::uint8_t> MakeIhdr(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType) {
  std::vector<std::uint8_t> data;
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<std::uint8_t>(v >> shift));
  data.push_back(static_cast<std::uint8_t>(bitDepth));
  data.push_back(static_cast<std::uint8_t>(colourType));
  // Compression, filter and interlace method, which brings the data to the 13 bytes an IHDR has.
  data.insert(data.end(), {0, 0, 0});
  return MakeChunk("IHDR", data);
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw) {
  // The worst-case size goes in; compress2 replaces it with the real one, to which the vector is
  // then cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> PngSignature() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}

std::string MakeTempFolder() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp replaces the six X in place, so the pattern itself becomes the folder's path. An empty
  // string tells the caller that it failed.
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orvel-images-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void RemoveFolder(const std::string& path) {
  // With an error code the call reports failures there instead of throwing, and a path that does
  // not exist is no error.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace OrvelTest
