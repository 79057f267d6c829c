#pragma once
// The element sink that the skin parser implements and the template replay drives.
#include "core/attributes/INamedAttributes.h"

namespace Orvel::AppEngine {

struct CSharedElement;

class IParserElementHandler {
 public:
  // The attributes belong to the caller; the handler may change them in place.
  virtual bool StartElement(const char* name, Orvel::Containers::INamedAttributes& attributes) = 0;
  virtual bool EndElement(const char* name) = 0;
  // Offered by a replay of recorded content right after an element's start: a handler that would record the
  // element's children as they are may keep the shared element instead (answering true), and they are not replayed.
  virtual bool ShareChildren(const CSharedElement& /*element*/) { return false; }
  virtual ~IParserElementHandler() = default;
};

}  // namespace Orvel::AppEngine
