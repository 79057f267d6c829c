#include "plugin/presets/PresetFolders.h"

#include <sys/stat.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/files/CDirectoryWalker.h"
#include "core/files/CFilePath.h"

namespace Orvel::Audio::Plugin {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

System::CFilePath Join(const char* folder, const char* name) {
  System::CFilePath path(folder);
  path.Append(name);
  return path;
}

bool HasPresetExtension(const System::CFilePath& path) {
  char* extension = path.GetExtension();
  const bool match = extension != nullptr && std::strcmp(extension, ".preset") == 0;
  delete[] extension;
  return match;
}

// Each real folder is listed once, so symlinked loops and diamonds end.
class CScan {
 public:
  CScan(CXMLPresetFiles& list, CAudioPluginPresets* presets, int offset)
      : mList(list), mPresets(presets), mOffset(offset) {}

  bool Enter(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    const FolderId id{info.st_dev, info.st_ino};
    for (const FolderId& seen : mVisited)
      if (seen == id) return false;
    mVisited.push_back(id);
    return true;
  }

  void Scan(const char* path, CPresetFolder& tree, int depth) {
    System::CDirectoryWalker walker(path);
    if (depth < kMaxPresetFolderDepth) {
      for (walker.First(); !walker.IsDone(); walker.Next()) {
        const char* name = walker.Current();
        if (IsDotEntry(name)) continue;
        const System::CFilePath full = Join(path, name);
        if (!Enter(full.GetText())) continue;
        CPresetFolder& sub = tree.AddSubFolder(name);
        Scan(full.GetText(), sub, depth + 1);
      }
    }
    for (walker.First(); !walker.IsDone(); walker.Next()) {
      const System::CFilePath full = Join(path, walker.Current());
      struct stat info {};
      // Only regular files: reading a pipe or device named *.preset would block or never end.
      if (stat(full.GetText(), &info) != 0 || !S_ISREG(info.st_mode) || !HasPresetExtension(full)) continue;
      const int position = mList.GetCount();
      mList.SetSize(position + 1, false);
      CXMLPresetFile& file = mList.GetVector()[position];
      file.SetPlugin(mPresets);
      file.SetFile(position + mOffset, full.GetText());
      tree.AddItem(position);
    }
  }

 private:
  CXMLPresetFiles& mList;
  CAudioPluginPresets* mPresets;
  int mOffset;
  std::vector<FolderId> mVisited;
};

}  // namespace

void ScanPresetFolder(const char* path, CPresetFolder& tree, CXMLPresetFiles& list, CAudioPluginPresets* presets,
                      int indexOffset) {
  if (path == nullptr || path[0] == 0) return;
  CScan scan(list, presets, indexOffset);
  if (scan.Enter(path)) scan.Scan(path, tree, 0);
}

}  // namespace Orvel::Audio::Plugin
