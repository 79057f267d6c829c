#include "vst/plug/PlugText.h"

#include <cstring>

namespace OrvelExt::VSTPlugin {

void CopyHostText(char* destination, const char* text, size_t maxChars) {
  if (!destination) return;
  if (!text) text = "";
  size_t n = strnlen(text, maxChars + 1);
  if (n > maxChars) {
    n = maxChars;
    // Step back over continuation bytes so a cut character is dropped whole.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(destination, text, n);
  destination[n] = 0;
}

}  // namespace OrvelExt::VSTPlugin
