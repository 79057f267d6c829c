#pragma once
// A skin's model: the data-model objects a skin refers to by id, their companions, and the switch that pauses
// what follows other objects while the model sleeps. Names, flags and ownership are decided by the callers.
//
// Add flags: 1 registers the object under the id; 2 publishes its description companions (id ".info" for a
// parameter, ".x_info" and ".y_info" for a curve, ".x_info", ".y_info" and ".z_info" for a surface); 4, 8 and 16
// publish a parameter's ".default", ".min" and ".max". Ownership 1 hands the object to the model, which destroys
// it also when the id was refused. With flags 0 an object is only owned.
#include "SkinEngine/model/ICollection.h"
#include "SkinEngine/model/ISkinDynamicObjectsDictionary.h"
#include "SkinEngine/model/InterfaceIds.h"
#include "core/loop/IEnable.h"
#include "core/ownership/TOwnership.h"
#include "datamodel/timed/TimerProxyInterfaces.h"
#include "datamodel/wrappers/TICaptureObjectWrapper.h"

namespace Orvel::System {
class ITimerProvider;
class IThreadInvoker;
}  // namespace Orvel::System

namespace Orvel::DataModel {
class IDisconnectAndPause;
namespace Objects {
class CCaptureParam;
class IConstActionWrapper;
}  // namespace Objects
}  // namespace Orvel::DataModel

namespace Orvel::AppEngine {

class ISkinModelExposure;

namespace SkinObject {
template <class IConst>
using ConstProxy = DataModel::TIConstCaptureObjectProxy<IConst>;
template <class IConst, class I>
using Proxy = DataModel::TICaptureObjectProxy<IConst, I>;
template <class IConst>
using ConstTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConst>;
template <class IConst, class I>
using TimerProxy = DataModel::TICaptureObjectTimerProxy<IConst, I>;
using ParamWrapper = DataModel::TICaptureObjectWrapper<double, Info>;
using ConstParamWrapper = DataModel::TIConstCaptureObjectWrapper<double, Info>;
using StringWrapper = DataModel::TICaptureObjectWrapper<const char*, StringInfo>;
using ConstStringWrapper = DataModel::TIConstCaptureObjectWrapper<const char*, StringInfo>;
using ConstCurveWrapper = DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, CurveInfo>;
using ConstSurfaceWrapper = DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, SurfaceInfo>;
}  // namespace SkinObject

class ISkinModel : public virtual Core::IEnable {
 public:
  // Never null.
  virtual const char* GetName() const = 0;
  virtual void SetName(const char* name) = 0;

  // What lookups fall back to when an id names nothing.
  virtual SkinObject::Param& GetParamNotFound() = 0;
  virtual SkinObject::Curve& GetCurveNotFound() = 0;
  virtual SkinObject::String& GetStringNotFound() = 0;
  virtual SkinObject::Surface& GetSurfaceNotFound() = 0;
  virtual DataModel::Objects::IConstAction& GetActionNotFound() = 0;

  virtual System::ITimerProvider* GetTimerProvider() = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() = 0;

  // clang-format off
  virtual bool AddParam(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int ownership) = 0;
  virtual bool AddParam(const char* id, SkinObject::ParamWrapper* object, int flags, int ownership) = 0;
  virtual bool AddParam(const char* id, SkinObject::Proxy<SkinObject::ConstParam, SkinObject::Param>* object, int flags, int ownership) = 0;
  virtual bool AddParam(const char* id, SkinObject::TimerProxy<SkinObject::ConstParam, SkinObject::Param>* object, int flags, int ownership) = 0;
  virtual bool AddParam(const char* id, SkinObject::ConstParam* object, int flags, int ownership) = 0;
  virtual bool AddParam(const char* id, SkinObject::ConstParamWrapper* object, int flags, int ownership) = 0;
  virtual bool AddParam(const char* id, SkinObject::ConstProxy<SkinObject::ConstParam>* object, int flags, int ownership) = 0;
  virtual bool AddParam(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstParam>* object, int flags, int ownership) = 0;

  virtual bool AddCurve(const char* id, SkinObject::Curve* object, int flags, int ownership) = 0;
  virtual bool AddCurve(const char* id, SkinObject::Proxy<SkinObject::ConstCurve, SkinObject::Curve>* object, int flags, int ownership) = 0;
  virtual bool AddCurve(const char* id, SkinObject::TimerProxy<SkinObject::ConstCurve, SkinObject::Curve>* object, int flags, int ownership) = 0;
  virtual bool AddCurve(const char* id, SkinObject::ConstCurve* object, int flags, int ownership) = 0;
  virtual bool AddCurve(const char* id, SkinObject::ConstCurveWrapper* object, int flags, int ownership) = 0;
  virtual bool AddCurve(const char* id, SkinObject::ConstProxy<SkinObject::ConstCurve>* object, int flags, int ownership) = 0;
  virtual bool AddCurve(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstCurve>* object, int flags, int ownership) = 0;

