#pragma once
// Filling preset lists and their folder trees from a presets folder on disk.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "plugin/folders/Folder.h"
#include "plugin/presets/CXMLPresetFile.h"

namespace Orvel::Audio::Plugin {

using CPresetFolder = Containers::Folder<int, int>;

// What a scan saw of one folder it read: an entry added, removed or renamed in it changes its stamps.
struct CPresetFolderStamp {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  // Modified so shortly before the scan that a change in the same clock tick would leave the stamps as they are.
  bool recent = false;
};
using CPresetFolderStamps = std::vector<CPresetFolderStamp>;

// Each folder's entries are taken in name order (letters without regard to case, numbers by value).
// Sub-folders of path become sub-trees scanned first, then each regular file
// whose extension is exactly ".preset" is appended to list (tied to presets, index = list position
// + indexOffset) and its position to tree's items. A folder reached again (a symlink loop) or
// nested deeper than kMaxPresetFolderDepth is skipped; an unreadable folder adds nothing. Every folder read
// is noted in stamps when given.
constexpr int kMaxPresetFolderDepth = 32;
void ScanPresetFolder(const char* path, CPresetFolder& tree, CXMLPresetFiles& list, CAudioPluginPresets* presets,
                      int indexOffset, CPresetFolderStamps* stamps = nullptr);

// ScanPresetFolder into an empty tree and list, for the folders every instance reads (the factory folder and the
// user's): the process keeps each path's last scan with its folders' stamps and hands it out again while
// PresetFoldersUnchanged says a scan now would read the same. The stamps given back are that scan's.
void ScanSharedPresetFolder(const char* path, CPresetFolder& tree, CXMLPresetFiles& list, CAudioPluginPresets* presets,
                            int indexOffset, CPresetFolderStamps* stamps = nullptr);

// True when a scan now would read the same: every folder of a scan is still there, unchanged, and none was
// changed just before that scan. False for no folders (nothing was there to read).
bool PresetFoldersUnchanged(const CPresetFolderStamps& stamps);

}  // namespace Orvel::Audio::Plugin
