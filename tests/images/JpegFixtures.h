#pragma once
// JPEG files made by the tests themselves with libjpeg: pictures of flat 16 x 16 blocks, so the
// decoded pixels are known to within the rounding of the colour transform.
#include <cstdint>
#include <vector>

namespace OrvelTest {

enum class EJpegKind { kBaseline, kProgressive, kGrey, kCmykAdobe };

// samples: width x height pixels of 3 bytes (R, G, B) for colour, 1 for grey, 4 (inverted C, M, Y, K as
// Adobe's files store them) for CMYK. Quality 100 without chroma subsampling.
std::vector<std::uint8_t> EncodeJpeg(EJpegKind kind, int width, int height, const std::vector<std::uint8_t>& samples);

// The offset of the first frame header's height field (then width), or 0 when there is none.
std::size_t FindJpegFrameSize(const std::vector<std::uint8_t>& file);

}  // namespace OrvelTest
