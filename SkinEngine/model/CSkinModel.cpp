/*
 * Registers the objects of a skin under string ids and controls their shared life: switching on
 * and off, change notification and teardown. Each typed Add overload fills a Registration with the
 * interfaces, descriptions and list its object needs. AddObject then names the object, publishes
 * companion entries such as id.info or id.min, takes ownership when asked and joins the object to
 * the disconnect or proxy list. MakePersistent and Expose work on ids already registered, so they
 * come after the Add calls. Teardown runs in the opposite direction: disable, unsubscribe,
 * disconnect, empty the dictionaries, then destroy the owned objects.
 */
#include "SkinEngine/model/CSkinModel.h"

#include "SkinEngine/model/CDynamicObject.h"

#include <cstring>
#include <limits>
#include <type_traits>

#include "datamodel/links/IDisconnectAndPause.h"
#include "datamodel/proxies/IProxyValueUpdate.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"

namespace Orvel::AppEngine {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

// Value companions of a parameter: the writable form edits the source's description, the read-only form reads it.
using CWritableCompanion =
    DataModel::TCaptureValueWrapper<CParamInfo, IConstParamInfo, CParamInfo, double, double, Core::IEventProvider>;
using CConstCompanion =
    DataModel::TConstCaptureValueWrapper<IConstParamInfo, IConstParamInfo, CParamInfo, double, Core::IEventProvider>;

// Finds the interface id from the interface type through its object kind, so MakeEntry cannot pair
// an interface with an id passed in by mistake.
template <class I>
const char* IdOf() {
  return GetSkinObjectKindInfo(TSkinObjectKind<I>::kKind).interfaceId;
}

// The registered form of a value object: its change source and read-only form, its writable form when it has
// one, and the refresh period of a timer proxy. The interfaces are borrowed.
template <class IConst, class I = IConst>
Runtime::CDynamicObject* MakeEntry(IConst* constForm, I* writable = nullptr, Core::IRefreshTime* refresh = nullptr) {
  // The count has to match the AddInterface calls below. A read-only object gives 2, a writable
  // one 3, and a writable timer proxy 2 + 1 + 1 = 4.
  auto* entry = new Runtime::CDynamicObject(2 + (writable != nullptr ? 1 : 0) + (refresh != nullptr ? 1 : 0));
  // The explicit template argument converts the pointer to exactly this interface before it is
  // stored. GetChangeSource casts the pointer found under this id back to the same type, so id and
  // type have to stay paired.
  entry->AddInterface<Core::IValueChangedEventProvider>(constForm, InterfaceId::kValueChangedEventProvider);
  entry->AddInterface<IConst>(constForm, IdOf<IConst>());
  if (writable != nullptr) entry->AddInterface<I>(writable, IdOf<I>());
  if (refresh != nullptr) entry->AddInterface<Core::IRefreshTime>(refresh, InterfaceId::kRefreshTime);
  return entry;
}

}  // namespace

// What an Add overload tells AddObject about its object. The defaults describe an object with no
// name entry, no descriptions, no value companions and no list, so an overload sets just what
// applies.
struct CSkinModel::Registration {
  // Built only when the object is to be named.
  Runtime::CDynamicObject* entry = nullptr;
  // The descriptions published under the info suffixes, in order (a parameter's, or the axes of a curve or
  // surface).
  const IConstParamInfo* infos[3] = {nullptr, nullptr, nullptr};
  // Parallel to infos: the suffix at an index belongs to the description at that index. Both are
  // filled from the front, because publishing stops at the first null description.
  const char* infoSuffixes[3] = {nullptr, nullptr, nullptr};
  // Parameters: the source of the value companions, and its description when the companions may write it.
  const SkinObject::ConstParam* param = nullptr;
  // Set by the CCaptureParam overload alone. Left null, the default, min and max companions are
  // built in their read-only form.
  CParamInfo* writableInfo = nullptr;
  // Selects which of the two pointers below Join looks at; with kNone neither is used.
  EList list = EList::kNone;
  Core::IDisconnect* disconnect = nullptr;
  DataModel::IProxyValueUpdate* proxy = nullptr;
  // Timer proxies of parameters join the proxy list before their value companions are built.
  bool joinBeforeCompanions = false;
};

