/*
 * Checks Base64 encoding and decoding against fixed pairs, refused texts and long round trips.
 * Both functions return new arrays, which the tests take into unique_ptr<T[]>. The decoder reports
 * the length through a reference, and a null result means that the text was refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/serialization/Base64.h"

using Orvel::Core::Base64Decode;
using Orvel::Core::Base64Encode;

namespace {

// bytes is a std::string built with an explicit length where needed, as the data may contain zero
// bytes.
struct Case {
  std::string bytes;
  const char* text;
};

TEST(Base64, EncodesAndDecodesStandardAlphabetWithPadding) {
  const Case cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"abcd", "YWJjZA=="},
      {std::string("\x02\x00\x00\x00", 4), "AgAAAA=="},
      {std::string("\xfb\xff\xbf", 3), "+/+/"},
      {"content{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", "Y29udGVudHtFMzlFRjI2RC1CRUQ1LTQwYTctOEUzRi1GNTYzQjRGQzVDQ0V9"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<char[]> text(Base64Encode(c.bytes.data(), c.bytes.size()));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), c.text) << c.bytes;

    // A value no decode can yield, so a size that was never written shows up.
    int size = -7;
    const std::unique_ptr<unsigned char[]> bytes(Base64Decode(c.text, size));
    ASSERT_NE(bytes, nullptr) << c.text;
    ASSERT_EQ(size, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(std::memcmp(bytes.get(), c.bytes.data(), c.bytes.size()), 0) << c.text;
  }
}

TEST(Base64, RefusesInvalidTextWithoutTouchingSize) {
  // Covers wrong lengths, misplaced padding, text after padding, white space and bytes outside
  // ASCII.
  const char* invalid[] = {
      "Y",    "YQ=",  "YWJjZ", "YQ?=", "Y=Q=", "=QQQ", "YQ==YWJj", "YWJj\n", "\xc3\xa9\xc3\xa9", "\x80\x80\x80\x80",
      "Y Q=", "Y===", "YW=j"};
  for (const char* text : invalid) {
    int size = 1234;
    std::unique_ptr<unsigned char[]> bytes(Base64Decode(text, size));
    EXPECT_EQ(bytes, nullptr) << text;
    EXPECT_EQ(size, 1234) << text;
  }
  int size = 5;
  EXPECT_EQ(Base64Decode(nullptr, size), nullptr);
  EXPECT_EQ(size, 5);
}

TEST(Base64, EmptyTextGivesEmptyBlock) {
  int size = 9;
  const std::unique_ptr<unsigned char[]> bytes(Base64Decode("", size));
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(size, 0);
}

TEST(Base64, RoundTripsEveryByteValueAtEachPaddingLength) {
  // The remainders by 3 are 1, 2, 0 and 1, giving two, one, no and two padding signs; 253 bytes
  // make 340 characters.
  for (int length = 253; length <= 256; ++length) {
    std::string source(static_cast<std::size_t>(length), '\0');
    // Counts down from 255, so the length of 256 reaches every value including 0.
    for (int i = 0; i < length; ++i) source[static_cast<std::size_t>(i)] = static_cast<char>(255 - i);
    const std::unique_ptr<char[]> text(Base64Encode(source.data(), source.size()));
    EXPECT_EQ(std::strlen(text.get()), static_cast<std::size_t>((length + 2) / 3 * 4));
    int size = 0;
    const std::unique_ptr<unsigned char[]> bytes(Base64Decode(text.get(), size));
    ASSERT_EQ(size, length);
    EXPECT_EQ(std::memcmp(bytes.get(), source.data(), source.size()), 0);
  }
}

}  // namespace
