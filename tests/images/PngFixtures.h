#pragma once
// PNG files written by the tests themselves, and the raw chunk pieces for broken ones.
#include <cstdint>
#include <string>
#include <vector>

namespace OrvelTest {

struct PngSpec {
  int width = 1;
  int height = 1;
  int colourType = 2;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  // Samples of one pixel (grey, grey+alpha, RGB, RGBA or a palette index), repeated over the picture.
  std::vector<unsigned> pixel;
  // Palette entries as R, G, B triples, and the tRNS chunk: palette alphas, or one grey / RGB key.
  std::vector<std::uint8_t> palette;
  std::vector<unsigned> transparency;
  bool hasTransparency = false;
  // (x, y, samples): one pixel that differs from the rest.
  int oddX = -1, oddY = -1;
  std::vector<unsigned> oddPixel;
};

// Writes the file with libpng; false on failure.
bool WritePng(const std::string& path, const PngSpec& spec);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A chunk with its length and CRC.
std::vector<std::uint8_t> MakeChunk(const char type[4], const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> MakeIhdr(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType);
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw);
std::vector<std::uint8_t> PngSignature();

// A fresh folder under the test temporary folder, removed by the caller.
std::string MakeTempFolder();
void RemoveFolder(const std::string& path);

}  // namespace OrvelTest
