#pragma once
// How a wrapper reaches its owner's property: the whole property through a getter and a setter, or one member
// of a structure-valued property (read the structure, pick or replace the member, hand the structure back).
#include "datamodel/wrappers/ValueConversion.h"

namespace Orvel::DataModel {

template <class Owner, class T>
struct TPropertyRead {
  using Value = T;
  using Getter = T (Owner::*)() const;
  Getter getter = nullptr;

  bool CanRead() const { return getter != nullptr; }
  T Read(const Owner& owner) const { return (owner.*getter)(); }
};

template <class Owner, class TSet>
struct TPropertyWrite {
  using Setter = void (Owner::*)(TSet);
  Setter setter = nullptr;

  bool CanWrite() const { return setter != nullptr; }
  void Write(Owner& owner, double v) const { (owner.*setter)(TValueConversion<TSet>::FromParam(v)); }
};

template <class Owner, class TStruct, class TMember>
struct TMemberRead {
  using Value = TMember;
  using StructGetter = TStruct (Owner::*)() const;
  using MemberGetter = TMember (TStruct::*)() const;
  StructGetter structGetter = nullptr;
  MemberGetter memberGetter = nullptr;

  bool CanRead() const { return structGetter != nullptr && memberGetter != nullptr; }
  TMember Read(const Owner& owner) const {
    const TStruct copy = (owner.*structGetter)();
    return (copy.*memberGetter)();
  }
};

template <class Owner, class TStruct, class TSet>
struct TMemberWrite {
  using StructGetter = TStruct (Owner::*)() const;
  using StructSetter = void (Owner::*)(const TStruct&);
  using MemberSetter = void (TStruct::*)(TSet);
  StructGetter structGetter = nullptr;
  StructSetter structSetter = nullptr;
  MemberSetter memberSetter = nullptr;

  // The other members go back as the owner gave them a moment before.
  bool CanWrite() const { return structGetter != nullptr && structSetter != nullptr && memberSetter != nullptr; }
  void Write(Owner& owner, double v) const {
    TStruct copy = (owner.*structGetter)();
    (copy.*memberSetter)(TValueConversion<TSet>::FromParam(v));
    (owner.*structSetter)(copy);
  }
};

}  // namespace Orvel::DataModel
