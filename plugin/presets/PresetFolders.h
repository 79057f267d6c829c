#pragma once
// Filling preset lists and their folder trees from a presets folder on disk.
#include "plugin/folders/Folder.h"
#include "plugin/presets/CXMLPresetFile.h"

namespace Orvel::Audio::Plugin {

using CPresetFolder = Containers::Folder<int, int>;

// Sub-folders of path (in listing order) become sub-trees scanned first, then each regular file
// whose extension is exactly ".preset" is appended to list (tied to presets, index = list position
// + indexOffset) and its position to tree's items. A folder reached again (a symlink loop) or
// nested deeper than kMaxPresetFolderDepth is skipped; an unreadable folder adds nothing.
constexpr int kMaxPresetFolderDepth = 32;
void ScanPresetFolder(const char* path, CPresetFolder& tree, CXMLPresetFiles& list, CAudioPluginPresets* presets,
                      int indexOffset);

}  // namespace Orvel::Audio::Plugin
