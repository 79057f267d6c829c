/*
 * Wraps the model calls a property test repeats: names are requested first, publishing follows
 * elsewhere, and the typed lookups then return a pointer to be checked for null.
 */
#pragma once
// Reading published properties back from a skin model by name, and asking for names.
#include <initializer_list>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/events/CEventProvider.h"

namespace PropertiesTest {

namespace SkinObject = Orvel::AppEngine::SkinObject;
using Orvel::AppEngine::CSkinModel;

inline void Request(CSkinModel& model, std::initializer_list<const char*> names) {
  for (const char* name : names) model.GetExposure().Request(name);
}

inline SkinObject::Param* Param(CSkinModel& model, const char* name) {
  return Orvel::AppEngine::FindSkinModelObject<SkinObject::Param>(&model.GetObjects(), name, false);
}

inline const SkinObject::ConstParam* ConstParam(CSkinModel& model, const char* name) {
  return Orvel::AppEngine::FindSkinModelObject<SkinObject::ConstParam>(&model.GetObjects(), name, false);
}

inline const SkinObject::ConstString* String(CSkinModel& model, const char* name) {
  return Orvel::AppEngine::FindSkinModelObject<SkinObject::ConstString>(&model.GetObjects(), name, false);
}

// Lets a test see whether connections were made or released. The reference cast throws
// std::bad_cast when the event is some other implementation of IEventProvider.
inline int Listeners(Orvel::Core::IEventProvider& event) {
  return dynamic_cast<Orvel::Core::CEventProvider&>(event).GetListenerCount();
}

}  // namespace PropertiesTest
