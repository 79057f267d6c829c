/*
 * Works out per-user folders by trying sources in order: the variable for the folder itself, then
 * a fixed name under the home folder, which comes from HOME or the password database. Relative
 * values are skipped at each step, and when no home is found the result is null.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/SystemUtils.h"

namespace Orvel::System::SystemUtils {

namespace {

// Only absolute values count, as the XDG rules ask.
const char* AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::string HomeFolder() {
  if (const char* home = AbsoluteEnv("HOME")) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it has no limit to report, so 16384 bytes are used instead.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing user also returns 0, with found left null. The texts in entry point into buffer, so
  // pw_dir is returned as a string copy.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return std::string();
}

char* UserFolder(const char* variable, const char* underHome) {
  if (const char* value = AbsoluteEnv(variable)) return DuplicateText(value);
  std::string home = HomeFolder();
  if (home.empty()) return nullptr;
  // Keeps a home of "/" from giving "//Documents".
  if (home.back() != '/') home += '/';
  home += underHome;
  return DuplicateText(home.c_str());
}

}  // namespace

char* GetHomeFolder() {
  const std::string home = HomeFolder();
  return home.empty() ? nullptr : DuplicateText(home.c_str());
}

char* GetApplicationsFolder() {
  return DuplicateText("/opt");
}
char* GetApplicationsFolderX86() {
  return GetApplicationsFolder();
}
char* GetApplicationsFolderX64() {
  return GetApplicationsFolder();
}
char* GetDocumentsFolder() {
  return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}
char* GetPreferencesFolder() {
  return UserFolder("XDG_CONFIG_HOME", ".config");
}

}  // namespace Orvel::System::SystemUtils
