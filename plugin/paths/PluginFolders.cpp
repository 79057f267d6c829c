#include "plugin/paths/PluginFolders.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "core/files/CFilePath.h"
#include "core/files/CModuleInfo.h"
#include "core/files/FileSystem.h"
#include "core/files/SystemUtils.h"
#include "core/string/CCharString.h"

namespace Orvel::Audio::Plugin {

const char* const kDefaultCompany = "Corvane Audio";

namespace {

using Text = std::unique_ptr<char[]>;

bool IsEmpty(const char* text) {
  return text == nullptr || text[0] == '\0';
}

char* DetachOrEmpty(System::CFilePath& path) {
  char* text = path.Detach();
  return text != nullptr ? text : System::DuplicateText("");
}

// The real path of the image this code is linked into: the plug-in library (or, when the loader cannot tell,
// the executable). The loader keeps the path the host loaded it by, which may be relative to a working folder
// the host changes later, so it is resolved once, while the library loads.
const std::string& ModuleRealPath() {
  static const std::string path = [] {
    static const int kAnchor = 0;
    const std::unique_ptr<System::CModuleInfo> module = System::CModuleInfo::LocateModule(&kAnchor);
    const char* loaded = module != nullptr ? module->GetPath() : "";
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(loaded, nullptr), &std::free);
    return std::string(real != nullptr ? real.get() : loaded);
  }();
  return path;
}
[[maybe_unused]] const std::string& gModuleRealPathAtLoad = ModuleRealPath();

char* ModulePath() {
  return System::DuplicateText(ModuleRealPath().c_str());
}

char* LibraryName() {
  Text path(ModulePath());
  return PathDetail::GetLibraryName(path.get());
}

}  // namespace

namespace PathDetail {

char* GetLibraryName(const char* modulePath) {
  return System::CFilePath(modulePath).GetFileNameWithoutExtension();
}

char* GetDataFolderOf(const char* modulePath) {
  System::CFilePath path(modulePath);
  Text folder(path.GetFolder());
  Text name(path.GetFileNameWithoutExtension());
  Core::CCharString leaf(name.get());
  leaf.Append(" data");
  System::CFilePath data(folder.get());
  data.Append(leaf.GetText());
  return DetachOrEmpty(data);
}

}  // namespace PathDetail

char* GetPluginDataFolder() {
  Text path(ModulePath());
  return PathDetail::GetDataFolderOf(path.get());
}

char* MakeUserFolder(const char* base, const char* middle, const char* leaf) {
  if (IsEmpty(base)) return System::DuplicateText("");
  System::CFilePath path(base);
  System::CreateFolder(path.GetText());
  if (!IsEmpty(middle)) {
    path.Append(middle);
    System::CreateFolder(path.GetText());
  }
  path.Append(leaf != nullptr ? leaf : "");
  System::CreateFolder(path.GetText());
  return DetachOrEmpty(path);
}

char* MakeDocumentsFolder(const char* middle, const char* leaf) {
  Text documents(System::SystemUtils::GetDocumentsFolder());
  return MakeUserFolder(documents.get(), middle, leaf);
}

char* GetPluginDocumentsFolder(const char* middle) {
  Text name(LibraryName());
  return MakeDocumentsFolder(middle, name.get());
}

char* GetPluginPreferencesFolder(const char* middle) {
  Text preferences(System::SystemUtils::GetPreferencesFolder());
  Text name(LibraryName());
  return MakeUserFolder(preferences.get(), middle, name.get());
}

}  // namespace Orvel::Audio::Plugin
