#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/CDynamicObjectsDictionary.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ISkinModel.h"
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/serialization/ISerializable.h"
#include "core/string/CCharString.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"

namespace Orvel::DataModel {
class IProxyValueUpdate;
}

namespace Orvel::AppEngine {

// The model of one skin window, model file or collection item. No lock: every call, and every listener of its
// events, runs on the thread its timer provider and thread invoker serve.
class CSkinModel : public virtual ISkinModel, public virtual Serialization::ISerializable {
 public:
  // The saved values of the persistent objects (CSkinModelState.h).
  class CState;

  // None of the three is owned; each may be null. The log receives duplicate-id and lookup messages.
  CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
  CSkinModel(const CSkinModel&) = delete;
  CSkinModel& operator=(const CSkinModel&) = delete;
  // Disconnects (disabling first), then destroys what it owns, newest first.
  ~CSkinModel() override;

  // Returns the previous log.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) { return mObjects.SetMessageLog(log); }

  const char* GetName() const override { return mName.GetText() != nullptr ? mName.GetText() : ""; }
  void SetName(const char* name) override { mName.Assign(name != nullptr ? name : ""); }

  SkinObject::Param& GetParamNotFound() override { return mParamNotFound; }
  SkinObject::Curve& GetCurveNotFound() override { return mCurveNotFound; }
  SkinObject::String& GetStringNotFound() override { return mStringNotFound; }
  SkinObject::Surface& GetSurfaceNotFound() override { return mSurfaceNotFound; }
  DataModel::Objects::IConstAction& GetActionNotFound() override { return mActionNotFound; }

  System::ITimerProvider* GetTimerProvider() override { return mTimerProvider; }
  System::IThreadInvoker* GetThreadInvoker() override { return mThreadInvoker; }

  // clang-format off
  bool AddParam(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int ownership) override;
  bool AddParam(const char* id, SkinObject::ParamWrapper* object, int flags, int ownership) override;
  bool AddParam(const char* id, SkinObject::Proxy<SkinObject::ConstParam, SkinObject::Param>* object, int flags, int ownership) override;
  bool AddParam(const char* id, SkinObject::TimerProxy<SkinObject::ConstParam, SkinObject::Param>* object, int flags, int ownership) override;
  bool AddParam(const char* id, SkinObject::ConstParam* object, int flags, int ownership) override;
  bool AddParam(const char* id, SkinObject::ConstParamWrapper* object, int flags, int ownership) override;
  bool AddParam(const char* id, SkinObject::ConstProxy<SkinObject::ConstParam>* object, int flags, int ownership) override;
  bool AddParam(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstParam>* object, int flags, int ownership) override;

  bool AddCurve(const char* id, SkinObject::Curve* object, int flags, int ownership) override;
  bool AddCurve(const char* id, SkinObject::Proxy<SkinObject::ConstCurve, SkinObject::Curve>* object, int flags, int ownership) override;
  bool AddCurve(const char* id, SkinObject::TimerProxy<SkinObject::ConstCurve, SkinObject::Curve>* object, int flags, int ownership) override;
  bool AddCurve(const char* id, SkinObject::ConstCurve* object, int flags, int ownership) override;
  bool AddCurve(const char* id, SkinObject::ConstCurveWrapper* object, int flags, int ownership) override;
  bool AddCurve(const char* id, SkinObject::ConstProxy<SkinObject::ConstCurve>* object, int flags, int ownership) override;
  bool AddCurve(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstCurve>* object, int flags, int ownership) override;

  bool AddString(const char* id, SkinObject::String* object, int flags, int ownership) override;
  bool AddString(const char* id, SkinObject::StringWrapper* object, int flags, int ownership) override;
  bool AddString(const char* id, SkinObject::Proxy<SkinObject::ConstString, SkinObject::String>* object, int flags, int ownership) override;
  bool AddString(const char* id, SkinObject::TimerProxy<SkinObject::ConstString, SkinObject::String>* object, int flags, int ownership) override;
  bool AddString(const char* id, SkinObject::ConstString* object, int flags, int ownership) override;
  bool AddString(const char* id, SkinObject::ConstStringWrapper* object, int flags, int ownership) override;
  bool AddString(const char* id, SkinObject::ConstProxy<SkinObject::ConstString>* object, int flags, int ownership) override;
  bool AddString(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstString>* object, int flags, int ownership) override;

  bool AddSurface(const char* id, SkinObject::Proxy<SkinObject::ConstSurface, SkinObject::Surface>* object, int flags, int ownership) override;
  bool AddSurface(const char* id, SkinObject::TimerProxy<SkinObject::ConstSurface, SkinObject::Surface>* object, int flags, int ownership) override;
  bool AddSurface(const char* id, SkinObject::ConstSurface* object, int flags, int ownership) override;
  bool AddSurface(const char* id, SkinObject::ConstSurfaceWrapper* object, int flags, int ownership) override;
  bool AddSurface(const char* id, SkinObject::ConstProxy<SkinObject::ConstSurface>* object, int flags, int ownership) override;
  bool AddSurface(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstSurface>* object, int flags, int ownership) override;

  bool AddCustomProperty(const char* id, SkinObject::CustomProperty* object, int flags, int ownership) override;
  bool AddCustomProperty(const char* id, SkinObject::Proxy<SkinObject::ConstCustomProperty, SkinObject::CustomProperty>* object, int flags, int ownership) override;
  bool AddCustomProperty(const char* id, SkinObject::TimerProxy<SkinObject::ConstCustomProperty, SkinObject::CustomProperty>* object, int flags, int ownership) override;
  bool AddCustomProperty(const char* id, SkinObject::ConstCustomProperty* object, int flags, int ownership) override;
  bool AddCustomProperty(const char* id, SkinObject::ConstProxy<SkinObject::ConstCustomProperty>* object, int flags, int ownership) override;
  bool AddCustomProperty(const char* id, SkinObject::ConstTimerProxy<SkinObject::ConstCustomProperty>* object, int flags, int ownership) override;
  // clang-format on

  bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) override;
  bool AddAction(const char* id, DataModel::Objects::IConstActionWrapper* action, int flags, int ownership) override;

  bool AddCollection(const char* id, DataModel::IConstCollection* collection, int ownership) override;
  bool AddCollection(const char* id, DataModel::ICollection* collection, int ownership) override;

  void AddPausable(DataModel::IDisconnectAndPause* object, int ownership) override;
  void AddDisconnectable(Core::IDisconnect* object, int ownership) override;
  void AddOwned(Core::IDestroy* destroyable) override;

  ISkinModelExposure& GetExposure() override { return mExposure; }
  void SetProxyUpdatesEnabled(bool enabled) override;

  bool MakePersistent(const char* id, bool reportChanges) override;
  bool Expose(const char* id) override;

  ISkinDynamicObjectsDictionary& GetExposedObjects() override { return mExposed; }
  const ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return mExposed; }
  ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return mPersistent; }
  const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return mPersistent; }
  ISkinDynamicObjectsDictionary& GetObjects() override { return mObjects; }
  const ISkinDynamicObjectsDictionary& GetObjects() const override { return mObjects; }

  void RemoveObject(const char* id) override;

  Core::IEventProvider& GetPersistentChangedEvent() override { return mPersistentChangedEvent; }
  Core::IEventProvider& GetReportedChangedEvent() override { return mReportedChangedEvent; }

  // Disables, unsubscribes from the persistent objects, disconnects the disconnectables, then the pausables,
  // and empties the three lists (nothing is destroyed).
  void Disconnect();
  // Disconnect, empty the dictionaries (exposed, persistent, all), destroy the owned objects newest first.
  void Clear();

  bool IsEnabled() const override { return mEnabled; }
  // Enabling refreshes the proxies, then resumes the pausables, then notifies; disabling notifies, then pauses.
  void SetEnabled(bool enabled) override;
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableChangedEvent; }

  // Fills the state with the values of the writable persistent objects and the counts of the persistent
  // collections, sorted by name.
  void GetState(CState& state) const;
  // Applies a state with the model paused: collection counts first, then (a full load) every persistent object
  // the state does not name back to its default, then the values. Names that are not persistent objects of the
  // entry's kind and values that are not finite numbers are skipped.
  void SetState(const CState& state, bool partial);
  // Moves to the end of into's lists the entries of from that no persistent object of this model claims (values
  // another skin stored: a hosted plug-in, params, texts, collection counts), in their order.
  void MoveUnclaimedEntries(CState& from, CState& into) const;
  // The state as the child "state".
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // A partial stream changes only what it holds; a complete one that cannot be read resets every persistent
  // object to its default and reports false.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  enum class EList { kNone, kDisconnect, kProxy };
  struct Registration;

  template <class Object>
  bool AddObject(const char* id, Object* object, int flags, int ownership, const Registration& registration);
  template <class IConst, class I, class Object>
  bool AddForm(const char* id, Object* object, int flags, int ownership);
  // name holds the object's id on entry and on return; the companions' ids are built in it, so that a long id is
  // copied once for all of them.
  bool PublishInfoCompanions(std::string& name, const Registration& registration);
  template <class Companion>
  bool PublishValueCompanion(const char* name, Companion* companion);
  bool PublishValueCompanions(std::string& name, int flags, const SkinObject::ConstParam& source,
                              DataModel::Objects::CParamInfo* writableInfo);
  void Join(EList list, Core::IDisconnect* disconnect, DataModel::IProxyValueUpdate* proxy);
  // The change source of a registered object, or null.
  static Core::IEventProvider* GetChangeSource(Runtime::IDynamicObject& object);
  void OnPersistentChanged() { mPersistentChangedEvent.Notify(); }
  void OnReportedChanged() { mReportedChangedEvent.Notify(); }

  std::vector<DataModel::IDisconnectAndPause*> mPausables;
  std::vector<Core::IDisconnect*> mDisconnectables;
  std::vector<DataModel::IProxyValueUpdate*> mProxies;
  // Newest first.
  std::list<Core::IDestroy*> mOwned;
  DataModel::Objects::CCaptureParam mParamNotFound;
  DataModel::Objects::CCaptureCurve mCurveNotFound;
  DataModel::Objects::CCaptureSurface mSurfaceNotFound;
  DataModel::Objects::CCaptureString mStringNotFound;
  DataModel::Objects::CAction mActionNotFound;
  System::ITimerProvider* mTimerProvider;
  System::IThreadInvoker* mThreadInvoker;
  CDynamicObjectsDictionary mPersistent;
  CDynamicObjectsDictionary mExposed;
  CDynamicObjectsDictionary mObjects;
  Core::CCharString mName;
  Core::CEventProvider mReportedChangedEvent;
  Core::CEventProvider mPersistentChangedEvent;
  Core::CEventProvider mEnableChangedEvent;
  Core::TCommand<CSkinModel> mPersistentChangeCommand{this, &CSkinModel::OnPersistentChanged};
  Core::TCommand<CSkinModel> mReportedChangeCommand{this, &CSkinModel::OnReportedChanged};
  bool mEnabled = false;
  CSkinModelExposure mExposure;
};

}  // namespace Orvel::AppEngine
