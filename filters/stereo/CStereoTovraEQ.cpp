#include "filters/stereo/CStereoTovraEQ.h"

#include "dsp/info/CFilterProductInfo.h"

namespace PluginsFilters {

const Orvel::Audio::DSP::IConstFilterProductInfo& CStereoTovraEQ::GetProductInfo() const {
  static const Orvel::Audio::DSP::CFilterProductInfo info("Corvane Audio", "Stereo Tovra EQ", "5.0",
                                                          "Copyright (c) Corvane Audio. All rights reserved.",
                                                          "Stereo Linear phase EQ", 9, "");
  return info;
}

}  // namespace PluginsFilters
