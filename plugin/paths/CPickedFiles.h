#pragma once
// The files and folders the user picked in our dialogs on this machine. Data from outside (a state, a
// preset, a paste) may name code or content to load; only what the user picked here, or what lies in
// the places the product trusts anyway, is accepted. Kept as real paths, one list per kind, in a file
// only the user can read and write.
#include <mutex>
#include <string>
#include <vector>

namespace Orvel::Audio::Plugin {

enum class EPickedKind { kPlugin = 0, kFolder = 1, kSkin = 2 };

class CPickedFiles {
 public:
  // Bounds on what the store file may hold; a larger file is read as empty.
  static constexpr int kMaxEntriesPerKind = 1024;
  static constexpr long kMaxFileSize = 1L << 20;

  // The store kept in file (created with mode 0600 on the first Add).
  explicit CPickedFiles(std::string file) : mFile(std::move(file)) {}
  CPickedFiles(const CPickedFiles&) = delete;
  CPickedFiles& operator=(const CPickedFiles&) = delete;

  // The one store of the plug-in: "picked-files" in the plug-in's preferences folder, looked up at
  // every call (so it follows the preferences folder).
  static CPickedFiles& GetShared();

  // Records the real path of an existing file or folder the user picked; false when it does not
  // exist or the store cannot be written. The oldest entry of a full list makes room.
  bool Add(EPickedKind kind, const char* path);
  // Whether the real path of path is on the list of kind. False for anything that does not exist.
  bool Contains(EPickedKind kind, const char* path) const;

  // The file behind the store ("" for the shared one without a preferences folder).
  std::string GetFile() const;

 private:
  CPickedFiles(std::string file, bool shared) : mFile(std::move(file)), mShared(shared) {}

  struct Entry {
    EPickedKind kind;
    std::string path;
  };
  std::vector<Entry> Read(const std::string& file) const;
  static bool Write(const std::string& file, const std::vector<Entry>& entries);

  std::string mFile;
  const bool mShared = false;
  mutable std::mutex mMutex;
};

// The real path of an existing file or folder, or "" when it cannot be resolved.
std::string GetRealPath(const char* path);

}  // namespace Orvel::Audio::Plugin
