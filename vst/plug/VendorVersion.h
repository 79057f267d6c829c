#pragma once
// The host's vendor version from a dotted version text: "5.02" gives 5020, "5.2" and "5.20" give 5200,
// "5.1.2" gives 5120; an empty or unreadable text gives 0.
#include <cstdint>

namespace OrvelExt::VSTPlugin {

int32_t ParseVendorVersion(const char* text);

}  // namespace OrvelExt::VSTPlugin