namespace {

// The type is a template parameter because CSkinModel::Registration is private: a free function
// cannot name it, but it can deduce it from the argument.
template <class Registration>
void SetParamInfo(Registration& r, const SkinObject::ConstParam* param) {
  r.infos[0] = &param->GetInfo();
  r.infoSuffixes[0] = ".info";
  // A non-null param is what makes AddObject go on to the value companions; curves, surfaces and
  // strings leave it null.
  r.param = param;
}

// Fills two of the three slots. The third stays null and ends the loop in PublishInfoCompanions
// after the y axis.
template <class Registration>
void SetCurveInfos(Registration& r, const SkinObject::CurveInfo& info) {
  r.infos[0] = &info.GetXInfo();
  r.infos[1] = &info.GetYInfo();
  r.infoSuffixes[0] = ".x_info";
  r.infoSuffixes[1] = ".y_info";
}

template <class Registration>
void SetSurfaceInfos(Registration& r, const SkinObject::SurfaceInfo& info) {
  r.infos[0] = &info.GetXInfo();
  r.infos[1] = &info.GetYInfo();
  r.infos[2] = &info.GetZInfo();
  r.infoSuffixes[0] = ".x_info";
  r.infoSuffixes[1] = ".y_info";
  r.infoSuffixes[2] = ".z_info";
}

}  // namespace

// Besides storing the borrowed services, prepares the placeholders that the Get...NotFound methods
// return. They are not registered under an id here, so they do not show up among the model's
// objects.
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : mTimerProvider(timerProvider), mThreadInvoker(threadInvoker), mObjects(log) {
  // One blank description, with the range 0 to 0 and "?" as name and unit, serves as the pattern
  // for the missing parameter and for each axis of the missing curve and surface.
  CParamInfo unknown(DataModel::Objects::kParamTypeReal, "", "", "", nullptr, 0, 0, 0, nullptr);
  unknown.SetMin(0);
  unknown.SetMax(0);
  unknown.SetUnit("?");
  unknown.SetName("?");
  mParamNotFound.GetInfo().CopyFrom(unknown);
  // Set after the copy, so that this text is what remains in the placeholder.
  mParamNotFound.GetInfo().SetDescription("Parameter not found");
  mParamNotFound.SetValue(0);
  mCurveNotFound.GetInfo().SetDescription("Curve not found");
  mCurveNotFound.GetInfo().SetXInfo(unknown);
  mCurveNotFound.GetInfo().SetYInfo(unknown);
  mCurveNotFound.GetInfo().SetName("?");
  mSurfaceNotFound.GetInfo().SetDescription("Surface not found");
  mSurfaceNotFound.GetInfo().SetXInfo(unknown);
  mSurfaceNotFound.GetInfo().SetYInfo(unknown);
  mSurfaceNotFound.GetInfo().SetZInfo(unknown);
  mSurfaceNotFound.GetInfo().SetName("?");
  mStringNotFound.GetInfo().SetDescription("String not found");
  mStringNotFound.GetInfo().SetName("?");
  mStringNotFound.SetValue("?");
  mActionNotFound.GetInfo().SetName("?");
  mActionNotFound.GetInfo().SetDescription("Action not found");
}

// The work is done in the destructor body, while the command and event members still exist. Change
// sources hold pointers to those commands, and a source the model does not own may outlive it.
// Clear calls Disconnect again, which then finds the model disabled and the three lists empty.
CSkinModel::~CSkinModel() {
  Disconnect();
  Clear();
}

// The common path of the Add overloads. Bit 1 names the object, 2 publishes its descriptions, and
// 4, 8 and 16 its default, min and max. With flags 31, a CCaptureParam called "gain" yields gain,
// gain.info, gain.default, gain.min and gain.max. With flags 0 the object gets no name and joins
// no list; it can still be handed over for ownership. False means a null object or an id that was
// not accepted.
template <class Object>
bool CSkinModel::AddObject(const char* id, Object* object, int flags, int ownership, const Registration& r) {
  if (object == nullptr) {
    delete r.entry;
    return false;
  }
  // refused concerns the object's own id, while result also turns false when a companion's id is
  // not accepted. Entries added before such a failure stay registered.
  bool result = true;
  bool refused = false;
  if (flags != 0 && id == nullptr) {
    // Nothing can be named after a missing id.
    delete r.entry;
    refused = true;
  } else if ((flags & 1) != 0) {
    // The id is claimed before anything else is published, so a refused id leaves no companions
    // behind and the object joins no list.
    refused = !mObjects.Add(id, r.entry, 1);
  } else {
    delete r.entry;
  }
  if (refused) result = false;
  const bool infos = !refused && (flags & 2) != 0 && r.infos[0] != nullptr;
  std::string name;
  if (infos || r.param != nullptr) {
    const std::size_t length = id != nullptr ? std::strlen(id) : 0;
    // Room for the id plus the longest suffix, ".default" with 8 characters, so appending a suffix
    // does not reallocate.
    name.reserve(length + 16);
    // A null id gets this far only with flags 0 or after a refusal. The name is then empty, and no
    // companion is built from it.
    name.assign(id != nullptr ? id : "", length);
  }
  // Skipped after a refusal, and a failure here also stops the value companions and the joining
  // below.
  if (infos) result = PublishInfoCompanions(name, r);
  // Also after a refused id: the caller handed the object over.
  if (ownership == 1) AddOwned(new CoreUtilities::TDestroyAdapter<Object>(object));
  // A timer proxy that joins here stays in the proxy list even if one of its value companions is
  // refused afterwards. The other forms join after the companions, and only if those succeeded.
  if (result && flags != 0 && r.joinBeforeCompanions) Join(r.list, r.disconnect, r.proxy);
  // Comes after the object itself went into the owned list. The companions are put in front of it
  // and so are destroyed before it, which they need because they hold pointers to its description
  // and change event.
  if (result && r.param != nullptr) result = PublishValueCompanions(name, flags, *r.param, r.writableInfo);
  if (result && flags != 0 && !r.joinBeforeCompanions) Join(r.list, r.disconnect, r.proxy);
  return result;
}

