#pragma once
// A cursor read from a cursor file (the X cursor format) on one connection; freed with the object.
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/windowing/ICursor.h"
#include "platform/x11/CXConnection.h"

namespace Orvel::GUI::X11 {

class CXFileCursor : public INativeCursor {
 public:
  // Files are read whole into memory, so larger ones are refused unread.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // A small file can still make the cursor library decode far more than it holds: table entries may all
  // point at one picture, and every entry of the size it picks is decoded. These bound what one size may make.
  static constexpr std::uint64_t kMaxPicturesOfOneSize = 256;
  static constexpr std::uint64_t kMaxDecodedBytes = 32u << 20;

  // What decoding a file would make for one of its nominal sizes: the most pictures, and the most pixel
  // bytes, that any one size gives (the library's choice follows the server's cursor size, so every size
  // counts). Zero for bytes that are no cursor file.
  struct CDecodeCount {
    std::uint64_t pictures = 0;
    std::uint64_t bytes = 0;
  };
  static CDecodeCount CountDecode(const std::string& bytes);

  // Null when the connection is closed or the file is missing, too large, not a cursor file,
  // announces pictures it does not hold, or would decode to more than the bounds above or than maxDecodedBytes, or
  // than the live cursors leave (below).
  // decodedBytes, when given, gets what the file would decode (CountDecode's bytes) once it is within its own
  // bounds, else 0.
  static CXFileCursor* Load(const std::shared_ptr<CXConnection>& connection, const char* path,
                            std::uint64_t maxDecodedBytes = UINT64_MAX, std::uint64_t* decodedBytes = nullptr);
  // Files decoded and uploaded to the server by this library so far.
  static std::uint64_t GetDecodeCount();

  // What the file cursors of this library alive at once may have decoded, whichever skins or instances made them:
  // the server keeps their pictures for as long as they live (and its memory after), and each skin counts only its
  // own. Four skins' cursor budgets.
  static constexpr std::uint64_t kMaxLiveDecodedBytes = std::uint64_t{256} << 20;
  static std::uint64_t GetLiveDecodedBytes();
  // For tests; cursors alive keep what they took.
  static void SetLiveDecodedLimit(std::uint64_t bytes);

  CXFileCursor(const CXFileCursor&) = delete;
  CXFileCursor& operator=(const CXFileCursor&) = delete;
  ~CXFileCursor() override;

  std::uintptr_t GetHandle() const override { return mCursor; }

 private:
  CXFileCursor(std::shared_ptr<CXConnection> connection, Cursor cursor, std::uint64_t decodedBytes)
      : mConnection(std::move(connection)), mCursor(cursor), mDecodedBytes(decodedBytes) {}

  std::shared_ptr<CXConnection> mConnection;
  Cursor mCursor;
  std::uint64_t mDecodedBytes;
};

}  // namespace Orvel::GUI::X11
