#pragma once

namespace Orvel::System {

// Creates one folder, owner-only (0700); parents are not created. True when it was created or
// a folder of that name already exists.
bool CreateFolder(const char* path);
bool IsFolder(const char* path);
bool FileExists(const char* path);

// A new[] copy of text (null for null); the caller frees it with delete[].
char* DuplicateText(const char* text);

}  // namespace Orvel::System