// Builds each id by appending a suffix to name and cutting it off again, so a curve "eq" gives
// eq.x_info and then eq.y_info. Stops at the first id that is refused; the ones before it stay.
bool CSkinModel::PublishInfoCompanions(std::string& name, const Registration& r) {
  const std::size_t length = name.size();
  bool result = true;
  for (int i = 0; i < 3 && result && r.infos[i] != nullptr; ++i) {
    auto* entry = new Runtime::CDynamicObject(1);
    // The cast only satisfies the pointer type of the entry; the description is still offered
    // through its read-only interface. It belongs to the source object, and the entry merely
    // points to it.
    entry->AddInterface<IConstParamInfo>(const_cast<IConstParamInfo*>(r.infos[i]), InterfaceId::kParamInfo);
    name.append(r.infoSuffixes[i]);
    result = mObjects.Add(name.c_str(), entry, 1);
    // Done before the loop tests result, so name holds the plain id again on failure too.
    name.resize(length);
  }
  return result;
}

// Registers one companion and makes the model its owner. The caller gives the companion away in
// either case: it goes to the owned list on success and is deleted on refusal.
template <class Companion>
bool CSkinModel::PublishValueCompanion(const char* name, Companion* companion) {
  Runtime::CDynamicObject* entry = nullptr;
  // Decided at compile time, because the read-only companion does not convert to Param and the
  // first branch would not compile for it.
  if constexpr (std::is_convertible_v<Companion*, SkinObject::Param*>) {
    entry = MakeEntry<SkinObject::ConstParam, SkinObject::Param>(companion, companion);
  } else {
    entry = MakeEntry<SkinObject::ConstParam>(companion);
  }
  if (!mObjects.Add(name, entry, 1)) {
    delete companion;
    return false;
  }
  AddOwned(new CoreUtilities::TDestroyAdapter<Companion>(companion));
  return true;
}

