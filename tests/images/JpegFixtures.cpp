/*
 * Compresses raw samples into a JPEG held in memory and finds where the size is stored in one, so
 * that a test can overwrite it. The encoder describes the input, takes libjpeg's defaults,
 * overrides some of them and then writes row by row; libjpeg depends on that order. The caller
 * gets a vector of its own.
 */
#include "tests/images/JpegFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace OrvelTest {

std::vector<std::uint8_t> EncodeJpeg(EJpegKind kind, int width, int height, const std::vector<std::uint8_t>& samples) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a fixture that cannot be written ends the test program
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  switch (kind) {
    case EJpegKind::kGrey:
      info.input_components = 1;
      info.in_color_space = JCS_GRAYSCALE;
      break;
    case EJpegKind::kCmykAdobe:
      info.input_components = 4;
      info.in_color_space = JCS_CMYK;
      break;
    default:
      info.input_components = 3;
      info.in_color_space = JCS_RGB;
      break;
  }
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  // The defaults store chroma at half resolution for colour input, so this must follow
  // jpeg_set_defaults.
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  if (kind == EJpegKind::kProgressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(info.input_components);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  // jpeg_mem_dest allocated this with malloc and leaves freeing it to the caller.
  std::free(buffer);
  return file;
}

std::size_t FindJpegFrameSize(const std::vector<std::uint8_t>& file) {
  // Marker 2 bytes, length 2, precision 1: the height is at i + 5, and the bound keeps the width's
  // last byte, i + 8, inside the file.
  for (std::size_t i = 2; i + 9 < file.size(); ++i)
    if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) return i + 5;
  return 0;
}

}  // namespace OrvelTest
