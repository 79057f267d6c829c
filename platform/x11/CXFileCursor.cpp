/*
 * Turns a cursor file into a cursor on the server while keeping a bound on the memory that
 * decoding it may take. Load reads the file whole, has PicturesFit and CountDecode judge the raw
 * bytes, reserves the decoded size from a total shared by the process, and only then lets
 * libXcursor parse the same bytes from memory and upload them. The finished object owns that
 * reservation and its destructor gives it back, so a failure between the two has to release it by
 * hand.
 */
#include "platform/x11/CXFileCursor.h"

#include <X11/Xcursor/Xcursor.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace {

// Relaxed order is enough for these three: each is a number on its own, and no other data is
// published through them.
std::atomic<std::uint64_t> gDecodeCount{0};
std::atomic<std::uint64_t> gLiveDecodedBytes{0};
std::atomic<std::uint64_t> gLiveDecodedLimit{CXFileCursor::kMaxLiveDecodedBytes};

// Takes bytes from what live cursors may hold; false, taking nothing, when they do not fit.
bool ReserveLive(std::uint64_t bytes) {
  std::uint64_t live = gLiveDecodedBytes.load(std::memory_order_relaxed);
  do {
    const std::uint64_t limit = gLiveDecodedLimit.load(std::memory_order_relaxed);
    // Testing bytes against the limit first keeps limit - bytes from wrapping. With a limit of 100
    // and 70 live, a request for 40 fails (70 > 60) and one for 30 just fits. When another thread
    // changes the total meanwhile, the exchange fails, reloads live, and the test runs again.
    if (bytes > limit || live > limit - bytes) return false;
  } while (!gLiveDecodedBytes.compare_exchange_weak(live, live + bytes, std::memory_order_relaxed));
  return true;
}

// Must match one successful ReserveLive of the same amount; a second release would wrap the
// unsigned total and block later loads.
void ReleaseLive(std::uint64_t bytes) {
  gLiveDecodedBytes.fetch_sub(bytes, std::memory_order_relaxed);
}

constexpr std::uint32_t kMagic = 0x72756358;  // "Xcur"
constexpr std::uint32_t kImageType = 0xfffd0002;
constexpr std::size_t kFileHeaderBytes = 16;
constexpr std::size_t kTocEntryBytes = 12;
constexpr std::size_t kImageHeaderBytes = 36;

// Reads a little-endian word whatever the host's byte order or the alignment: 58 63 75 72 gives
// 0x72756358. It checks no bounds, so the caller must know that at + 4 lies within bytes.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool ReadWhole(const char* path, std::string& bytes) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  bool good = true;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    if (n == 0) break;
    // Tested before appending, so the string never grows past the limit, even for a path whose
    // length cannot be known beforehand.
    if (bytes.size() + n > CXFileCursor::kMaxFileBytes) {
      good = false;
      break;
    }
    bytes.append(buffer, n);
  }
  // fread returns 0 both at the end and on an error; only ferror tells a whole file from a cut
  // one.
  good = good && std::ferror(file) == 0;
  std::fclose(file);
  return good;
}

// The reader sizes each picture from its header before reading it: every picture the table lists must
// lie inside the file, so nothing larger than the file is ever made.
bool PicturesFit(const std::string& bytes) {
  const std::size_t size = bytes.size();
  if (size < kFileHeaderBytes || Word(bytes, 0) != kMagic) return false;
  const std::size_t header = Word(bytes, 4);
  const std::size_t entries = Word(bytes, 12);
  // Dividing the room left, instead of multiplying entries, cannot overflow. A 100-byte file with
  // a 16-byte header has room for 84 / 12 = 7 entries.
  if (header < kFileHeaderBytes || header > size || entries == 0 || entries > (size - header) / kTocEntryBytes)
    return false;
  int pictures = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = header + i * kTocEntryBytes;
    if (Word(bytes, entry) != kImageType) continue;
    const std::size_t position = Word(bytes, entry + 8);
    // The position is compared first, since size - position would wrap for one past the end.
    if (position > size || size - position < kImageHeaderBytes) return false;
    const std::uint64_t width = Word(bytes, position + 16);
    const std::uint64_t height = Word(bytes, position + 20);
    if (width == 0 || height == 0 || width > 0x7fff || height > 0x7fff) return false;
    // With both sides at most 0x7fff the 64-bit product cannot wrap. A 32x32 picture needs 4096
    // bytes after its header.
    if (width * height * 4 > size - position - kImageHeaderBytes) return false;
    ++pictures;
  }
  return pictures > 0;
}

}  // namespace

