#pragma once
// The attributes of one element as the XML reader delivers them, kept as UTF-8 texts.
#include <xercesc/util/XercesDefs.hpp>

#include "core/attributes/CNamedAttributes.h"

namespace Orvel::AppEngine {

class CXMLNamedAttributes : public Orvel::Containers::CNamedAttributes {
 public:
  // Both texts are the reader's 16-bit characters; a null name adds nothing, a null value the empty text.
  virtual void AddAttribute(const XMLCh* name, const XMLCh* value);
};

// The reader's 16-bit text as UTF-8 (the empty text for null or for text that cannot be transcoded).
Orvel::Core::CCharString TranscodeToUtf8(const XMLCh* text);

}  // namespace Orvel::AppEngine
