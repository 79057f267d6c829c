#pragma once
// The plug-in's folders. Each function returns a new[] text that the caller frees with delete[].
// Folders are created one level at a time with mode 0700; a folder that cannot be created is not
// reported. Without a home folder the user folders are unknown: the functions then return the
// empty text and create nothing, rather than folders relative to the host's working folder.

namespace Orvel::Audio::Plugin {

// "Corvane Audio": the company when no package information names one.
extern const char* const kDefaultCompany;

// The library's folder joined with "<library name> data"; not created.
char* GetPluginDataFolder();
// base, middle and leaf joined; creates base, base/middle (unless middle is null or empty) and the
// whole path.
char* MakeUserFolder(const char* base, const char* middle, const char* leaf);
char* MakeDocumentsFolder(const char* middle, const char* leaf);
// MakeUserFolder of the documents (preferences) folder, middle and the library name.
char* GetPluginDocumentsFolder(const char* middle);
char* GetPluginPreferencesFolder(const char* middle);

namespace PathDetail {
// The last component of a module path cut at its last "."; "TovraEQDual.so" gives "TovraEQDual".
char* GetLibraryName(const char* modulePath);
// The data folder of a library at modulePath.
char* GetDataFolderOf(const char* modulePath);
}  // namespace PathDetail

}  // namespace Orvel::Audio::Plugin
