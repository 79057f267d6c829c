/*
 * Turns recipe text into name and number pairs, in the order of the lines. Each line is trimmed,
 * split at its first "=", converted and checked against the names already stored. The first bad
 * line ends the parse, and the settings read before it stay in the recipe.
 */
#include "tools/presetwriter/Recipe.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace PresetWriter {

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool ParseRecipe(const std::string& text, Recipe& recipe, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto equals = line.find('=');
    const std::string name = equals == std::string::npos ? std::string() : Trim(line.substr(0, equals));
    const std::string value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old value would otherwise
    // condemn a good number.
    errno = 0;
    const double parsed = std::strtod(value.c_str(), &end);
    // The empty check is needed because strtod stops at the end of an empty text too, which would
    // pass as 0. "3 dB" fails on the leftover text and "1e999" on errno; a line without "=" has an
    // empty name.
    if (name.empty() || value.empty() || *end != '\0' || errno != 0 || !std::isfinite(parsed)) {
      error = "line " + std::to_string(number) + ": expected \"parameter name = number\"";
      return false;
    }
    for (const auto& setting : recipe.settings) {
      if (setting.first == name) {
        error = "line " + std::to_string(number) + ": \"" + name + "\" is set twice";
        return false;
      }
    }
    recipe.settings.emplace_back(name, parsed);
  }
  return true;
}

}  // namespace PresetWriter
