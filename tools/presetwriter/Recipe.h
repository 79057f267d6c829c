#pragma once
// A preset recipe: text lines "parameter name = value" (the value in the parameter's own unit), "#" comments
// and blank lines. Parameters a recipe does not name keep their defaults.
#include <string>
#include <utility>
#include <vector>

namespace PresetWriter {

struct Recipe {
  std::vector<std::pair<std::string, double>> settings;
};

// False with a message naming the line when the text is not a recipe.
bool ParseRecipe(const std::string& text, Recipe& recipe, std::string& error);

}  // namespace PresetWriter
