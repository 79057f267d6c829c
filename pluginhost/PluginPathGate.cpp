/*
 * Decides whether a plug-in path may be loaded. Tests on the given text come first; then the path
 * is resolved, and extension, file type and folder are tested on the result, so what counts is
 * where a link leads, not where it lies. A VST folder settles the matter, otherwise the user's
 * picks are asked.
 */
#include "pluginhost/PluginPathGate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "plugin/paths/CPickedFiles.h"
#include "pluginhost/VSTHost.h"

namespace Orvel::Audio::VSTHost {

namespace PluginPathGateDetail {

// Compares whole components: "/a/../b" is caught, "/a/..b" is not.
bool HasParentComponent(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// The name must be longer than the extension: "/x/a.so" passes, "/x/.so" and "/x/a.so.1" do not.
bool HasPluginExtension(const std::string& path) {
  const std::string extension = std::string(".") + GetVSTPluginExtension();
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.size() > extension.size() &&
         name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

bool IsRegularElfFile(const std::string& real) {
  // Non-blocking, so a FIFO swapped in after the check cannot hold us; checked again on the open file.
  const int fd = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  unsigned char magic[4] = {0, 0, 0, 0};
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Nothing is read unless the open file is regular, and a file shorter than four bytes fails.
  const bool elf = regular && read(fd, magic, sizeof(magic)) == static_cast<ssize_t>(sizeof(magic)) &&
                   std::memcmp(magic,
                               "\x7f"
                               "ELF",
                               4) == 0;
  close(fd);
  return elf;
}

// The added slash keeps "/usr/lib/vst-old/a.so" out of "/usr/lib/vst". The comparison is textual,
// so both paths must already be resolved.
bool LiesIn(const std::string& real, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return real.size() > prefix.size() && real.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace PluginPathGateDetail

bool IsTrustedPluginPath(const char* path, const char* folderPreference) {
  namespace D = PluginPathGateDetail;
  if (path == nullptr || path[0] != '/') return false;
  const std::string given(path);
  if (D::HasParentComponent(given) || !D::HasPluginExtension(given)) return false;
  const std::string real = Plugin::GetRealPath(path);
  // The extension is tested again because a link "a.so" may lead to a file named otherwise.
  if (real.empty() || !D::HasPluginExtension(real) || !D::IsRegularElfFile(real)) return false;
  for (const Core::CCharString& folder : GetVSTPluginsFolders()) {
    if (D::LiesIn(real, folder.GetText())) return true;
  }
  Plugin::CPickedFiles& picked = Plugin::CPickedFiles::GetShared();
  if (folderPreference != nullptr && folderPreference[0] != '\0' &&
      picked.Contains(Plugin::EPickedKind::kFolder, folderPreference) &&
      D::LiesIn(real, Plugin::GetRealPath(folderPreference)))
    return true;
  return picked.Contains(Plugin::EPickedKind::kPlugin, real.c_str());
}

}  // namespace Orvel::Audio::VSTHost
