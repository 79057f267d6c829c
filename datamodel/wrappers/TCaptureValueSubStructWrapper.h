/*
 * Reads and writes go through two small policies, while the shared wrapper core does the rest. The
 * read-only class gives the core a TMemberRead, and the core relays the owner's events and turns
 * the member into a double. The writable class lays TCaptureWrapperWritable with a TMemberWrite
 * over that read-only class, so both directions share one owner pointer and one set of events.
 * Disconnect, or the destructor, must run while the event sources still exist, because both remove
 * the relays from them.
 */
#pragma once
// One integer member of a structure-valued property (a point, a size, an offset) published as a parameter.
// Reading fetches the whole structure anew and picks the member; writing fetches it, replaces the member and
// hands the whole structure back, so the other members keep what the owner gave.
#include "core/events/CEventProvider.h"
#include "datamodel/wrappers/TCaptureWrapperCore.h"

namespace Orvel::DataModel {

template <class Owner, class Info, class InfoImpl, class TStruct, class TMember, class Provider = Core::CEventProvider>
class TConstCaptureValueSubStructWrapper
    : public TConstCaptureWrapperCore<Owner, Info, InfoImpl, TMemberRead<Owner, TStruct, TMember>, Provider> {
  using Read = TMemberRead<Owner, TStruct, TMember>;
  using Impl = TConstCaptureWrapperCore<Owner, Info, InfoImpl, Read, Provider>;

 public:
  using StructGetter = typename Read::StructGetter;
  using MemberGetter = typename Read::MemberGetter;

  // A null source is skipped when subscribing. If either getter is null, GetValue returns the
  // description's default.
  TConstCaptureValueSubStructWrapper(Owner* owner, StructGetter structGetter, MemberGetter memberGetter,
                                     Provider* valueChangedSource = nullptr, Provider* captureBegunSource = nullptr,
                                     Provider* captureEndedSource = nullptr)
      : Impl(owner, Read{structGetter, memberGetter}, valueChangedSource, captureBegunSource, captureEndedSource) {}
};

// TGet and TSet may differ, as each direction converts by its own type. With an int TSet, writing
// 7.9 to the first member of (3, 4) hands (7, 4) to the owner; NaN would arrive as INT_MIN.
template <class Owner, class Info, class InfoImpl, class TStruct, class TGet, class TSet,
          class Provider = Core::CEventProvider>
class TCaptureValueSubStructWrapper
    : public TCaptureWrapperWritable<TConstCaptureValueSubStructWrapper<Owner, Info, InfoImpl, TStruct, TGet, Provider>,
                                     Owner, Info, TMemberWrite<Owner, TStruct, TSet>> {
  using Write = TMemberWrite<Owner, TStruct, TSet>;
  using Const = TConstCaptureValueSubStructWrapper<Owner, Info, InfoImpl, TStruct, TGet, Provider>;
  using Base = TCaptureWrapperWritable<Const, Owner, Info, Write>;

 public:
  using StructGetter = typename Write::StructGetter;
  using StructSetter = typename Write::StructSetter;
  using MemberGetter = typename Const::MemberGetter;
  using MemberSetter = typename Write::MemberSetter;
  using Capture = typename Base::Capture;

  // The structure getter is passed twice, once for the write policy and once for the read-only
  // base. Without valueChangedSource each SetValue notifies by itself; with one, listeners hear of
  // a write only if the owner's setter raises that event.
  TCaptureValueSubStructWrapper(Owner* owner, StructGetter structGetter, StructSetter structSetter,
                                MemberGetter memberGetter, MemberSetter memberSetter, Capture beginCapture = nullptr,
                                Capture endCapture = nullptr, Provider* valueChangedSource = nullptr,
                                Provider* captureBegunSource = nullptr, Provider* captureEndedSource = nullptr)
      : Base(Write{structGetter, structSetter, memberSetter}, beginCapture, endCapture, owner, structGetter,
             memberGetter, valueChangedSource, captureBegunSource, captureEndedSource) {}

  // A new wrapper with a copy of info, handed over to the caller.
  static TICaptureObjectWrapper<double, Info>* Create(Owner* owner, const Info& info, StructGetter structGetter,
                                                      StructSetter structSetter, MemberGetter memberGetter,
                                                      MemberSetter memberSetter, Capture beginCapture,
                                                      Capture endCapture, Provider* valueChangedSource,
                                                      Provider* captureBegunSource, Provider* captureEndedSource) {
    auto* wrapper =
        new TCaptureValueSubStructWrapper(owner, structGetter, structSetter, memberGetter, memberSetter, beginCapture,
                                          endCapture, valueChangedSource, captureBegunSource, captureEndedSource);
    // Must precede the hand-over: GetInfo exposes this description, and GetValue falls back on its
    // default once disconnected.
    wrapper->GetInfoImpl().CopyFrom(info);
    return wrapper;
  }
};

}  // namespace Orvel::DataModel
