#include "dsp/channels/ChannelInfoNames.h"

namespace Orvel::Audio::DSP::ChannelInfoNames {

std::string WithSuffix(const char* name, const char* suffix) {
  std::string text = name != nullptr ? name : "";
  text += suffix != nullptr ? suffix : "";
  return text;
}

std::string WithMarkerReplaced(const char* name, const char* left, const char* right) {
  std::string text = name != nullptr ? name : "";
  std::string::size_type at = text.find("(L)");
  if (at != std::string::npos) return text.replace(at, 3, left != nullptr ? left : "");
  at = text.find("(R)");
  if (at != std::string::npos) return text.replace(at, 3, right != nullptr ? right : "");
  return text;
}

}  // namespace Orvel::Audio::DSP::ChannelInfoNames