// Groups the entries by nominal size and takes the two maxima separately, so they may come from
// different sizes. Three 24x24 pictures under size 24 (6912 bytes) and one 48x48 under size 48
// (9216 bytes) give 3 pictures and 9216 bytes.
CXFileCursor::CDecodeCount CXFileCursor::CountDecode(const std::string& bytes) {
  CDecodeCount largest;
  const std::size_t size = bytes.size();
  if (size < kFileHeaderBytes || Word(bytes, 0) != kMagic) return largest;
  const std::size_t header = Word(bytes, 4);
  const std::size_t entries = Word(bytes, 12);
  if (header < kFileHeaderBytes || header > size || entries > (size - header) / kTocEntryBytes) return largest;
  // Per nominal size: each entry is decoded on its own, however many point at the same picture.
  std::map<std::uint32_t, CDecodeCount> sizes;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = header + i * kTocEntryBytes;
    if (Word(bytes, entry) != kImageType) continue;
    const std::size_t position = Word(bytes, entry + 8);
    // An entry pointing outside the bytes is skipped here, not refused; Load has already turned
    // such files away through PicturesFit.
    if (position > size || size - position < kImageHeaderBytes) continue;
    CDecodeCount& count = sizes[Word(bytes, entry + 4)];
    ++count.pictures;
    // Sides past the library's own limit are counted at it, so that the product cannot wrap.
    const std::uint64_t width = std::min<std::uint64_t>(Word(bytes, position + 16), 0x8000);
    const std::uint64_t height = std::min<std::uint64_t>(Word(bytes, position + 20), 0x8000);
    count.bytes += width * height * 4;
    largest.pictures = std::max(largest.pictures, count.pictures);
    largest.bytes = std::max(largest.bytes, count.bytes);
  }
  return largest;
}

namespace {

// libXcursor's reader over the bytes in memory (the file's closure).
struct CMemoryFile {
  // Borrowed: the string must outlive the XcursorFile whose closure points here.
  const std::string* bytes;
  std::size_t at;
};

int ReadMemory(XcursorFile* file, unsigned char* out, int length) {
  auto* memory = static_cast<CMemoryFile*>(file->closure);
  if (length <= 0) return 0;
  // Cannot wrap, because reads and seeks both keep at within the size. At the end n is 0, which
  // the library sees as a short read.
  const std::size_t left = memory->bytes->size() - memory->at;
  const std::size_t n = std::min(left, static_cast<std::size_t>(length));
  std::memcpy(out, memory->bytes->data() + memory->at, n);
  memory->at += n;
  return static_cast<int>(n);
}

// Loading never needs to write, so any attempt is reported as failed.
int WriteMemory(XcursorFile*, unsigned char*, int) {
  return -1;
}

int SeekMemory(XcursorFile* file, long offset, int whence) {
  auto* memory = static_cast<CMemoryFile*>(file->closure);
  const long size = static_cast<long>(memory->bytes->size());
  long target = offset;
  if (whence == SEEK_CUR) target += static_cast<long>(memory->at);
  if (whence == SEEK_END) target += size;
  // The end itself is a valid position, from which reads give 0 bytes. A refused seek leaves the
  // position as it was.
  if (target < 0 || target > size) return -1;
  memory->at = static_cast<std::size_t>(target);
  return 0;
}

}  // namespace

std::uint64_t CXFileCursor::GetDecodeCount() {
  return gDecodeCount.load(std::memory_order_relaxed);
}

std::uint64_t CXFileCursor::GetLiveDecodedBytes() {
  return gLiveDecodedBytes.load(std::memory_order_relaxed);
}

void CXFileCursor::SetLiveDecodedLimit(std::uint64_t bytes) {
  gLiveDecodedLimit.store(bytes, std::memory_order_relaxed);
}

CXFileCursor* CXFileCursor::Load(const std::shared_ptr<CXConnection>& connection, const char* path,
                                 std::uint64_t maxDecodedBytes, std::uint64_t* decodedBytes) {
  // Cleared before any test, so that every early return below leaves a defined value.
  if (decodedBytes != nullptr) *decodedBytes = 0;
  if (!connection || !connection->IsAlive() || path == nullptr || *path == '\0') return nullptr;
  std::string bytes;
  if (!ReadWhole(path, bytes) || !PicturesFit(bytes)) return nullptr;
  const CDecodeCount decoded = CountDecode(bytes);
  if (decoded.pictures > kMaxPicturesOfOneSize || decoded.bytes > kMaxDecodedBytes) return nullptr;
  // Reported before the caller's budget is tested: a caller whose budget refuses the file still
  // learns how much it would have needed.
  if (decodedBytes != nullptr) *decodedBytes = decoded.bytes;
  // The reservation comes last because it changes the shared total; when maxDecodedBytes refuses,
  // nothing has been taken.
  if (decoded.bytes > maxDecodedBytes || !ReserveLive(decoded.bytes)) return nullptr;
  gDecodeCount.fetch_add(1, std::memory_order_relaxed);
  Display* display = connection->GetDisplay();
  CXIOErrorScope scope(display);
  CMemoryFile memory{&bytes, 0};
  XcursorFile file{&memory, &ReadMemory, &WriteMemory, &SeekMemory};
  XcursorImages* images = XcursorXcFileLoadImages(&file, XcursorGetDefaultSize(display));
  if (images == nullptr) {
    ReleaseLive(decoded.bytes);
    return nullptr;
  }
  CXErrorTrap errors(connection.get());
  const Cursor cursor = XcursorImagesLoadCursor(display, images);
  XcursorImagesDestroy(images);
  // XIDs are chosen on the client's side, so a cursor other than None does not prove that the
  // server accepted it. Check waits for the answer.
  if (cursor == None || errors.Check() != 0) {
    ReleaseLive(decoded.bytes);
    return nullptr;
  }
  return new CXFileCursor(connection, cursor, decoded.bytes);
}

CXFileCursor::~CXFileCursor() {
  // Given back before the connection is looked at, since the bytes were reserved whether or not
  // the server is still there.
  ReleaseLive(mDecodedBytes);
  if (!mConnection->IsAlive()) return;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  XFreeCursor(display, mCursor);
}

}  // namespace Orvel::GUI::X11
