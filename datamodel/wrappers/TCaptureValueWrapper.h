#pragma once
// One property of an object published as a data-model parameter (or, read-only, as a string). The owner keeps
// the value; the wrapper reads and writes it through the owner's members and passes the owner's change and
// edit-gesture events on as its own. Its receiver disconnects it before the owner and the owner's event
// providers go.
#include "core/events/CEventProvider.h"
#include "datamodel/wrappers/TCaptureWrapperCore.h"

namespace Orvel::DataModel {

template <class Owner, class Info, class InfoImpl, class T, class Provider = Core::CEventProvider>
class TConstCaptureValueWrapper
    : public TConstCaptureWrapperCore<Owner, Info, InfoImpl, TPropertyRead<Owner, T>, Provider> {
  using Impl = TConstCaptureWrapperCore<Owner, Info, InfoImpl, TPropertyRead<Owner, T>, Provider>;

 public:
  using Getter = typename TPropertyRead<Owner, T>::Getter;

  // Any source may be null. Reads nothing and fires nothing.
  TConstCaptureValueWrapper(Owner* owner, Getter getter, Provider* valueChangedSource = nullptr,
                            Provider* captureBegunSource = nullptr, Provider* captureEndedSource = nullptr)
      : Impl(owner, TPropertyRead<Owner, T>{getter}, valueChangedSource, captureBegunSource, captureEndedSource) {}
};

// An enumerated property is read as its enumeration (TGet) and written through an int setter (TSet).
template <class Owner, class Info, class InfoImpl, class TGet, class TSet, class Provider = Core::CEventProvider>
class TCaptureValueWrapper
    : public TCaptureWrapperWritable<TConstCaptureValueWrapper<Owner, Info, InfoImpl, TGet, Provider>, Owner, Info,
                                     TPropertyWrite<Owner, TSet>> {
  using Base = TCaptureWrapperWritable<TConstCaptureValueWrapper<Owner, Info, InfoImpl, TGet, Provider>, Owner, Info,
                                       TPropertyWrite<Owner, TSet>>;

 public:
  using Getter = typename TPropertyRead<Owner, TGet>::Getter;
  using Setter = typename TPropertyWrite<Owner, TSet>::Setter;
  using Capture = typename Base::Capture;

  // The begin and end of the owner's edit gesture are given together or not at all.
  TCaptureValueWrapper(Owner* owner, Getter getter, Setter setter, Capture beginCapture = nullptr,
                       Capture endCapture = nullptr, Provider* valueChangedSource = nullptr,
                       Provider* captureBegunSource = nullptr, Provider* captureEndedSource = nullptr)
      : Base(TPropertyWrite<Owner, TSet>{setter}, beginCapture, endCapture, owner, getter, valueChangedSource,
             captureBegunSource, captureEndedSource) {}
};

}  // namespace Orvel::DataModel
