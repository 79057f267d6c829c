#pragma once

namespace Orvel::System {

// Creates one folder, owner-only (0700); parents are not created. True when it was created or
// a folder of that name already exists.
bool CreateFolder(const char* path);
bool IsFolder(const char* path);
bool FileExists(const char* path);

// Opens a file that outside input names, read-only: -1 unless it is a regular file. A FIFO or device neither
// blocks the caller nor is read. Skin files and images are opened only through here.
int OpenRegularFileForReading(const char* path);
// Called with the path of every OpenRegularFileForReading before it opens (tests count the files a skin
// reaches); null removes it. Set it while no other thread opens files.
using FileOpenHook = void (*)(const char* path);
void SetFileOpenHook(FileOpenHook hook);

// A new[] copy of text (null for null); the caller frees it with delete[].
char* DuplicateText(const char* text);

}  // namespace Orvel::System