// Creates a separate parameter object for each bound asked for. Flags 20, which is 16 + 4, give
// the default and max companions but no min. Each companion has a description of its own, copied
// from the source and then adjusted, while its value goes through the getter into the source's
// description.
bool CSkinModel::PublishValueCompanions(std::string& id, int flags, const SkinObject::ConstParam& source,
                                        CParamInfo* writableInfo) {
  const std::size_t length = id.size();
  enum EWhich { kDefault, kMin, kMax };
  static constexpr struct {
    int flag;
    const char* suffix;
    const char* nameSuffix;
    EWhich which;
  } kCompanions[] = {{4, ".default", " Default", kDefault}, {8, ".min", " Min", kMin}, {16, ".max", " Max", kMax}};
  constexpr double kLargest = std::numeric_limits<double>::max();

  const IConstParamInfo& info = source.GetInfo();
  bool result = true;
  for (const auto& c : kCompanions) {
    if ((flags & c.flag) == 0) continue;
    // A source without a name counts as an empty one, since building a std::string from null is
    // undefined.
    const std::string sourceName = info.GetName() != nullptr ? info.GetName() : "";
    const std::string ownName = sourceName + c.nameSuffix;
    // The bound as it stands at registration. It goes into the companion's own description below;
    // it is not the companion's value.
    const double bound = c.which == kMin ? info.GetMin() : c.which == kMax ? info.GetMax() : info.GetDefault();
    if (writableInfo != nullptr) {
      using Getter = double (CParamInfo::*)() const;
      using Setter = void (CParamInfo::*)(double);
      // The getter and setter have to be chosen by the same test, otherwise a companion would read
      // one bound and write another.
      const Getter getter = c.which == kMin   ? &CParamInfo::GetMin
                            : c.which == kMax ? &CParamInfo::GetMax
                                              : &CParamInfo::GetDefault;
      const Setter setter = c.which == kMin   ? &CParamInfo::SetMin
                            : c.which == kMax ? &CParamInfo::SetMax
                                              : &CParamInfo::SetDefault;
      // The description's change event is passed along, so the companion is tied to changes of the
      // description and not to those of the parameter's value.
      auto* companion =
          new CWritableCompanion(writableInfo, getter, setter, nullptr, nullptr, &writableInfo->GetChangedEvent());
      CParamInfo& own = companion->GetInfoImpl();
      own.CopyFrom(info);
      own.SetName(ownName.c_str());
      // A bound that can be edited must not be limited by the source's range, so the companion
      // accepts the whole finite range of double. The lower end is -max because
      // numeric_limits<double>::min() is the smallest positive normal number.
      own.SetMin(-kLargest);
      own.SetMax(kLargest);
      // The default of the companion is the bound found at registration. For a parameter with the
      // range 0 to 10, the max companion has the default 10, whatever the bound is changed to
      // later.
      own.SetDefault(bound);
      id.append(c.suffix);
      // The publishing call stands left of && so that it runs even when an earlier companion was
      // refused. The remaining companions are still tried, and one refusal makes the total false.
      result = PublishValueCompanion(id.c_str(), companion) && result;
      id.resize(length);
    } else {
      using Getter = double (IConstParamInfo::*)() const;
      const Getter getter = c.which == kMin   ? &IConstParamInfo::GetMin
                            : c.which == kMax ? &IConstParamInfo::GetMax
                                              : &IConstParamInfo::GetDefault;
      auto* companion = new CConstCompanion(const_cast<IConstParamInfo*>(&info), getter, &info.GetChangedEvent());
      CParamInfo& own = companion->GetInfoImpl();
      own.CopyFrom(info);
      own.SetName(ownName.c_str());
      // A read-only min or max is described as a fixed value: for a minimum of 0, its range is 0
      // to 0 and its default 0. The default companion keeps the copied range, because its value
      // lies on the same scale as the parameter.
      if (c.which != kDefault) {
        own.SetMin(bound);
        own.SetMax(bound);
        own.SetDefault(bound);
      }
      id.append(c.suffix);
      result = PublishValueCompanion(id.c_str(), companion) && result;
      id.resize(length);
    }
  }
  return result;
}

// Adds to one list at most. kNone, or a null pointer for the chosen list, leaves both lists as
// they are.
void CSkinModel::Join(EList list, Core::IDisconnect* disconnect, DataModel::IProxyValueUpdate* proxy) {
  if (list == EList::kDisconnect && disconnect != nullptr) mDisconnectables.push_back(disconnect);
  if (list == EList::kProxy && proxy != nullptr) mProxies.push_back(proxy);
}

// ---- parameters

bool CSkinModel::AddParam(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int ownership) {
  Registration r;
  if (object != nullptr) {
    // Built only when bit 1 is set, as AddObject would otherwise just delete the entry.
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam, SkinObject::Param>(object, object);
    SetParamInfo(r, object);
    r.writableInfo = &object->GetInfo();
  }
  return AddObject(id, object, flags, ownership, r);
}

// The parameter itself is writable, but writableInfo stays null, so its default, min and max
// companions are read-only. The wrapper joins the list that Disconnect goes through.
bool CSkinModel::AddParam(const char* id, SkinObject::ParamWrapper* object, int flags, int ownership) {
  Registration r;
  if (object != nullptr) {
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam, SkinObject::Param>(object, object);
    SetParamInfo(r, object);
    r.list = EList::kDisconnect;
    r.disconnect = object;
  }
  return AddObject(id, object, flags, ownership, r);
}

bool CSkinModel::AddParam(const char* id, SkinObject::Proxy<SkinObject::ConstParam, SkinObject::Param>* object,
                          int flags, int ownership) {
  Registration r;
  if (object != nullptr) {
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam, SkinObject::Param>(object, object);
    SetParamInfo(r, object);
    r.list = EList::kProxy;
    r.proxy = object;
  }
  return AddObject(id, object, flags, ownership, r);
}

