#pragma once
// The entries of one folder as a file chooser shows them: folders first, then the other entries, each
// group sorted by name. Names are kept as the exact bytes the system gave (they need not be UTF-8), so
// a chosen entry always names the real file. Nothing is opened but the folder itself: FIFOs, sockets,
// devices and dangling links are only looked at (never read), so listing cannot block on them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel::System {

class CFolderListing {
 public:
  enum class EKind : std::uint8_t {
    kFolder,      // a folder, or a link to one
    kFile,        // a regular file, or a link to one
    kOther,       // FIFO, socket or device, or a link to one
    kBrokenLink,  // a link whose target does not exist (or cannot be reached)
  };

  struct CEntry {
    std::string_view name;  // bytes, not NUL-terminated; valid until the next List or Clear
    EKind kind;
  };

  // At most this many entries are kept; a larger folder is listed in part and marked truncated.
  static constexpr std::size_t kDefaultMaxEntries = 100000;

  CFolderListing() = default;

  // Lists folder ("." and ".." left out). Entries that are not folders are kept only when
  // MatchesTypes accepts their name for `types`; a null types list keeps every entry.
  // False when the folder cannot be read: the listing is then empty and GetError gives the errno.
  bool List(const char* folder, const std::vector<std::string>* types = nullptr,
            std::size_t maxEntries = kDefaultMaxEntries);
  void Clear();

  std::size_t GetCount() const { return mEntries.size(); }
  CEntry GetEntry(std::size_t index) const;
  bool HasError() const { return mError != 0; }
  int GetError() const { return mError; }
  bool IsTruncated() const { return mTruncated; }
  // Bytes held by the listing (names and entry records), for callers that bound memory.
  std::size_t GetMemoryBytes() const { return mNames.capacity() + mEntries.capacity() * sizeof(Record); }

  // True when the name ends with "." and one of the types (compared without regard to ASCII case)
  // with at least one byte before that dot. The types are plain text: "*", "?" and "[" mean
  // themselves. An empty list accepts every name.
  static bool MatchesTypes(std::string_view name, const std::vector<std::string>& types);

 private:
  struct Record {
    std::uint32_t offset;
    std::uint16_t length;
    EKind kind;
  };

  std::string mNames;
  std::vector<Record> mEntries;
  int mError = 0;
  bool mTruncated = false;
};

}  // namespace Orvel::System
