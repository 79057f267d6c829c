#pragma once
// Recorded element subtrees (templates, REPEAT bodies, recorded collection content) and their replays.
#include "SkinEngine/parser/IParserElementHandler.h"
#include "core/attributes/INamedAttributes.h"

namespace Orvel::AppEngine {

// A replay that stopped at the template's inner content.
class IParsedTemplateInstance {
 public:
  // Replays the rest; true when the whole template has been replayed.
  virtual bool Resume() = 0;
  virtual ~IParsedTemplateInstance() = default;
};

class IParsedTemplate {
 public:
  // Replays the template into the handler with the attributes over its default parameters. Null when the whole
  // template was replayed, else the instance (owned by the caller) waiting at the inner content.
  virtual IParsedTemplateInstance* Instantiate(const Orvel::Containers::IConstNamedAttributes& attributes,
                                               IParserElementHandler* handler) = 0;
  virtual int GetInstantiationDepth() const = 0;
  virtual ~IParsedTemplate() = default;
};

class IParsedTemplatesMap {
 public:
  virtual IParsedTemplate* Find(const char* id) const = 0;
  // Removes the template from the map; the caller owns it.
  virtual IParsedTemplate* Detach(const char* id) = 0;
  virtual ~IParsedTemplatesMap() = default;
};

}  // namespace Orvel::AppEngine
