/*
 * Decodes a PNG into memory and encodes it again with every row stored unfiltered, then puts the
 * result in place of the original. StoreUnfiltered owns the files and the Picture that carries the
 * data from Read to Write. Only the size, colour type, background and rows pass through it, so
 * other chunks of the source are not carried over. Both helpers turn a libpng error into false
 * through a long jump, and the original is replaced only after a complete write.
 */
#include "tools/skinart/Unfiltered.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace SkinArt {

namespace {

struct Picture {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colourType = 0;
  bool hasBackground = false;
  png_color_16 background{};
  std::size_t rowBytes = 0;
  std::vector<png_byte> rows;
};

// Only trivially destructible locals in the long-jump frames; the caller owns the picture.
bool Read(std::FILE* file, Picture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // libpng errors raised below land here, including the png_error call for an unsupported format,
  // so one cleanup serves them all.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = png_get_image_width(png, info);
  picture.height = png_get_image_height(png, info);
  picture.colourType = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
      (picture.colourType != PNG_COLOR_TYPE_RGB && picture.colourType != PNG_COLOR_TYPE_RGBA))
    png_error(png, "not a picture of the art tool");
  png_color_16p background = nullptr;
  picture.hasBackground = png_get_bKGD(png, info, &background) != 0 && background != nullptr;
  // Copied by value, because the pointer leads into memory that is freed with the info structure.
  if (picture.hasBackground) picture.background = *background;
  picture.rowBytes = png_get_rowbytes(png, info);
  // Rows lie back to back: an RGBA picture 760 pixels wide has 3040 bytes a row, so row 2 starts
  // at byte 6080.
  picture.rows.resize(picture.rowBytes * picture.height);
  for (png_uint_32 y = 0; y < picture.height; ++y) png_read_row(png, &picture.rows[y * picture.rowBytes], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool Write(std::FILE* file, Picture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, picture.colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (picture.hasBackground) png_set_bKGD(png, info, &picture.background);
  // Has to come before the first row; left to itself, libpng may choose a filter for each row of
  // such pictures.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < picture.height; ++y) png_write_row(png, &picture.rows[y * picture.rowBytes]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool StoreUnfiltered(const std::string& path) {
  Picture picture;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  const bool read = Read(in, picture);
  std::fclose(in);
  if (!read) return false;
  // Kept beside the original, so the rename stays within one directory.
  const std::string temporary = path + ".tmp";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = Write(out, picture);
  // Closing flushes the last buffered bytes, so an error such as a full disk may show only here.
  // It runs even when Write failed, to release the file.
  const bool closed = std::fclose(out) == 0;
  // The tests run left to right, so the rename happens only after a good write and close. On any
  // failure the temporary is removed.
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace SkinArt
