#pragma once
// One registered custom action type: its name, its factory (deleted with the entry when the registration handed
// it over) and the model factory it belongs to.
#include "SkinEngine/model/factory/ICustomAction.h"
#include "core/ownership/TOwnership.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

class CSkinModelFactory;

class CCustomActionFactoryEntry {
 public:
  CCustomActionFactoryEntry(const char* name, ICustomActionFactory* factory, int ownership, CSkinModelFactory* owner)
      : mName(name), mFactory(factory, ownership), mOwner(owner) {}
  CCustomActionFactoryEntry(const CCustomActionFactoryEntry&) = delete;
  CCustomActionFactoryEntry& operator=(const CCustomActionFactoryEntry&) = delete;

  const char* GetName() const { return mName.GetText(); }
  const ICustomActionFactory* GetFactory() const { return mFactory.Get(); }
  bool OwnsFactory() const { return mFactory.IsOwned(); }
  CSkinModelFactory* GetModelFactory() const { return mOwner; }

  // Parse pass: the action made by the factory, wrapped as a model action under the element's "id" when that id
  // was requested, its connection queued for link time. False when the factory makes nothing or "id" is missing.
  bool CreateCustomAction(const Containers::IConstNamedAttributes& attributes);
  // Pre-parse pass: a throw-away action connected to a model that only requests the ids it asks for, with its
  // log switched off (the null answers are no fault). False when the factory makes nothing.
  bool PreParseCustomAction(const Containers::IConstNamedAttributes& attributes);

 private:
  Core::CCharString mName;
  Core::TOwnership<ICustomActionFactory> mFactory;
  CSkinModelFactory* mOwner;
};

}  // namespace Orvel::AppEngine
