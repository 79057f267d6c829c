#pragma once
// Typed lookup of a model object by the id a skin gave: the object must exist and offer the kind's interface.
// With report set, a failure leaves the loader's message in the dictionary's log (when it has one).
#include "SkinEngine/model/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/model/InterfaceIds.h"

namespace Orvel::AppEngine {

// The kind's interface as an untyped pointer, or null.
const void* FindSkinModelInterface(const ISkinDynamicObjectsDictionary* dictionary, const char* id,
                                   ESkinObjectKind kind, bool report);

template <class Interface>
Interface* FindSkinModelObject(const ISkinDynamicObjectsDictionary* dictionary, const char* id, bool report) {
  // The pointer was registered as this very interface.
  return static_cast<Interface*>(
      const_cast<void*>(FindSkinModelInterface(dictionary, id, TSkinObjectKind<Interface>::kKind, report)));
}

}  // namespace Orvel::AppEngine
