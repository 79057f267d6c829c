/*
 * Turns the XML reader's UTF-16 names and values into UTF-8 and stores each pair through the
 * inherited SetValue.
 */
#include "SkinEngine/parser/CXMLNamedAttributes.h"

#include <xercesc/util/TransService.hpp>

namespace Orvel::AppEngine {

Orvel::Core::CCharString TranscodeToUtf8(const XMLCh* text) {
  Orvel::Core::CCharString result;
  if (text == nullptr) return result;
  try {
    // Explicit UTF-8: the thread's C locale would otherwise turn every non-ASCII character into "?".
    const xercesc::TranscodeToStr utf8(text, "UTF-8");
    // The bytes belong to utf8 and go away with it, so they are read inside this scope.
    const auto* bytes = reinterpret_cast<const char*>(utf8.str());
    if (bytes != nullptr) result.Assign(bytes);
  } catch (...) {
    result.Clear();
  }
  return result;
}

void CXMLNamedAttributes::AddAttribute(const XMLCh* name, const XMLCh* value) {
  if (name == nullptr) return;
  const Orvel::Core::CCharString key = TranscodeToUtf8(name);
  const Orvel::Core::CCharString text = TranscodeToUtf8(value);
  SetValue(key.GetText(), text.GetText());
}

}  // namespace Orvel::AppEngine
