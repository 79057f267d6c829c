#pragma once
// The order in which names are listed to the user (presets, files): letters without regard to case, a run of
// digits by the number it reads ("Preset 9" before "Preset 10"), other bytes as they are.
#include <string_view>

namespace Orvel::Core {

// -1, 0 or 1 as a comes before, with or after b; names alike but for case or leading zeros compare equal.
int CompareNames(std::string_view a, std::string_view b);
// CompareNames, with names it finds equal kept in the order of their bytes: a total order, the same on every run.
bool NameLess(std::string_view a, std::string_view b);

}  // namespace Orvel::Core
