/*
 * Turns bytes into text and back, three bytes to four characters at a time, through a 24-bit value
 * cut into 6-bit or 8-bit pieces. Both directions hand out a new[] block that the caller frees
 * with delete[]. Decoding goes over the text twice, first to check it and then to convert it.
 */
#include "core/serialization/Base64.h"

#include <climits>
#include <cstring>

namespace Orvel::Core {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for characters outside the alphabet; "=" is handled by the caller.
int DecodeChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

char* Base64Encode(const void* bytes, std::uint64_t count) {
  // Keeps length + 1 from overflowing; a larger count gives null.
  if (count > (std::uint64_t(SIZE_MAX) / 4) * 3 - 3) return nullptr;
  if (bytes == nullptr && count != 0) return nullptr;
  const auto* in = static_cast<const unsigned char*>(bytes);
  const std::uint64_t length = (count + 2) / 3 * 4;
  char* out = new char[length + 1];
  char* o = out;
  std::uint64_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  // One or two bytes may be left over. The single byte 0x41 makes v 0x410000, whose top two 6-bit
  // pieces are both 16, so the text is "QQ==".
  const std::uint64_t rest = count - i;
  if (rest != 0) {
    std::uint32_t v = std::uint32_t(in[i]) << 16;
    if (rest == 2) v |= std::uint32_t(in[i + 1]) << 8;
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  *o = '\0';
  return out;
}

unsigned char* Base64Decode(const char* text, int& size) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  if (length % 4 != 0) return nullptr;
  // Bounds the decoded size to what an int can hold, since size is an int.
  if (length / 4 > std::size_t(INT_MAX) / 3) return nullptr;

  // Validate first so that a bad text allocates nothing.
  std::size_t padding = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '=') {
      if (i < length - 2) return nullptr;  // "=" pads only the last two places
      ++padding;
    } else if (padding != 0 || DecodeChar(c) < 0) {
      return nullptr;  // a character after "=", or outside the alphabet
    }
  }

  // Each "=" stands for one byte less: "QQ==" has length 4 and padding 2, so count is 4 / 4 * 3 -
  // 2 = 1.
  const std::size_t count = length / 4 * 3 - padding;
  unsigned char* out = new unsigned char[count == 0 ? 1 : count];
  std::size_t o = 0;
  for (std::size_t i = 0; i < length; i += 4) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      v = (v << 6) | std::uint32_t(c == '=' ? 0 : DecodeChar(c));
    }
    const unsigned char group[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v)};
    // The bound on o drops the zero bytes that padding put into the last group.
    for (std::size_t k = 0; k < 3 && o < count; ++k) out[o++] = group[k];
  }
  size = static_cast<int>(count);
  return out;
}

}  // namespace Orvel::Core
