#pragma once

namespace PluginsFilters {

// dB to linear factor through the equalizer's shared 1024-point table over -60..+60 dB with linear
// interpolation. Values beyond the range are clipped to it; NaN reads as -60 dB. Thread-safe, no allocation
// after the first call.
float TovraEQDecibelsToLinear(double decibels);

}  // namespace PluginsFilters
