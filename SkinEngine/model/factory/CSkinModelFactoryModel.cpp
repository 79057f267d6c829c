// The MODEL element, its linking phases, the companion parameters of "enabled", "reverse" and refresh times, and
// the custom action types.
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include "datamodel/objects/ParamRounding.h"

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/model/factory/FactoryText.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/loop/IRefreshTime.h"
#include "datamodel/controls/IReverse.h"
#include "datamodel/objects/CEnumToText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"

namespace Orvel::AppEngine {

namespace {

using Containers::NamedAttributesUtils::GetInt;
using Containers::NamedAttributesUtils::IsEqual;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;

// The enable switch read through IConstEnable and written through IEnable.
class CEnableAccess {
 public:
  // The pointer is borrowed, so the object has to outlive the companion built on this class.
  explicit CEnableAccess(Core::IEnable* object) : mObject(object) {}
  bool Get() const { return mObject->IsEnabled(); }
  void Set(bool enabled) { mObject->SetEnabled(enabled); }

 private:
  Core::IEnable* mObject;
};

// Shows an object's enable switch as a boolean parameter. The order of the bases matters:
// CEnableAccess is constructed first, so it is ready when the wrapper receives this as the object
// to read and write. The object's own change event is passed along, so that changes made elsewhere
// can be noticed as well.
class CEnableCompanion : private CEnableAccess,
                         public DataModel::TCaptureValueWrapper<CEnableAccess, IConstParamInfo, CParamInfo, bool, bool,
                                                                Core::IEventProvider> {
 public:
  explicit CEnableCompanion(Core::IEnable& object)
      : CEnableAccess(&object),
        TCaptureValueWrapper(this, &CEnableAccess::Get, &CEnableAccess::Set, nullptr, nullptr,
                             object.GetEnableChangedEvent()) {}
};

using CReverseCompanion =
    DataModel::TCaptureValueWrapper<DataModel::IReverse, IConstParamInfo, CParamInfo, bool, bool, Core::IEventProvider>;
// A period written through the companion is truncated toward zero like any integer companion, but one beyond the
// int range saturates: a huge period must not come out as the smallest one. NaN writes 0; owners keep their minimum.
class CRefreshTimeAccess {
 public:
  explicit CRefreshTimeAccess(Core::IRefreshTime* object) : mObject(object) {}
  int Get() const { return mObject->GetRefreshTime(); }
  void Set(double milliseconds) {
    // This start value is what NaN writes: NaN fails both comparisons below and is excluded from
    // the last branch.
    int value = 0;
    // The limits are compared as doubles before any conversion, since casting an out-of-range
    // double to int is undefined. A period of 1e12 becomes INT_MAX.
    if (milliseconds >= static_cast<double>(INT_MAX)) {
      value = INT_MAX;
    } else if (milliseconds <= static_cast<double>(INT_MIN)) {
      value = INT_MIN;
    } else if (!std::isnan(milliseconds)) {
      // Only values inside the int range get here, and the cast drops the fraction: 16.9 gives 16
      // and -0.5 gives 0.
      value = static_cast<int>(milliseconds);
    }
    mObject->SetRefreshTime(value);
  }

