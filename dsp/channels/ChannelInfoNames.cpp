/*
 * Builds new strings from C strings, taking null arguments as empty; each function works out the
 * final length before it reserves and fills the result.
 */
#include "dsp/channels/ChannelInfoNames.h"

#include <cstring>
#include <string_view>

namespace Orvel::Audio::DSP::ChannelInfoNames {

std::string WithSuffix(const char* name, const char* suffix) {
  if (name == nullptr) name = "";
  if (suffix == nullptr) suffix = "";
  // One allocation for the whole name.
  const std::size_t nameLength = std::strlen(name);
  const std::size_t suffixLength = std::strlen(suffix);
  std::string text;
  text.reserve(nameLength + suffixLength);
  text.append(name, nameLength).append(suffix, suffixLength);
  return text;
}

std::string WithMarkerReplaced(const char* name, const char* left, const char* right) {
  const std::string_view text = name != nullptr ? name : "";
  std::string_view replacement = left != nullptr ? left : "";
  // Only one marker is replaced, and "(L)" wins wherever it stands: "A (R) (L)" keeps its "(R)".
  std::string_view::size_type at = text.find("(L)");
  if (at == std::string_view::npos) {
    replacement = right != nullptr ? right : "";
    at = text.find("(R)");
  }
  if (at == std::string_view::npos) return std::string(text);
  // Built once at its final length.
  std::string result;
  // A marker was found, so the size is at least 3 and the subtraction cannot wrap: "Gain (L)" with
  // "Left" reserves 8 - 3 + 4 = 9.
  result.reserve(text.size() - 3 + replacement.size());
  result.append(text.substr(0, at)).append(replacement).append(text.substr(at + 3));
  return result;
}

}  // namespace Orvel::Audio::DSP::ChannelInfoNames