bool CSkinModel::AddParam(const char* id, SkinObject::TimerProxy<SkinObject::ConstParam, SkinObject::Param>* object,
                          int flags, int ownership) {
  Registration r;
  if (object != nullptr) {
    // The object is passed three times because it supplies the read-only form, the writable form
    // and the refresh time, each through a different base class.
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam, SkinObject::Param>(object, object, object);
    SetParamInfo(r, object);
    r.list = EList::kProxy;
    r.proxy = object;
    r.joinBeforeCompanions = true;
  }
  return AddObject(id, object, flags, ownership, r);
}

bool CSkinModel::AddParam(const char* id, SkinObject::ConstParam* object, int flags, int ownership) {
  Registration r;
  if (object != nullptr) {
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam>(object);
    SetParamInfo(r, object);
  }
  return AddObject(id, object, flags, ownership, r);
}

bool CSkinModel::AddParam(const char* id, SkinObject::ConstParamWrapper* object, int flags, int ownership) {
  Registration r;
  if (object != nullptr) {
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam>(object);
    SetParamInfo(r, object);
    r.list = EList::kDisconnect;
    r.disconnect = object;
  }
  return AddObject(id, object, flags, ownership, r);
}

bool CSkinModel::AddParam(const char* id, SkinObject::ConstProxy<SkinObject::ConstParam>* object, int flags,
                          int ownership) {
  Registration r;
  if (object != nullptr) {
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam>(object);
    SetParamInfo(r, object);
    r.list = EList::kProxy;
    r.proxy = object;
  }
  return AddObject(id, object, flags, ownership, r);
}

bool CSkinModel::AddParam(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstParam>* object, int flags,
                          int ownership) {
  Registration r;
  if (object != nullptr) {
    // The null stands for the missing writable form. The entry then has three interfaces: change
    // source, read-only form and refresh time.
    if ((flags & 1) != 0) r.entry = MakeEntry<SkinObject::ConstParam, SkinObject::ConstParam>(object, nullptr, object);
    SetParamInfo(r, object);
    r.list = EList::kProxy;
    r.proxy = object;
    r.joinBeforeCompanions = true;
  }
  return AddObject(id, object, flags, ownership, r);
}

// ---- curves, strings, surfaces, custom properties: the form follows from the static type handed over

template <class IConst, class I, class Object>
bool CSkinModel::AddForm(const char* id, Object* object, int flags, int ownership) {
  constexpr bool kWritable = std::is_convertible_v<Object*, I*>;
  constexpr bool kTimer = std::is_convertible_v<Object*, Core::IRefreshTime*>;
  Registration r;
  if (object != nullptr) {
    if ((flags & 1) != 0) {
      I* writable = nullptr;
      Core::IRefreshTime* refresh = nullptr;
      // if constexpr is needed here, since the assignment would not compile for a type without
      // this base.
      if constexpr (kWritable) writable = object;
      if constexpr (kTimer) refresh = object;
      r.entry = MakeEntry<IConst, I>(object, writable, refresh);
    }
    // Strings and custom properties match neither test, so bit 2 publishes nothing for them. No
    // kind handled here sets param, so bits 4, 8 and 16 add no companions either.
    if constexpr (std::is_same_v<IConst, SkinObject::ConstCurve>) SetCurveInfos(r, object->GetInfo());
    if constexpr (std::is_same_v<IConst, SkinObject::ConstSurface>) SetSurfaceInfos(r, object->GetInfo());
    // Tested before IDisconnect, so a type that offers both interfaces joins the proxy list only.
    if constexpr (std::is_convertible_v<Object*, DataModel::IProxyValueUpdate*>) {
      r.list = EList::kProxy;
      r.proxy = object;
    } else if constexpr (std::is_convertible_v<Object*, Core::IDisconnect*>) {
      r.list = EList::kDisconnect;
      r.disconnect = object;
    }
  }
  return AddObject(id, object, flags, ownership, r);
}

namespace S = SkinObject;

// The curve overloads all name the same read-only and writable pair. AddForm works out from the
// object's type whether the writable form applies, so the read-only overloads pass S::Curve as
// well.
bool CSkinModel::AddCurve(const char* id, S::Curve* object, int flags, int ownership) {
  return AddForm<S::ConstCurve, S::Curve>(id, object, flags, ownership);
}

bool CSkinModel::AddCurve(const char* id, S::Proxy<S::ConstCurve, S::Curve>* object, int flags, int ownership) {
  return AddForm<S::ConstCurve, S::Curve>(id, object, flags, ownership);
}

bool CSkinModel::AddCurve(const char* id, S::TimerProxy<S::ConstCurve, S::Curve>* object, int flags, int ownership) {
  return AddForm<S::ConstCurve, S::Curve>(id, object, flags, ownership);
}

