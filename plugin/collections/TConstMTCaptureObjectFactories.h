#pragma once
// The output objects of one kind: one per output description of the filter, each referring to the
// filter's own output value (never a copy) with its changed flag set, so the first publication
// announces every output. Readers see them read-only.
#include "core/containers/TDynamicCollection.h"
#include "plugin/mtobjects/TMTCaptureObjectFactory.h"

namespace Orvel::Audio::Plugin {

template <class T, class IInfo, class CInfo>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<TMTCaptureObjectFactory<T, IInfo, CInfo>,
                                               DataModel::TIConstCaptureObjectFactory<T, IInfo>,
                                               Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, IInfo>>,
                                               Core::TNCDynamicVector<TMTCaptureObjectFactory<T, IInfo, CInfo>>> {
  using Base = CoreUtilities::TDynamicCollection<TMTCaptureObjectFactory<T, IInfo, CInfo>,
                                                 DataModel::TIConstCaptureObjectFactory<T, IInfo>,
                                                 Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, IInfo>>,
                                                 Core::TNCDynamicVector<TMTCaptureObjectFactory<T, IInfo, CInfo>>>;

 public:
  using Element = TMTCaptureObjectFactory<T, IInfo, CInfo>;
  using Interface = DataModel::TIConstCaptureObjectFactory<T, IInfo>;

  // values: the filter's current output values, which must outlive the collection. An output
  // without a value (a filter listing fewer values than descriptions) holds nothing.
  TConstMTCaptureObjectFactories(const Containers::IConstVector<IInfo>& infos,
                                 const Containers::IConstValueVector<T>& values, Core::ILock* lock)
      : Base(infos.GetCount()) {
    for (int i = 0; i < this->GetCount(); ++i) {
      Element& element = this->mVector[i];
      element.GetInfo().CopyFrom(infos.Get(i));
      if (i < values.GetCount()) element.SetValueReference(values.Get(i));
      element.SetLock(lock);
    }
  }
  TConstMTCaptureObjectFactories(const TConstMTCaptureObjectFactories&) = delete;
  TConstMTCaptureObjectFactories& operator=(const TConstMTCaptureObjectFactories&) = delete;
  ~TConstMTCaptureObjectFactories() override = default;

  // The object itself, with the engine-side operations (references, changed flags).
  Element& GetElement(int index) { return this->mVector[index]; }
  const Element& GetElement(int index) const { return this->mVector[index]; }
};

}  // namespace Orvel::Audio::Plugin
