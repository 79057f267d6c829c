// Points fontconfig at the tests' own configuration before anything asks it for a font.
#include <cstdlib>

namespace {

struct PinTestFonts {
  PinTestFonts() { setenv("FONTCONFIG_FILE", ORVEL_TEST_FONTS_CONF, 1); }
};

const PinTestFonts kPinTestFonts;

}  // namespace
