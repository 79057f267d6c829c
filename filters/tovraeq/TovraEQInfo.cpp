/*
 * Keeps the mono equalizer's identity strings and its channel counts in two function-local
 * statics, so that callers share references to the same two objects instead of receiving copies.
 */
#include "filters/tovraeq/TovraEQInfo.h"

namespace PluginsFilters {

const Orvel::Audio::DSP::CFilterProductInfo& TovraEQProductInfo() {
  static const Orvel::Audio::DSP::CFilterProductInfo info("Corvane Audio", "Tovra EQ", "5.0",
                                                          "Copyright (c) Corvane Audio. All rights reserved.",
                                                          "Linear phase equalizer", 9, "");
  return info;
}

const Orvel::Audio::DSP::CProcessInfo& TovraEQProcessInfo() {
  static const Orvel::Audio::DSP::CProcessInfo info(1, 1);
  return info;
}

}  // namespace PluginsFilters
