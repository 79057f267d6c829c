#include "SkinEngine/parser/CDefineParser.h"

#include <cstring>

#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

using Orvel::Containers::CNamedAttributes;
using Orvel::Containers::IConstNamedAttributes;
using Orvel::Containers::INamedAttributes;

namespace {
constexpr const char* kBaseType = "base_type";
}

const CNamedAttributes* CDefineParser::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto it = mDefinitions.find(name);
  return it != mDefinitions.end() ? it->second.get() : nullptr;
}

void CDefineParser::Error(const char* name, const char* text) {
  if (mLog == nullptr) return;
  Orvel::Core::CCharString message(name);
  message.Append(text);
  mLog->AddMessage(Orvel::Core::kMessageError, message.GetText(), 0);
}

bool CDefineParser::Define(const char* name, const IConstNamedAttributes& attributes) {
  if (name == nullptr) return false;
  const bool replaced = mDefinitions.erase(name) > 0;
  const bool added = AddDefinition(name, attributes);
  if (replaced && mLog != nullptr) {
    Orvel::Core::CCharString message(name);
    message.Append(": this element has already been defined. The new definition overrides the previous one.");
    mLog->AddMessage(Orvel::Core::kMessageWarning, message.GetText(), 0);
  }
  return added;
}

bool CDefineParser::AddDefinition(const char* name, const IConstNamedAttributes& attributes) {
  if (name == nullptr) return false;
  const char* base = attributes.GetValue(kBaseType);
  if (base == nullptr) {
    Error(name, ": invalid definition, the mandatory 'base_type' attribute is not defined");
    return false;
  }
  if (std::strcmp(base, name) == 0) {
    Error(name, ": base_type cannot be the same as the defined element name.");
    return false;
  }
  // A chain of definitions that leads back to the name would re-dispatch the element forever.
  const char* link = base;
  for (std::size_t steps = 0; link != nullptr && steps <= mDefinitions.size(); ++steps) {
    if (std::strcmp(link, name) == 0) {
      Error(name, ": base_type leads back to the defined element name through other definitions.");
      return false;
    }
    link = GetBaseType(link);
  }
  auto copy = std::make_unique<CNamedAttributes>();
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
  if (names && values) {
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
      copy->SetValue(names->Current(), values->Current());
  }
  mDefinitions[name] = std::move(copy);
  return true;
}

const char* CDefineParser::Resolve(const char* name, INamedAttributes& attributes) const {
  const CNamedAttributes* stored = Find(name);
  if (stored == nullptr) return nullptr;
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> names(stored->GetNamesIterator());
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> values(stored->GetValuesIterator());
  if (names && values) {
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
      if (attributes.GetValue(names->Current()) == nullptr) attributes.SetValue(names->Current(), values->Current());
    }
  }
  return stored->GetValue(kBaseType);
}

const char* CDefineParser::GetBaseType(const char* name) const {
  const CNamedAttributes* stored = Find(name);
  return stored != nullptr ? stored->GetValue(kBaseType) : nullptr;
}

void CDefineParser::Undefine(const char* name) {
  if (name != nullptr) mDefinitions.erase(name);
}

}  // namespace Orvel::AppEngine
