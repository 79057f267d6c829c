#pragma once
// DEFINE / UNDEFINE: new element names that stand for an existing element with default attributes.
#include <memory>

#include "core/attributes/CNamedAttributes.h"
#include "core/log/IMessageLog.h"
#include "core/serialization/ISerializable.h"
#include "core/serialization/TTextHashTable.h"

namespace Orvel::AppEngine {

class CDefineParser : public virtual Orvel::Serialization::ISerializable {
 public:
  explicit CDefineParser(Orvel::Core::IMessageLog* log) : mLog(log) {}
  ~CDefineParser() override = default;
  CDefineParser(const CDefineParser&) = delete;
  CDefineParser& operator=(const CDefineParser&) = delete;

  // Defines or redefines a name; a redefinition is reported after the old one is gone.
  // False when the definition was refused.
  virtual bool Define(const char* name, const Orvel::Containers::IConstNamedAttributes& attributes);
  // Checks and stores one definition (a missing base type, the name itself, or a chain of definitions leading
  // back to the name are refused with an error).
  virtual bool AddDefinition(const char* name, const Orvel::Containers::IConstNamedAttributes& attributes);

  // Adds the stored attributes that the element lacks and answers the stored base type, or null when undefined.
  const char* Resolve(const char* name, Orvel::Containers::INamedAttributes& attributes) const;
  const char* GetBaseType(const char* name) const;
  void Undefine(const char* name);
  void Clear() { mDefinitions.Clear(); }
  // "itemsCount", then "item0", "item1", ... each with the "name" and the attributes as "value". Reading adds to
  // the definitions; a name already defined keeps its definition.
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override;
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override;
  int GetCount() const { return mDefinitions.GetCount(); }

 private:
  const Orvel::Containers::CNamedAttributes* Find(const char* name) const;
  void Error(const char* name, const char* text);

  Orvel::Core::IMessageLog* mLog;
  // The fixed-order table: its walk numbers the saved items the same way on every run.
  Orvel::Serialization::TTextHashTable<std::unique_ptr<Orvel::Containers::CNamedAttributes>> mDefinitions;
};

}  // namespace Orvel::AppEngine
