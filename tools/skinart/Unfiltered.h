#pragma once
// The art's PNG files stored again without row filters: flat colours and gradients compress about as well, and an
// editor opening decodes them in a third less time, with no filter to undo on every row.
#include <string>

namespace SkinArt {

// Rewrites the 8-bit, non-interlaced RGB or RGBA file at path in place, samples unchanged; false (the file as it
// was) for any other kind or on failure.
bool StoreUnfiltered(const std::string& path);

}  // namespace SkinArt
