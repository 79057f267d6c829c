/*
 * Picks strings that can serve as a state file's name and as the key inside it, with fallbacks for
 * those that cannot. Two byte-wise tests do the judging; the builders try the model's name first
 * and end at a fixed default. File name and key are chosen separately, so the two may differ.
 * Nothing here keeps state between calls.
 */
#include "plugin/model/ModelNames.h"

#include <cstring>

namespace Orvel::Audio::Plugin::ModelNames {

namespace {

constexpr std::size_t kMaxFileName = 251;
constexpr const char* kDefaultKey = "model";

// Bytes from 0x80 up pass undecoded, which lets UTF-8 letters through. The parameter must be
// unsigned: a plain char can be negative and would fail that test.
bool IsNameStart(unsigned char c) {
  return c >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

}  // namespace

bool IsPlainFileName(const char* name) {
  if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
  const std::size_t length = std::strlen(name);
  return length <= kMaxFileName && std::strchr(name, '/') == nullptr;
}

bool IsXmlName(const char* name) {
  // An empty name fails here on its terminator, so the loop below never starts beyond the end.
  if (name == nullptr || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (const char* p = name + 1; *p != '\0'; ++p) {
    if (!IsNameChar(static_cast<unsigned char>(*p))) return false;
  }
  return true;
}

std::string LastComponent(const char* path) {
  if (path == nullptr) return {};
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

void GetGlobalStateNames(const char* name, const char* modelFile, std::string& fileName, std::string& key) {
  const std::string fromFile = LastComponent(modelFile);
  std::string base = IsPlainFileName(name) ? std::string(name) : fromFile;
  // The file's own name can fail too, for instance when the path is null or ends in a slash and
  // the component is empty.
  if (!IsPlainFileName(base.c_str())) base = kDefaultKey;
  fileName = base + ".xml";
  // With name "My Synth" and file "/x/lead.model", the file name is "My Synth.xml", but the space
  // rules the name out as a key, so the key is "lead.model".
  if (IsXmlName(name)) {
    key = name;
  } else if (IsXmlName(fromFile.c_str())) {
    key = fromFile;
  } else {
    key = kDefaultKey;
  }
}

std::string GetStateKey(const char* name) {
  return IsXmlName(name) ? std::string(name) : std::string(kDefaultKey);
}

}  // namespace Orvel::Audio::Plugin::ModelNames
