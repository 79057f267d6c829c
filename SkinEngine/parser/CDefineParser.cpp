/*
 * Keeps a table of element names that stand for other elements, each with its own copy of default
 * attributes, among which base_type names the element behind it. Define drops an older entry and
 * leaves the checks to AddDefinition. While an element is handled, Resolve merges the defaults
 * into it, and GetBaseType repeats the step for its end; both go one link only, so the caller
 * walks a chain. The table can be saved and read back as numbered items.
 */
#include "SkinEngine/parser/CDefineParser.h"

#include <cstring>

#include "core/attributes/CNamedAttributesSerializer.h"
#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

using Orvel::Containers::CNamedAttributes;
using Orvel::Containers::IConstNamedAttributes;
using Orvel::Containers::INamedAttributes;

namespace {
constexpr const char* kBaseType = "base_type";
// AddDefinition looks at up to 67 links, steps 0 to 66, which is more than the 64 re-dispatches
// CSkinParser allows.
constexpr int kMaxChainWalk = 66;

// One definition as a named pointer: "name", then the attributes as the object "value".
class CNamedDefinition : public virtual Orvel::Serialization::ISerializable {
 public:
  CNamedDefinition(Orvel::Core::CCharString& name, CNamedAttributes& attributes)
      : mName(name), mAttributes(attributes) {}
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    const bool name = writer.WriteString("name", mName.GetText());
    const bool value = writer.WriteObject("value", Orvel::Serialization::CNamedAttributesSerializer(mAttributes));
    return name && value;
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    char* text = nullptr;
    const bool name = reader.ReadString("name", text);
    if (name) mName.Adopt(text);
    Orvel::Serialization::CNamedAttributesDeSerializer values(mAttributes);
    const bool value = reader.ReadObject("value", values);
    // A partial reader may lack either part without the item counting as failed; a name that was
    // not read stays as the caller made it.
    return (name && value) || reader.IsPartial();
  }

 private:
  Orvel::Core::CCharString& mName;
  CNamedAttributes& mAttributes;
};
}  // namespace

bool CDefineParser::Serialize(Orvel::Serialization::IWriteDataStream& writer) const {
  bool result = writer.WriteInt("itemsCount", GetCount());
  Orvel::Serialization::CItemKeyBuilder keys("item");
  int index = 0;
  for (auto* entry = mDefinitions.First(); entry != nullptr; entry = mDefinitions.Next(entry)) {
    Orvel::Core::CCharString name(entry->key);
    CNamedDefinition item(name, *entry->value);
    if (!writer.WriteObject(keys.Item(index++), item)) return false;
  }
  return result;
}

bool CDefineParser::DeSerialize(const Orvel::Serialization::IReadDataStream& reader) {
  int count = 0;
  if (!reader.ReadInt("itemsCount", count)) return false;
  // The stored count is input, so an oversized one is refused before the loop; zero or a negative
  // count reads nothing and succeeds.
  if (count > Orvel::Serialization::kMaxStoredCount) return false;
  Orvel::Serialization::CItemKeyBuilder keys("item");
  for (int i = 0; i < count; ++i) {
    Orvel::Core::CCharString name;
    auto attributes = std::make_unique<CNamedAttributes>();
    CNamedDefinition item(name, *attributes);
    // Items read before a failing one stay in the table, so a false answer does not mean that
    // nothing was added.
    if (!reader.ReadObject(keys.Item(i), item)) return false;
    if (mDefinitions.Find(name.GetText()) == nullptr) mDefinitions.Insert(name.GetText(), std::move(attributes));
  }
  return true;
}

const CNamedAttributes* CDefineParser::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto* entry = mDefinitions.Find(name);
  return entry != nullptr ? entry->value.get() : nullptr;
}

void CDefineParser::Error(const char* name, const char* text) {
  if (mLog == nullptr) return;
  Orvel::Core::CCharString message(name);
  message.Append(text);
  mLog->AddMessage(Orvel::Core::kMessageError, message.GetText(), 0);
}

bool CDefineParser::Define(const char* name, const IConstNamedAttributes& attributes) {
  if (name == nullptr) return false;
  // The old definition goes before the new one is checked, so a refused redefinition leaves the
  // name undefined.
  const bool replaced = mDefinitions.Remove(name);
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
  // A chain of definitions that leads back to the name would re-dispatch the element forever. The walk stops past
  // the re-dispatch bound of the parser, which refuses longer chains where they are used: each definition costs at
  // most that many steps.
  const char* link = base;
  // With A based on B and B on C, defining C with base A visits A, B and then C, which equals the
  // name and is refused. A link without a definition of its own ends the walk.
  for (int steps = 0; link != nullptr && steps <= kMaxChainWalk; ++steps) {
    if (std::strcmp(link, name) == 0) {
      Error(name, ": base_type leads back to the defined element name through other definitions.");
      return false;
    }
    link = GetBaseType(link);
  }
  // The copy is filled before the table changes and takes base_type along with the rest, because
  // Resolve and GetBaseType read it from there.
  auto copy = std::make_unique<CNamedAttributes>();
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
  if (names && values) {
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
      copy->SetValue(names->Current(), values->Current());
  }
  if (auto* entry = mDefinitions.Find(name)) {
    entry->value = std::move(copy);
  } else {
    mDefinitions.Insert(name, std::move(copy));
  }
  return true;
}

// The element's own attributes win: width 10 over the defaults width 5 and height 7 comes out as
// width 10 and height 7.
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
  // Read from the stored set, not from the element: along a chain the element already carries the
  // base_type merged at the first step, and answering that one would repeat the same link.
  return stored->GetValue(kBaseType);
}

const char* CDefineParser::GetBaseType(const char* name) const {
  const CNamedAttributes* stored = Find(name);
  return stored != nullptr ? stored->GetValue(kBaseType) : nullptr;
}

// Definitions based on the removed name stay; their chain then ends at the plain element of that
// name.
void CDefineParser::Undefine(const char* name) {
  if (name != nullptr) mDefinitions.Remove(name);
}

}  // namespace Orvel::AppEngine
