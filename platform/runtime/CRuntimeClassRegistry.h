#pragma once
// The kinds of native views and windows this library image makes (its "run-time classes"), found by
// their prefixed names or made once, and all disposed when the image is unloaded. A kind named by
// another loaded copy has another prefix, so each copy finds and disposes only its own.
#include <memory>
#include <string>
#include <unordered_map>

#include "core/threads/CCriticalSection.h"

namespace Orvel::GUI {

class CRuntimeClass {
 public:
  CRuntimeClass(std::string name, const CRuntimeClass* superclass) : mName(std::move(name)), mSuperclass(superclass) {}
  const std::string& GetName() const { return mName; }
  const CRuntimeClass* GetSuperclass() const { return mSuperclass; }

 private:
  std::string mName;
  const CRuntimeClass* mSuperclass;
};

class CRuntimeClassRegistry {
 public:
  static CRuntimeClassRegistry& GetInstance();

  // Records the class under its name and takes it over; false for null. When the name is known already
  // the earlier record stays and the new class is deleted.
  bool Register(CRuntimeClass* runtimeClass);
  // Null when unknown (or a null name).
  const CRuntimeClass* Find(const char* fullName) const;
  // Prefix + baseName [+ "_" + superclass name]: found, or made and registered.
  const CRuntimeClass* FindOrMake(const char* baseName, const CRuntimeClass* superclass = nullptr);
  int GetCount() const;
  void DisposeAll();

  CRuntimeClassRegistry(const CRuntimeClassRegistry&) = delete;
  CRuntimeClassRegistry& operator=(const CRuntimeClassRegistry&) = delete;

 private:
  CRuntimeClassRegistry();
  ~CRuntimeClassRegistry();

  mutable System::CCriticalSection mLock;
  std::unordered_map<std::string, std::unique_ptr<CRuntimeClass>> mClasses;
};

}  // namespace Orvel::GUI