  virtual bool AddString(const char* id, SkinObject::String* object, int flags, int ownership) = 0;
  virtual bool AddString(const char* id, SkinObject::StringWrapper* object, int flags, int ownership) = 0;
  virtual bool AddString(const char* id, SkinObject::Proxy<SkinObject::ConstString, SkinObject::String>* object, int flags, int ownership) = 0;
  virtual bool AddString(const char* id, SkinObject::TimerProxy<SkinObject::ConstString, SkinObject::String>* object, int flags, int ownership) = 0;
  virtual bool AddString(const char* id, SkinObject::ConstString* object, int flags, int ownership) = 0;
  virtual bool AddString(const char* id, SkinObject::ConstStringWrapper* object, int flags, int ownership) = 0;
  virtual bool AddString(const char* id, SkinObject::ConstProxy<SkinObject::ConstString>* object, int flags, int ownership) = 0;
  virtual bool AddString(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstString>* object, int flags, int ownership) = 0;

  virtual bool AddSurface(const char* id, SkinObject::Proxy<SkinObject::ConstSurface, SkinObject::Surface>* object, int flags, int ownership) = 0;
  virtual bool AddSurface(const char* id, SkinObject::TimerProxy<SkinObject::ConstSurface, SkinObject::Surface>* object, int flags, int ownership) = 0;
  virtual bool AddSurface(const char* id, SkinObject::ConstSurface* object, int flags, int ownership) = 0;
  virtual bool AddSurface(const char* id, SkinObject::ConstSurfaceWrapper* object, int flags, int ownership) = 0;
  virtual bool AddSurface(const char* id, SkinObject::ConstProxy<SkinObject::ConstSurface>* object, int flags, int ownership) = 0;
  virtual bool AddSurface(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstSurface>* object, int flags, int ownership) = 0;

  virtual bool AddCustomProperty(const char* id, SkinObject::CustomProperty* object, int flags, int ownership) = 0;
  virtual bool AddCustomProperty(const char* id, SkinObject::Proxy<SkinObject::ConstCustomProperty, SkinObject::CustomProperty>* object, int flags, int ownership) = 0;
  virtual bool AddCustomProperty(const char* id, SkinObject::TimerProxy<SkinObject::ConstCustomProperty, SkinObject::CustomProperty>* object, int flags, int ownership) = 0;
  virtual bool AddCustomProperty(const char* id, SkinObject::ConstCustomProperty* object, int flags, int ownership) = 0;
  virtual bool AddCustomProperty(const char* id, SkinObject::ConstProxy<SkinObject::ConstCustomProperty>* object, int flags, int ownership) = 0;
  virtual bool AddCustomProperty(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstCustomProperty>* object, int flags, int ownership) = 0;
  // clang-format on

  // A plain action is always registered (flags 7).
  virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) = 0;
  virtual bool AddAction(const char* id, DataModel::Objects::IConstActionWrapper* action, int flags, int ownership) = 0;

  // Always registered; on success the collection joins the disconnect list.
  virtual bool AddCollection(const char* id, DataModel::IConstCollection* collection, int ownership) = 0;
  virtual bool AddCollection(const char* id, DataModel::ICollection* collection, int ownership) = 0;

  // Paused at once while the model sleeps; resumed and paused with the model; disconnected by Disconnect.
  virtual void AddPausable(DataModel::IDisconnectAndPause* object, int ownership) = 0;
  virtual void AddDisconnectable(Core::IDisconnect* object, int ownership) = 0;
  // Destroyed by Clear, newest first.
  virtual void AddOwned(Core::IDestroy* destroyable) = 0;

  virtual ISkinModelExposure& GetExposure() = 0;
  virtual void SetProxyUpdatesEnabled(bool enabled) = 0;

  // False for an id that is absent or already persistent.
  virtual bool MakePersistent(const char* id, bool reportChanges) = 0;
  // False for an id that is absent or already exposed.
  virtual bool Expose(const char* id) = 0;

  virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
  virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
  virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetObjects() = 0;
  virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;

  // Forgets the name everywhere; the object itself stays in the lists and owned as it was.
  virtual void RemoveObject(const char* id) = 0;

  // Any change of a persistent object; the second only for objects made persistent with reportChanges.
  virtual Core::IEventProvider& GetPersistentChangedEvent() = 0;
  virtual Core::IEventProvider& GetReportedChangedEvent() = 0;
};

}  // namespace Orvel::AppEngine
