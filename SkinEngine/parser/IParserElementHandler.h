#pragma once
// The element sink that the skin parser implements and the template replay drives.
#include "core/attributes/INamedAttributes.h"

namespace Orvel::AppEngine {

class IParserElementHandler {
 public:
  // The attributes belong to the caller; the handler may change them in place.
  virtual bool StartElement(const char* name, Orvel::Containers::INamedAttributes& attributes) = 0;
  virtual bool EndElement(const char* name) = 0;
  virtual ~IParserElementHandler() = default;
};

}  // namespace Orvel::AppEngine
