/*
 * Supplies the dual equalizer's product description from one function-local static, built on the
 * first call and shared by all instances; later calls just return it.
 */
#include "filters/dual/CDualTovraEQ.h"

#include "dsp/info/CFilterProductInfo.h"

namespace PluginsFilters {

const Orvel::Audio::DSP::IConstFilterProductInfo& CDualTovraEQ::GetProductInfo() const {
  static const Orvel::Audio::DSP::CFilterProductInfo info("Corvane Audio", "Corvane's Tovra EQ (Dual)", "2.0",
                                                          "Copyright (c) Corvane Audio. All rights reserved.",
                                                          "Dual Channel Linear Phase EQ", 9, "");
  return info;
}

}  // namespace PluginsFilters
