#pragma once
// The input objects of one kind: one per description the filter declares, in the filter's order,
// each starting from its description's default value with its changed flag set. The set of objects
// is fixed at construction, so any thread may call GetCount and Get; the objects guard themselves.
#include "core/containers/TDynamicCollection.h"
#include "plugin/collections/DefaultValues.h"
#include "plugin/mtobjects/TMTRefCountCaptureObjectFactory.h"

namespace Orvel::Audio::Plugin {

template <class T, class IInfo, class CInfo>
class TMTRefCountCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<
          TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>, DataModel::TICaptureObjectFactory<T, IInfo>,
          Containers::IVector<DataModel::TICaptureObjectFactory<T, IInfo>>,
          Core::TNCDynamicVector<TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>>> {
  using Base =
      CoreUtilities::TDynamicCollection<TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>,
                                        DataModel::TICaptureObjectFactory<T, IInfo>,
                                        Containers::IVector<DataModel::TICaptureObjectFactory<T, IInfo>>,
                                        Core::TNCDynamicVector<TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>>>;

 public:
  using Element = TMTRefCountCaptureObjectFactory<T, IInfo, CInfo>;
  using Interface = DataModel::TICaptureObjectFactory<T, IInfo>;

  // lock (not owned) becomes every object's external lock.
  TMTRefCountCaptureObjectFactories(const Containers::IConstVector<IInfo>& infos, Core::ILock* lock)
      : Base(infos.GetCount()) {
    for (int i = 0; i < this->GetCount(); ++i) {
      Element& element = this->mVector[i];
      element.GetInfo().CopyFrom(infos.Get(i));
      element.SetValue(DefaultValueOf(infos.Get(i)));
      element.SetLock(lock);
    }
  }
  TMTRefCountCaptureObjectFactories(const TMTRefCountCaptureObjectFactories&) = delete;
  TMTRefCountCaptureObjectFactories& operator=(const TMTRefCountCaptureObjectFactories&) = delete;
  ~TMTRefCountCaptureObjectFactories() override = default;

  // The object itself, with the engine-side operations (changed items, purge).
  Element& GetElement(int index) { return this->mVector[index]; }
  const Element& GetElement(int index) const { return this->mVector[index]; }

  // Frees every object's retired items that nobody else holds; not for the audio thread.
  void PurgeRetiredItems() {
    for (int i = 0; i < this->GetCount(); ++i) this->mVector[i].PurgeRetiredItems();
  }
};

}  // namespace Orvel::Audio::Plugin
