/*
 * Publishes one model's exposed objects in another model, either by sharing the objects themselves
 * or by putting a thread proxy in front of each. Both entry points use ForEachExposed, which pairs
 * every non-null object with its prefixed name and hands it to a visitor. When sharing, the
 * visitor adds the object directly to the target's dictionary; when mirroring, a fresh CMirror
 * finds the object's kind, asks the registry which flags are wanted and gives the target a new
 * proxy. A refused add makes the overall result false but does not stop the walk.
 */
#include "SkinEngine/model/ModelMirroring.h"

#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ISkinModel.h"
#include "datamodel/proxies/TCaptureValueMTProxy.h"
#include "datamodel/proxies/TObjectMTProxy.h"

namespace Orvel::AppEngine {

namespace {

namespace S = SkinObject;

// 1 + 2 + 4 in ISkinModel's add flags: the name itself, the description companions and a
// parameter's ".default"; ".min" and ".max" (8 and 16) are not among them.
constexpr int kAllFlags = 7;

// A source named "Audio" and the id "volume" give "Audio.volume"; with an empty source name the
// result is "volume", without a leading dot. A null id counts as empty text.
std::string MirroredName(const ISkinModel& source, const char* id) {
  std::string name = source.GetName();
  if (!name.empty()) name += '.';
  name += id != nullptr ? id : "";
  return name;
}

// Walks the source's exposed objects with their ids.
template <class Visit>
bool ForEachExposed(ISkinModel& source, Visit visit) {
  ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
  // The dictionary hands out new iterators that the caller must delete, hence the unique_ptr.
  std::unique_ptr<Containers::IConstValueIterator<Runtime::IDynamicObject*>> objects(exposed.GetIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.GetIdIterator());
  bool result = true;
  if (objects == nullptr || ids == nullptr) return result;
  // Both walks run in table order, so stepping them together keeps each object beside its own id.
  for (objects->First(), ids->First(); !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next()) {
    // Skipping with continue still advances both iterators, so the pairs stay aligned.
    if (objects->Current() == nullptr) continue;
    // The visit stands before the && so that it still runs after an earlier failure. The name is a
    // temporary that lives only until the visitor returns.
    result = visit(*objects->Current(), MirroredName(source, ids->Current())) && result;
  }
  return result;
}

// Selects which question the registry is asked; a writable kind and its read-only partner share
// one.
enum class ETest { kParam, kCurve, kSurface, kName };

// Zero means the name is not requested; without a registry everything is.
int RequestFlags(ISkinModelExposure* exposure, ETest test, const std::string& name) {
  if (exposure == nullptr) return kAllFlags;
  switch (test) {
    case ETest::kParam:
      return exposure->GetParamRequestFlags(name.c_str());
    case ETest::kCurve:
      return exposure->GetCurveRequestFlags(name.c_str());
    case ETest::kSurface:
      return exposure->GetSurfaceRequestFlags(name.c_str());
    case ETest::kName:
      // A text has no companions of its own: only its name counts.
      return exposure->IsRequested(name.c_str()) ? kAllFlags : 0;
  }
  return 0;
}

// Handles a single object: mDone is never reset, so a reused instance would skip every later
// object.
class CMirror {
 public:
  CMirror(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure)
      : mTarget(target),
        mExposure(exposure),
        mTargetInvoker(target.GetThreadInvoker()),
        mSourceInvoker(source.GetThreadInvoker()) {}

