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

 private:
  Core::CCharString mName;
  Core::TOwnership<ICustomActionFactory> mFactory;
  CSkinModelFactory* mOwner;
};

}  // namespace Orvel::AppEngine
