#pragma once
// Text helpers shared by the model factory's sources.
#include <string>

namespace Orvel::AppEngine::FactoryText {

inline const char* NonNull(const char* text) {
  return text != nullptr ? text : "";
}

// Calls fn with every ";"-piece of text, empty pieces included (a missing text is one empty piece).
template <class Fn>
void ForEachPiece(const char* text, Fn fn) {
  const std::string all = NonNull(text);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = all.find(';', start);
    fn(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace Orvel::AppEngine::FactoryText