  // The first kind the object offers decides; false only for a refused add.
  bool Mirror(Runtime::IDynamicObject& object, const std::string& name) {
    using namespace DataModel;
    using ESurface = S::Proxy<S::ConstSurface, S::Surface>;
    using ECurve = S::Proxy<S::ConstCurve, S::Curve>;
    using EProperty = S::Proxy<S::ConstCustomProperty, S::CustomProperty>;
    using EParam = S::Proxy<S::ConstParam, S::Param>;
    using EString = S::Proxy<S::ConstString, S::String>;
    const char* id = name.c_str();
    // The pointer's static type picks the AddSurface overload, and the final 1 passes ownership to
    // the target. The other four lambdas work the same way.
    auto surface = [&](auto* p, int f) { return mTarget.AddSurface(id, p, f, 1); };
    auto curve = [&](auto* p, int f) { return mTarget.AddCurve(id, p, f, 1); };
    auto property = [&](auto* p, int f) { return mTarget.AddCustomProperty(id, p, f, 1); };
    auto param = [&](auto* p, int f) { return mTarget.AddParam(id, p, f, 1); };
    auto string = [&](auto* p, int f) { return mTarget.AddString(id, p, f, 1); };
    // Custom properties have the curve's companions; a text only its name.
    return Kind<CSurfaceMTProxy, S::Surface, ESurface>(object, InterfaceId::kSurface, ETest::kSurface, name, surface) &&
           Kind<CConstSurfaceMTProxy, const S::ConstSurface, S::ConstProxy<S::ConstSurface>>(
               object, InterfaceId::kConstSurface, ETest::kSurface, name, surface) &&
           Kind<CCurveMTProxy, S::Curve, ECurve>(object, InterfaceId::kCurve, ETest::kCurve, name, curve) &&
           Kind<CConstCurveMTProxy, const S::ConstCurve, S::ConstProxy<S::ConstCurve>>(object, InterfaceId::kConstCurve,
                                                                                       ETest::kCurve, name, curve) &&
           Kind<CCustomPropertyMTProxy, S::CustomProperty, EProperty>(object, InterfaceId::kCustomProperty,
                                                                      ETest::kCurve, name, property) &&
           Kind<CConstCustomPropertyMTProxy, const S::ConstCustomProperty, S::ConstProxy<S::ConstCustomProperty>>(
               object, InterfaceId::kConstCustomProperty, ETest::kCurve, name, property) &&
           Kind<CParamMTProxy, S::Param, EParam>(object, InterfaceId::kParam, ETest::kParam, name, param) &&
           Kind<CConstParamMTProxy, const S::ConstParam, S::ConstProxy<S::ConstParam>>(object, InterfaceId::kConstParam,
                                                                                       ETest::kParam, name, param) &&
           Kind<CStringMTProxy, S::String, EString>(object, InterfaceId::kString, ETest::kName, name, string) &&
           Kind<CConstStringMTProxy, const S::ConstString, S::ConstProxy<S::ConstString>>(
               object, InterfaceId::kConstString, ETest::kName, name, string);
  }

 private:
  // Answers true to go on with the next kind; once a kind matched, mDone stops the others.
  template <class Proxy, class Interface, class Added, class Add>
  bool Kind(Runtime::IDynamicObject& object, const char* interfaceId, ETest test, const std::string& name, Add add) {
    // The chain in Mirror asks for each writable kind before its read-only partner, so an object
    // offering both gets the writable proxy. Once a kind has matched, the remaining calls fall
    // through here as true and leave the result alone.
    if (mDone) return true;
    void* found = object.GetInterface(interfaceId);
    if (found == nullptr) return true;
    // Set before the flags are looked at, so an object that nobody requested is not tried again as
    // a later kind.
    mDone = true;
    const int flags = RequestFlags(mExposure, test, name);
    // Not being requested is no failure, and no proxy is made for it.
    if (flags == 0) return true;
    // The cast from void* is right only because Mirror pairs each interface id with its matching
    // Interface type. The target's invoker goes first, the source's second.
    auto* proxy = new Proxy(*static_cast<Interface*>(found), mTargetInvoker, mSourceInvoker);
    // Owned by the target even when the name is refused.
    return add(static_cast<Added*>(proxy), flags);
  }

  ISkinModel& mTarget;
  ISkinModelExposure* mExposure;
  System::IThreadInvoker* mTargetInvoker;
  System::IThreadInvoker* mSourceInvoker;
  bool mDone = false;
};

}  // namespace

// Bypasses the typed Add methods, so no companions are published along with an object.
bool ExposeModelObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure) {
  ISkinDynamicObjectsDictionary& objects = target.GetObjects();
  return ForEachExposed(source, [&](Runtime::IDynamicObject& object, const std::string& name) {
    // The curve test accepts the name and its axis companions, whatever the object's kind.
    if (exposure != nullptr && exposure->GetCurveRequestFlags(name.c_str()) == 0) return true;
    // With ownership 0 neither a refused id nor a later removal deletes the object, which stays
    // the source's.
    return objects.Add(name.c_str(), &object, 0);
  });
}

bool MirrorModelObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure) {
  // Without a source-side invoker a proxy could neither connect nor write.
  if (source.GetThreadInvoker() == nullptr) return false;
  // A new CMirror for each object starts with mDone false.
  return ForEachExposed(source, [&](Runtime::IDynamicObject& object, const std::string& name) {
    CMirror mirror(target, source, exposure);
    return mirror.Mirror(object, name);
  });
}

}  // namespace Orvel::AppEngine