 private:
  Core::IRefreshTime* mObject;
};

// Reads an int but accepts a double, so that Set sees the value before it is narrowed and can
// saturate it. As with the enable companion, the access base comes first because the wrapper is
// given a pointer to it. No change event of the object is passed here.
class CRefreshTimeCompanion : private CRefreshTimeAccess,
                              public DataModel::TCaptureValueWrapper<CRefreshTimeAccess, IConstParamInfo, CParamInfo,
                                                                     int, double, Core::IEventProvider> {
 public:
  explicit CRefreshTimeCompanion(Core::IRefreshTime& object)
      : CRefreshTimeAccess(&object), TCaptureValueWrapper(this, &CRefreshTimeAccess::Get, &CRefreshTimeAccess::Set) {}
};
using CAliveCompanion =
    DataModel::TConstCaptureValueWrapper<Core::IConstEnable, IConstParamInfo, CParamInfo, bool, Core::IEventProvider>;

// Describes a companion with a range from 0 to max. When texts is given, its ";"-pieces name the
// values, so "disabled;enabled" goes with max 1; null leaves the description without a converter.
// Callers copy the result into the companion's own description.
CParamInfo MakeInfo(const std::string& name, int type, double max, const char* unit, const char* texts,
                    double defaultValue) {
  CParamInfo info(type, name.c_str(), unit, "", texts != nullptr ? new CEnumToText(texts) : nullptr, 0, max,
                  defaultValue);
  return info;
}

// Either part may be null and then counts as empty, which lets the Setup methods pass a null
// prefix straight through.
std::string Join(const char* a, const char* b) {
  std::string text(a != nullptr ? a : "");
  text += b != nullptr ? b : "";
  return text;
}

// The published name (id "." name) of an element's companion, or empty when the element has no id.
std::string CompanionName(const Containers::IConstNamedAttributes& attributes, const std::string& name) {
  // An id of "knob" with the name "enabled" gives "knob.enabled". Callers take the empty result as
  // a sign to publish nothing and still report success.
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == '\0') return std::string();
  return std::string(id) + "." + name;
}

// Steps two separate iterators side by side, so each id matches its object only if both run in the
// same order. The iterators are owned here and released on return. The callback must not add to
// the dictionary being walked; EndModelElement collects its entries first for that reason.
template <class Object>
void Walk(ISkinDynamicObjectsDictionary& dictionary, Object fn) {
  std::unique_ptr<Containers::IConstValueIterator<Runtime::IDynamicObject*>> objects(dictionary.GetIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(dictionary.GetIdIterator());
  if (objects == nullptr || ids == nullptr) return;
  for (objects->First(), ids->First(); !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next()) {
    fn(ids->Current(), objects->Current());
  }
}

}  // namespace

// Applies refresh times to the objects the model holds at this moment, then names the model and,
// when there is no second model, offers the read-only "alive" parameter.
bool CSkinModelFactory::StartModelElement(const Attributes& attributes) {
  // -1 stands for "not given", so a refresh time of -1 cannot be requested through these
  // attributes.
  const int all = GetInt(attributes, "refresh_time_ms", -1);
  Walk(mModel->GetObjects(), [&](const char* id, Runtime::IDynamicObject* object) {
    if (object == nullptr) return;
    auto* refresh = static_cast<Core::IRefreshTime*>(object->GetInterface(InterfaceId::kRefreshTime));
    if (refresh == nullptr) return;
    // An object's own attribute beats the common one. With refresh_time_ms="50" and
    // a_refresh_time="20", object "a" gets 20 and the others 50; with neither, an object keeps its
    // time.
    const int own = GetInt(attributes, Join(id, "_refresh_time").c_str(), -1);
    if (own != -1) {
      refresh->SetRefreshTime(own);
    } else if (all != -1) {
      refresh->SetRefreshTime(all);
    }
  });
  mModel->SetName(attributes.GetValue("id"));
  if (mSecondModel == nullptr) {
    // The flags only decide whether the parameter is created at all; AddParam below gets fixed
    // values and not these flags.
    const int flags = mExposure->GetParamRequestFlags("alive");
    if (flags != 0) {
      // Going through the const interface matches the wrapper type, which has a getter but no
      // setter, so users can watch the state but not change it.
      Core::IConstEnable* model = mModel;
      auto* alive = new CAliveCompanion(model, &Core::IConstEnable::IsEnabled, model->GetEnableChangedEvent());
      alive->GetInfoImpl().CopyFrom(MakeInfo("alive", kParamTypeBoolean, 1, nullptr, "asleep;alive", 0));
      mModel->AddParam("alive", static_cast<SkinObject::ConstParamWrapper*>(alive), 7, 1);
    }
  }
  return true;
}

// Runs after linking. A refused id produces a warning and nothing more: the result of
// EndModelElement is not affected.
void CSkinModelFactory::RunMakePersistentAndExpose() {
  // The lists are read from copies: nothing below may append, but the texts must stay put while split.
  const std::string persistent = FactoryText::NonNull(mPersistentIds.GetText());
  const std::string exposed = FactoryText::NonNull(mExposedIds.GetText());
  // An empty list names nothing (a file without such ids is not warned about).
  if (!persistent.empty())
    FactoryText::ForEachPiece(persistent.c_str(), [this](const std::string& id) {
      // The second model is asked only after the first has accepted the id, and a refusal by
      // either one leads to the same warning. Exposing, further down, concerns the first model
      // alone.
      bool done = mModel->MakePersistent(id.c_str(), true);
      if (done && mSecondModel != nullptr) done = mSecondModel->MakePersistent(id.c_str(), true);
      if (!done) {
        LogFor(Core::kMessageWarning, id.c_str(),
               ": cannot make object persistent (already persistent or unknown object).");
      }
    });
  if (!exposed.empty())
    FactoryText::ForEachPiece(exposed.c_str(), [this](const std::string& id) {
      if (!mModel->Expose(id.c_str())) {
        LogFor(Core::kMessageWarning, id.c_str(), ": cannot expose object (already exposed or unknown object).");
      }
    });
}

// Finishes the parse in a fixed order: adopt the enumeration strings, copy the objects to a second
// model if there is one, then pre-link, set collection counts, link, and apply the persistent and
// exposed lists. A failure is carried in result but stops none of the later phases.
bool CSkinModelFactory::EndModelElement() {
  AdoptEnumValueStrings();
  bool result = true;
  if (mSecondModel != nullptr) {
    ISkinDynamicObjectsDictionary& target = mSecondModel->GetObjects();
    // Collected first: adding to the second model must not disturb the walk of the first. The first model's own
    // ids serve (adding elsewhere leaves them in place), so a long id is not copied once more on its way.
    std::vector<std::pair<const char*, Runtime::IDynamicObject*>> objects;
    Walk(mModel->GetObjects(), [&](const char* id, Runtime::IDynamicObject* object) {
      objects.emplace_back(id != nullptr ? id : "", object);
    });
    for (auto& [id, object] : objects) {
      // Add is called before result is tested, so one refused object does not keep the rest from
      // being offered.
      result = target.Add(id, object, 0) && result;
      OnObjectAdded(id);
    }
  }

  Log(Core::kMessageInfo, "Pre-Linking objects (managing dynamic collections)...");
  // Each list is taken before it runs: a command may queue further work for a later parse, never for this one.
  auto preLink = std::move(mPreLinkCommands);
  // Makes the member certainly empty whatever the move left in it, so commands queued while the
  // taken ones run are kept apart from them.
  mPreLinkCommands.clear();
  // Execute stands left of && so that every command runs even after one has failed.
  for (auto& command : preLink) result = command->Execute() && result;
  preLink.clear();

  Log(Core::kMessageInfo, "Setting up collections count...");
  auto counts = std::move(mCollectionCountCommands);
  mCollectionCountCommands.clear();
  // These commands do not contribute to the result, unlike the pre-link and link commands around
  // them.
  for (auto& command : counts) command->Execute();
  counts.clear();

  Log(Core::kMessageInfo, "Linking objects...");
  auto links = std::move(mLinkCommands);
  mLinkCommands.clear();
  // Connects the ends queued by the link elements. It has to follow the two phases above, which
  // settle the dynamic collections that a link may refer to.
  for (auto& command : links) result = command->Execute() && result;
  links.clear();

  Log(Core::kMessageInfo, "Storing objects information...");
  RunMakePersistentAndExpose();

  // The listener is told once the objects are linked and exposed, but before the clean-up and
  // before the model is enabled here. With a second model it is not called.
  if (mSecondModel == nullptr && mListener != nullptr) mListener->OnModelReady(*mModel);

  Log(Core::kMessageInfo, "Cleaning...");
  Clean();
  // Enabling comes last, so the model does not start on half-connected objects, and it happens
  // even when result is false. The flag and the model are read after Clean, which must therefore
  // leave both intact.
  if (mEnableAtEnd) mModel->SetEnabled(true);
  return result;
}

// Sets the state first and publishes a switch for it second. Only the exact value "false" disables
// the object. Having no id, or a name the exposure does not ask for, counts as success; false
// means that the model refused the parameter.
bool CSkinModelFactory::SetupEnableParam(Core::IEnable& object, const Attributes& attributes, const char* prefix) {
  const std::string name = Join(prefix, "enabled");
  object.SetEnabled(!IsEqual(attributes, name.c_str(), "false"));
  const std::string published = CompanionName(attributes, name);
  if (published.empty()) return true;
  const int flags = mExposure->GetParamRequestFlags(published.c_str());
  if (flags == 0) return true;
  auto* companion = new CEnableCompanion(object);
  // The default is read back from the object after the attribute was applied, so it matches the
  // starting state, 1 when enabled.
  companion->GetInfoImpl().CopyFrom(
      MakeInfo(published, kParamTypeBoolean, 1, nullptr, "disabled;enabled", object.IsEnabled() ? 1 : 0));
  return mModel->AddParam(published.c_str(), static_cast<SkinObject::ParamWrapper*>(companion), flags, 1);
}

// Same course as SetupEnableParam with the opposite default: the object is reversed only when the
// attribute is exactly "true".
bool CSkinModelFactory::SetupReverseParam(DataModel::IReverse& object, const Attributes& attributes,
                                          const char* prefix) {
  const std::string name = Join(prefix, "reverse");
  object.SetReverse(IsEqual(attributes, name.c_str(), "true"));
  const std::string published = CompanionName(attributes, name);
  if (published.empty()) return true;
  const int flags = mExposure->GetParamRequestFlags(published.c_str());
  if (flags == 0) return true;
  // IReverse has both the getter and the setter, so the object is wrapped directly and needs no
  // access class in between.
  auto* companion = new CReverseCompanion(&object, &DataModel::IReverse::IsReverse, &DataModel::IReverse::SetReverse,
                                          nullptr, nullptr, &object.GetReverseChangedEvent());
  companion->GetInfoImpl().CopyFrom(
      MakeInfo(published, kParamTypeBoolean, 1, nullptr, "normal;reverse", object.IsReverse() ? 1 : 0));
  return mModel->AddParam(published.c_str(), static_cast<SkinObject::ParamWrapper*>(companion), flags, 1);
}

bool CSkinModelFactory::SetupRefreshTime(Core::IRefreshTime& object, const Attributes& attributes, const char* name) {
  const std::string attribute = name != nullptr ? name : "refresh_time_ms";
  // Read before the attribute is applied, because it serves twice: as the fallback for a missing
  // attribute and as the default in the description. If the object had 100 and the attribute says
  // 20, it runs at 20 while the default stays 100.
  const int old = object.GetRefreshTime();
  object.SetRefreshTime(GetInt(attributes, attribute.c_str(), old));
  const std::string published = CompanionName(attributes, attribute);
  if (published.empty()) return true;
  const int flags = mExposure->GetParamRequestFlags(published.c_str());
  if (flags == 0) return true;
  auto* companion = new CRefreshTimeCompanion(object);
  // The range of 0 to 1000000 ms only describes the parameter. The companion's own setter limits a
  // written value to the int range and not to this one.
  companion->GetInfoImpl().CopyFrom(MakeInfo(published, kParamTypeInteger, 1000000, "ms", nullptr, old));
  return mModel->AddParam(published.c_str(), static_cast<SkinObject::ParamWrapper*>(companion), flags, 1);
}

// Registers a factory under a name and returns false if the name is taken, in which case the
// earlier entry stays. A null factory is accepted and just gets no message log.
bool CSkinModelFactory::AddCustomActionFactory(const char* name, ICustomActionFactory* factory, int ownership) {
  if (factory != nullptr) factory->SetMessageLog(mLog);
  auto entry = std::make_unique<CCustomActionFactoryEntry>(name, factory, ownership, this);
  // A refused entry goes out of scope here and deletes a factory handed over to it.
  return mCustomActionFactories.emplace(FactoryText::NonNull(name), std::move(entry)).second;
}

// The name goes through NonNull as it does on registration, so both sides form the same key. The
// entry remains owned by the map, so callers must not delete it; null means the name is unknown.
CCustomActionFactoryEntry* CSkinModelFactory::FindCustomActionFactory(const char* name) {
  const auto found = mCustomActionFactories.find(FactoryText::NonNull(name));
  return found != mCustomActionFactories.end() ? found->second.get() : nullptr;
}

}  // namespace Orvel::AppEngine
