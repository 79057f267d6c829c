#include "plugin/presets/PresetFolders.h"

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "core/files/CFilePath.h"
#include "core/string/NameOrder.h"

namespace Orvel::Audio::Plugin {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

// Timestamps of most file systems move in clock ticks of a few milliseconds, some in whole seconds or two.
constexpr time_t kStampGranularitySeconds = 2;

bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool HasPresetExtension(const char* name) {
  // From the name's last dot on.
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && std::strcmp(dot, ".preset") == 0;
}

std::string Join(const std::string& folder, const char* name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct Entry {
  std::string name;
  bool folder = false;
};

// What an entry is listed as: a preset by its name without the extension.
std::string_view ShownName(const std::string& name) {
  const std::string_view view(name);
  return HasPresetExtension(name.c_str()) ? view.substr(0, view.size() - std::strlen(".preset")) : view;
}

// Linux lists a folder in the order of its hash, not by name: the scan sorts each listing by name, so the
// menus and the preset indices follow the names on every file system. Names alike but for case or leading
// zeros keep a fixed order by their bytes.
bool ComesBefore(const Entry& a, const Entry& b) {
  if (const int order = Core::CompareNames(ShownName(a.name), ShownName(b.name)); order != 0) return order < 0;
  return a.name < b.name;
}

class CScan {
 public:
  CScan(CXMLPresetFiles& list, CAudioPluginPresets* presets, int offset, CPresetFolderStamps* stamps)
      : mList(list), mPresets(presets), mOffset(offset), mStamps(stamps) {
    clock_gettime(CLOCK_REALTIME, &mStart);
  }

  bool Enter(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    const FolderId id{info.st_dev, info.st_ino};
    for (const FolderId& seen : mVisited)
      if (seen == id) return false;
    mVisited.push_back(id);
    if (mStamps != nullptr) {
      CPresetFolderStamp stamp;
      stamp.path = path;
      stamp.device = info.st_dev;
      stamp.inode = info.st_ino;
      stamp.modified = info.st_mtim;
      stamp.changed = info.st_ctim;
      stamp.recent = info.st_mtim.tv_sec + kStampGranularitySeconds >= mStart.tv_sec;
      mStamps->push_back(std::move(stamp));
    }
    return true;
  }

  void Scan(const std::string& path, CPresetFolder& tree, int depth) {
    std::vector<Entry> entries;
    if (DIR* folder = opendir(path.c_str())) {
      while (const dirent* entry = readdir(folder)) {
        if (IsDotEntry(entry->d_name)) continue;
        // A regular file is no folder; anything else (a link, or a system that does not say) is looked up.
        const bool maybeFolder = entry->d_type != DT_REG;
        if (!maybeFolder && !HasPresetExtension(entry->d_name)) continue;
        entries.push_back(Entry{entry->d_name, maybeFolder});
      }
      closedir(folder);
    }
    std::sort(entries.begin(), entries.end(), ComesBefore);
    if (depth < kMaxPresetFolderDepth) {
      for (const Entry& entry : entries) {
        if (!entry.folder) continue;
        const std::string full = Join(path, entry.name.c_str());
        if (!Enter(full)) continue;
        CPresetFolder& sub = tree.AddSubFolder(entry.name.c_str());
        Scan(full, sub, depth + 1);
      }
    }
    for (const Entry& entry : entries) {
      if (!HasPresetExtension(entry.name.c_str())) continue;
      const std::string full = Join(path, entry.name.c_str());
      if (entry.folder) {
        struct stat info {};
        // Only regular files: reading a pipe or device named *.preset would block or never end.
        if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      }
      const int position = mList.GetCount();
      mList.SetSize(position + 1, false);
      CXMLPresetFile& file = mList.GetVector()[position];
      file.SetPlugin(mPresets);
      file.SetFile(position + mOffset, full.c_str());
      tree.AddItem(position);
    }
  }

 private:
  CXMLPresetFiles& mList;
  CAudioPluginPresets* mPresets;
  int mOffset;
  CPresetFolderStamps* mStamps;
  timespec mStart{};
  std::vector<FolderId> mVisited;
};

}  // namespace

void ScanPresetFolder(const char* path, CPresetFolder& tree, CXMLPresetFiles& list, CAudioPluginPresets* presets,
                      int indexOffset, CPresetFolderStamps* stamps) {
  if (stamps != nullptr) stamps->clear();
  if (path == nullptr || path[0] == 0) return;
  CScan scan(list, presets, indexOffset, stamps);
  const std::string root = path;
  if (scan.Enter(root)) scan.Scan(root, tree, 0);
}

void ScanSharedPresetFolder(const char* path, CPresetFolder& tree, CXMLPresetFiles& list, CAudioPluginPresets* presets,
                            int indexOffset, CPresetFolderStamps* stamps) {
  if (stamps != nullptr) stamps->clear();
  if (path == nullptr || path[0] == 0) return;
  struct CKept {
    CPresetFolderStamps stamps;
    CPresetFolder tree;
    std::vector<std::string> files;
  };
  static std::mutex lock;
  static std::map<std::string, CKept> kept;
  const std::scoped_lock hold(lock);
  CKept& entry = kept[path];
  if (!PresetFoldersUnchanged(entry.stamps)) {
    CKept scanned;
    CXMLPresetFiles files;
    ScanPresetFolder(path, scanned.tree, files, nullptr, 0, &scanned.stamps);
    for (int i = 0; i < files.GetCount(); ++i) scanned.files.emplace_back(files.GetVector()[i].GetPath());
    entry = scanned;
  }
  const Core::CCharString name(tree.GetName());
  tree = entry.tree;
  tree.SetName(name.GetText());
  const int count = static_cast<int>(entry.files.size());
  list.SetSize(count, false);
  for (int i = 0; i < count; ++i) {
    CXMLPresetFile& file = list.GetVector()[i];
    file.SetPlugin(presets);
    file.SetFile(i + indexOffset, entry.files[static_cast<size_t>(i)].c_str());
  }
  if (stamps != nullptr) *stamps = entry.stamps;
}

bool PresetFoldersUnchanged(const CPresetFolderStamps& stamps) {
  if (stamps.empty()) return false;
  for (const CPresetFolderStamp& stamp : stamps) {
    if (stamp.recent) return false;
    struct stat info {};
    if (stat(stamp.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    if (info.st_dev != stamp.device || info.st_ino != stamp.inode || !SameTime(info.st_mtim, stamp.modified) ||
        !SameTime(info.st_ctim, stamp.changed))
      return false;
  }
  return true;
}

}  // namespace Orvel::Audio::Plugin
