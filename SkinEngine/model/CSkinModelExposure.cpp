/*
 * Records the names and star patterns a skin asks for, then answers whether an id, alone or with a
 * companion suffix, was among them. Request sorts a text into the exact set, the pattern set or
 * the mAll switch; IsRequested consults these, and the flag methods add its answers up as bits.
 * Queries also change state, since pattern matching draws on one running total.
 */
#include "SkinEngine/model/CSkinModelExposure.h"

#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

namespace {
std::string Text(const char* name) {
  return name != nullptr ? std::string(name) : std::string();
}
}  // namespace

bool CSkinModelExposure::Request(const char* name) {
  std::string text = Text(name);
  if (text.find('*') == std::string::npos) {
    // Taken before the move empties text; a repeated name adds nothing, so "ab" costs 2 + 64 = 66
    // once.
    const long long bytes = static_cast<long long>(text.size()) + kBytesPerName;
    if (mNames.insert(std::move(text)).second) mRetainedBytes += bytes;
    return true;
  }
  if (text.find_first_not_of('*') == std::string::npos) {
    mAll = true;
    return true;
  }
  // Comes before the limits, so a known pattern is accepted even when the set is full.
  if (mPatterns.count(text) != 0) return true;
  if (text.size() > kMaxPatternLength || static_cast<int>(mPatterns.size()) >= kMaxPatterns) return false;
  mRetainedBytes += static_cast<long long>(text.size()) + kBytesPerName;
  mPatterns.insert(std::move(text));
  return true;
}

bool CSkinModelExposure::IsRequested(const char* name) {
  if (mAll) return true;  // before any copy: ids may be long
  const std::string text = Text(name);
  if (mNames.count(text) != 0) return true;
  for (const std::string& pattern : mPatterns) {
    // Charged before matching and never reset: a 30-character name against a 10-character pattern
    // adds 40.
    mMatchWork += static_cast<long long>(text.size() + pattern.size());
    if (mMatchWork > kMaxMatchWork) {
      mAll = true;
      return true;
    }
    if (Core::CCharString::WildcardMatch(text.c_str(), pattern.c_str(), true, '\0')) return true;
  }
  return false;
}

bool CSkinModelExposure::IsRequested(const std::string& name, const char* suffix) {
  return mAll || IsRequested((name + suffix).c_str());
}

int CSkinModelExposure::GetParamRequestFlags(const char* name) {
  const std::string text = Text(name);
  // Requests for "gain" and "gain.min" give 1 + 8 = 9 for "gain".
  int flags = IsRequested(text, "") ? 1 : 0;
  if (IsRequested(text, ".info")) flags += 2;
  if (IsRequested(text, ".default")) flags += 4;
  if (IsRequested(text, ".min")) flags += 8;
  if (IsRequested(text, ".max")) flags += 16;
  return flags;
}

int CSkinModelExposure::GetNameRequestFlags(const char* name) {
  return IsRequested(name) ? 1 : 0;
}

int CSkinModelExposure::GetCurveRequestFlags(const char* name) {
  const std::string text = Text(name);
  int flags = IsRequested(text, "") ? 1 : 0;
  const bool x = IsRequested(text, ".x_info");
  const bool y = IsRequested(text, ".y_info");
  if (x || y) flags += 2;
  return flags;
}

int CSkinModelExposure::GetSurfaceRequestFlags(const char* name) {
  const std::string text = Text(name);
  int flags = IsRequested(text, "") ? 1 : 0;
  if (IsRequested(text, ".x_info") || IsRequested(text, ".y_info") || IsRequested(text, ".z_info")) flags += 2;
  return flags;
}

}  // namespace Orvel::AppEngine