bool CSkinModel::AddCurve(const char* id, S::ConstCurve* object, int flags, int ownership) {
  return AddForm<S::ConstCurve, S::Curve>(id, object, flags, ownership);
}

bool CSkinModel::AddCurve(const char* id, S::ConstCurveWrapper* object, int flags, int ownership) {
  return AddForm<S::ConstCurve, S::Curve>(id, object, flags, ownership);
}

bool CSkinModel::AddCurve(const char* id, S::ConstProxy<S::ConstCurve>* object, int flags, int ownership) {
  return AddForm<S::ConstCurve, S::Curve>(id, object, flags, ownership);
}

bool CSkinModel::AddCurve(const char* id, S::ConstTimerProxy<S::ConstCurve>* object, int flags, int ownership) {
  return AddForm<S::ConstCurve, S::Curve>(id, object, flags, ownership);
}

// For strings the flags matter in two ways: bit 1 names the object, and any non-zero value lets it
// join its list and requires an id. Flags 2 on a wrapper, for example, join it without naming it.
bool CSkinModel::AddString(const char* id, S::String* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

bool CSkinModel::AddString(const char* id, S::StringWrapper* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

bool CSkinModel::AddString(const char* id, S::Proxy<S::ConstString, S::String>* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

bool CSkinModel::AddString(const char* id, S::TimerProxy<S::ConstString, S::String>* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

bool CSkinModel::AddString(const char* id, S::ConstString* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

bool CSkinModel::AddString(const char* id, S::ConstStringWrapper* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

bool CSkinModel::AddString(const char* id, S::ConstProxy<S::ConstString>* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

bool CSkinModel::AddString(const char* id, S::ConstTimerProxy<S::ConstString>* object, int flags, int ownership) {
  return AddForm<S::ConstString, S::String>(id, object, flags, ownership);
}

// Surfaces publish up to three descriptions, for x, y and z, when bit 2 is set. The overloads that
// take a writable surface are the two proxy kinds.
bool CSkinModel::AddSurface(const char* id, S::Proxy<S::ConstSurface, S::Surface>* object, int flags, int ownership) {
  return AddForm<S::ConstSurface, S::Surface>(id, object, flags, ownership);
}

bool CSkinModel::AddSurface(const char* id, S::TimerProxy<S::ConstSurface, S::Surface>* object, int flags,
                            int ownership) {
  return AddForm<S::ConstSurface, S::Surface>(id, object, flags, ownership);
}

bool CSkinModel::AddSurface(const char* id, S::ConstSurface* object, int flags, int ownership) {
  return AddForm<S::ConstSurface, S::Surface>(id, object, flags, ownership);
}

bool CSkinModel::AddSurface(const char* id, S::ConstSurfaceWrapper* object, int flags, int ownership) {
  return AddForm<S::ConstSurface, S::Surface>(id, object, flags, ownership);
}

bool CSkinModel::AddSurface(const char* id, S::ConstProxy<S::ConstSurface>* object, int flags, int ownership) {
  return AddForm<S::ConstSurface, S::Surface>(id, object, flags, ownership);
}

bool CSkinModel::AddSurface(const char* id, S::ConstTimerProxy<S::ConstSurface>* object, int flags, int ownership) {
  return AddForm<S::ConstSurface, S::Surface>(id, object, flags, ownership);
}

// Custom properties follow the same flag rules as strings: no descriptions and no value
// companions.
bool CSkinModel::AddCustomProperty(const char* id, S::CustomProperty* object, int flags, int ownership) {
  return AddForm<S::ConstCustomProperty, S::CustomProperty>(id, object, flags, ownership);
}

bool CSkinModel::AddCustomProperty(const char* id, S::Proxy<S::ConstCustomProperty, S::CustomProperty>* object,
                                   int flags, int ownership) {
  return AddForm<S::ConstCustomProperty, S::CustomProperty>(id, object, flags, ownership);
}

bool CSkinModel::AddCustomProperty(const char* id, S::TimerProxy<S::ConstCustomProperty, S::CustomProperty>* object,
                                   int flags, int ownership) {
  return AddForm<S::ConstCustomProperty, S::CustomProperty>(id, object, flags, ownership);
}

bool CSkinModel::AddCustomProperty(const char* id, S::ConstCustomProperty* object, int flags, int ownership) {
  return AddForm<S::ConstCustomProperty, S::CustomProperty>(id, object, flags, ownership);
}

bool CSkinModel::AddCustomProperty(const char* id, S::ConstProxy<S::ConstCustomProperty>* object, int flags,
                                   int ownership) {
  return AddForm<S::ConstCustomProperty, S::CustomProperty>(id, object, flags, ownership);
}

bool CSkinModel::AddCustomProperty(const char* id, S::ConstTimerProxy<S::ConstCustomProperty>* object, int flags,
                                   int ownership) {
  return AddForm<S::ConstCustomProperty, S::CustomProperty>(id, object, flags, ownership);
}

// ---- actions

bool CSkinModel::AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) {
  Registration r;
  if (action != nullptr) {
    r.entry = new Runtime::CDynamicObject(1);
    r.entry->AddInterface<DataModel::Objects::IConstAction>(action, InterfaceId::kAction);
  }
  // Of the bits in 7 only the first has an effect, because an action sets neither descriptions nor
  // a param. The id is therefore required, and the action joins no list.
  return AddObject(id, action, 7, ownership, r);
}

bool CSkinModel::AddAction(const char* id, DataModel::Objects::IConstActionWrapper* action, int flags, int ownership) {
  Registration r;
  if (action != nullptr) {
    if ((flags & 1) != 0) {
      r.entry = new Runtime::CDynamicObject(1);
      // Stored as the plain IConstAction, so a lookup by id sees no difference between a wrapper
      // and a direct action.
      r.entry->AddInterface<DataModel::Objects::IConstAction>(action, InterfaceId::kAction);
    }
    r.list = EList::kDisconnect;
    r.disconnect = action;
  }
  return AddObject(id, action, flags, ownership, r);
}

// ---- collections

bool CSkinModel::AddCollection(const char* id, DataModel::IConstCollection* collection, int ownership) {
  Registration r;
  if (collection != nullptr) {
    r.entry = new Runtime::CDynamicObject(1);
    r.entry->AddInterface<DataModel::IConstCollection>(collection, InterfaceId::kConstCollection);
    r.list = EList::kDisconnect;
    r.disconnect = collection;
  }
  // The fixed flag 1 makes the id mandatory. The collection joins the disconnect list only if that
  // id is accepted.
  return AddObject(id, collection, 1, ownership, r);
}

bool CSkinModel::AddCollection(const char* id, DataModel::ICollection* collection, int ownership) {
  Registration r;
  if (collection != nullptr) {
    r.entry = new Runtime::CDynamicObject(2);
    r.entry->AddInterface<DataModel::IConstCollection>(collection, InterfaceId::kConstCollection);
    // This second interface is what GetChangeSource looks for. A collection registered through the
    // read-only overload has no change source, so making it persistent subscribes to nothing.
    r.entry->AddInterface<DataModel::ICollection>(collection, InterfaceId::kCollection);
    r.list = EList::kDisconnect;
    r.disconnect = collection;
  }
  return AddObject(id, collection, 1, ownership, r);
}

// ---- lists

void CSkinModel::AddPausable(DataModel::IDisconnectAndPause* object, int ownership) {
  if (object == nullptr) return;
  // SetEnabled acts only when the state changes, so an object added while the model is off has to
  // be paused here. The model starts disabled, which means objects added during setup begin
  // paused.
  if (!mEnabled) object->Pause(true);
  mPausables.push_back(object);
  if (ownership == 1) AddOwned(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(object));
}

void CSkinModel::AddDisconnectable(Core::IDisconnect* object, int ownership) {
  if (object == nullptr) return;
  mDisconnectables.push_back(object);
  if (ownership == 1) AddOwned(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(object));
}

void CSkinModel::AddOwned(Core::IDestroy* destroyable) {
  // Adding at the front gives the newest-first order Clear relies on. The model deletes the
  // pointer later, so it may be handed over only once.
  if (destroyable != nullptr) mOwned.push_front(destroyable);
}

// Reaches the proxies in the list at the time of the call. The setting is not stored, so a proxy
// that joins later is not affected by it.
void CSkinModel::SetProxyUpdatesEnabled(bool enabled) {
  for (DataModel::IProxyValueUpdate* proxy : mProxies) proxy->SetUpdateEnabled(enabled);
}

// ---- names

Core::IEventProvider* CSkinModel::GetChangeSource(Runtime::IDynamicObject& object) {
  auto* provider =
      static_cast<Core::IValueChangedEventProvider*>(object.GetInterface(InterfaceId::kValueChangedEventProvider));
  if (provider != nullptr) return &provider->GetValueChangedEvent();
  // A count-settable collection is part of the state through its count.
  auto* collection = static_cast<DataModel::ICollection*>(object.GetInterface(InterfaceId::kCollection));
  return collection != nullptr ? &collection->GetItemsChangedEvent() : nullptr;
}

bool CSkinModel::MakePersistent(const char* id, bool reportChanges) {
  Runtime::IDynamicObject* object = mObjects.Find(id);
  // A second call for the same id fails in Add and returns before the subscriptions, so the
  // commands are not added twice to one source.
  if (object == nullptr || !mPersistent.Add(id, object, 0)) return false;
  if (Core::IEventProvider* source = GetChangeSource(*object)) {
    source->AddListener(&mPersistentChangeCommand);
    // An addition to the first command, not a replacement: a change to such an object fires both
    // the persistent and the reported event.
    if (reportChanges) source->AddListener(&mReportedChangeCommand);
  }
  return true;
}

// Independent of MakePersistent: an object may be in either dictionary, both or neither. Exposing
// adds no listener.
bool CSkinModel::Expose(const char* id) {
  Runtime::IDynamicObject* object = mObjects.Find(id);
  return object != nullptr && mExposed.Add(id, object, 0);
}

// Removes the entries under this exact id. Companions such as id.info keep their own entries, and
// the object stays in its list and, if owned, alive until teardown.
void CSkinModel::RemoveObject(const char* id) {
  if (id == nullptr) return;
  // Computed once and used for the search and the three removals.
  const std::uint64_t hash = CDynamicObjectsDictionary::HashOf(id);
  if (Runtime::IDynamicObject* object = mObjects.Find(id, hash)) {
    // Has to come before the removals, because the entry in mObjects is the way to the change
    // source. It is done whether or not the object was made persistent.
    if (Core::IEventProvider* source = GetChangeSource(*object)) {
      source->RemoveAllListener(&mPersistentChangeCommand);
      source->RemoveAllListener(&mReportedChangeCommand);
    }
  }
  mExposed.Remove(id, hash);
  mPersistent.Remove(id, hash);
  // Last, since the other two dictionaries refer to the same entry.
  mObjects.Remove(id, hash);
}

// ---- switch and teardown

void CSkinModel::SetEnabled(bool enabled) {
  // Only a real change goes further, so repeated calls neither notify nor pause twice.
  if (enabled == mEnabled) return;
  if (enabled) {
    // The values are refreshed before the pausables resume and the event fires, so listeners find
    // current values and IsEnabled() already true. The loops run over vectors, so nothing called
    // from them may add to or clear the list being walked.
    for (DataModel::IProxyValueUpdate* proxy : mProxies) proxy->UpdateValue();
    for (DataModel::IDisconnectAndPause* pausable : mPausables) pausable->Pause(false);
    mEnabled = true;
    mEnableChangedEvent.Notify();
  } else {
    // The flag changes first, so listeners see the model as disabled, while the pausables are
    // still running until the loop below.
    mEnabled = false;
    mEnableChangedEvent.Notify();
    for (DataModel::IDisconnectAndPause* pausable : mPausables) pausable->Pause(true);
  }
}

void CSkinModel::Disconnect() {
  // Done while the lists are still full, so the pausables are paused and listeners informed before
  // any connection is cut.
  SetEnabled(false);
  // Only the subscriptions end here; the persistent entries stay in the dictionary and can still
  // be looked up. The unique_ptr frees the iterator the dictionary handed out.
  std::unique_ptr<Containers::IConstValueIterator<Runtime::IDynamicObject*>> walk(mPersistent.GetIterator());
  for (walk->First(); !walk->IsDone(); walk->Next()) {
    if (Core::IEventProvider* source = GetChangeSource(*walk->Current())) {
      source->RemoveAllListener(&mPersistentChangeCommand);
      source->RemoveAllListener(&mReportedChangeCommand);
    }
  }
  for (Core::IDisconnect* object : mDisconnectables) object->Disconnect();
  for (DataModel::IDisconnectAndPause* object : mPausables) object->Disconnect();
  // Emptying the lists makes a second call harmless, and a later SetEnabled(true) no longer
  // reaches the disconnected objects.
  mPausables.clear();
  mDisconnectables.clear();
  mProxies.clear();
}

void CSkinModel::Clear() {
  Disconnect();
  // The dictionaries go before the owned objects, because their entries hold plain pointers into
  // those objects. mObjects is the last of the three, as the other two were filled with entries
  // found in it.
  mExposed.Clear();
  mPersistent.Clear();
  mObjects.Clear();
  // Newest first; an object destroyed here may still reach an older one.
  while (!mOwned.empty()) {
    Core::IDestroy* destroyable = mOwned.front();
    // Taken off the list before the delete, so the list holds no dead pointer while the destructor
    // runs. The loop checks the list anew each time, so an object added during destruction is
    // destroyed as well.
    mOwned.pop_front();
    delete destroyable;
  }
}

}  // namespace Orvel::AppEngine
