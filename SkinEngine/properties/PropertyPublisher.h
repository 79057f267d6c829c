#pragma once
// Publishes properties of one skin element as parameters of the skin's model, one table row at a time: the
// name, the request flags the skin recorded for it (none: nothing is made), a description filled from the row,
// a value wrapper over the owner with the description copied in, and the registration. A refused wrapper stays
// the model's, but is cut from its owner at once, so it never reaches an owner that dies before the model.
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ISkinModel.h"
#include "core/attributes/INamedAttributes.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/wrappers/TCaptureValueSubStructWrapper.h"
#include "datamodel/wrappers/TCaptureValueWrapper.h"

namespace Orvel::AppEngine::Properties {

// What a builder does after the model refused a name: stop publishing, or publish the rest. It answers false
// either way.
enum class EFailurePolicy { kStop, kGoOn };

// How the published name is formed from the element's id, the builder's prefix and the row's word.
enum class ENameForm {
  kIdDotWord,  // id "." prefix word
  kIdWord,     // id word (the word carries its own leading ".")
  kFixed,      // the word alone, with or without an id
};

// Writable wrappers can still be registered read-only: the skin reads and observes them but cannot set them.
enum class ERegistration { kWritable, kReadOnly };

// One end of a range: a number, or a decimal element attribute (prefixed like the name) with the number as the
// fallback when it is missing or not a number.
struct RangeEnd {
  double value = 0.0;
  const char* attribute = nullptr;
  bool real = false;
};

// A wrapper just made over its owner, and its own description.
struct MadeWrapper {
  SkinObject::ConstParamWrapper* wrapper = nullptr;
  DataModel::Objects::CParamInfo* info = nullptr;
  // The same wrapper when it is writable, else null.
  SkinObject::ParamWrapper* writable = nullptr;
};

struct PropertyDescription {
  const char* word;
  // Null: the published name.
  const char* displayName;
  // 0 boolean, 1 integer, 2 real.
  int type;
  RangeEnd min;
  RangeEnd max;
  // Names of the values from textsFirst on ("a;b"), or null.
  const char* texts;
  int textsFirst;
  // A number format for the text ("%.0f"), or null; ignored when texts are given.
  const char* format;
  // The owner's value when the wrapper is made, or fixedDefault.
  bool defaultIsCurrent;
  double fixedDefault;
  ERegistration registration;
};

template <class Owners>
struct TPropertyRow {
  PropertyDescription description;
  MadeWrapper (*make)(Owners& owners);
};

template <class Owners>
struct TPropertyTable {
  ENameForm nameForm;
  EFailurePolicy policy;
  const TPropertyRow<Owners>* rows;
  int count;
};

template <class Owners, int N>
constexpr TPropertyTable<Owners> MakeTable(ENameForm form, EFailurePolicy policy,
                                           const TPropertyRow<Owners> (&rows)[N]) {
  return {form, policy, rows, N};
}

// A read-only text property, published as a string named after the row.
template <class Owner>
struct TStringRow {
  const char* word;
  const char* (Owner::*getter)() const;
};

class CPropertyPublisher {
 public:
  // id may be null or empty: then only fixed names are published. attributes may be null (ranges use their
  // numbers). The prefix goes between the id's "." and the word.
  CPropertyPublisher(ISkinModel& model, const char* id, const Containers::IConstNamedAttributes* attributes = nullptr,
                     const char* prefix = "");

  // True when every requested row was registered; under kStop the first refusal ends the table.
  template <class Owners>
  bool Publish(const TPropertyTable<Owners>& table, Owners& owners) {
    bool result = true;
    for (int i = 0; i < table.count; ++i) {
      const TPropertyRow<Owners>& row = table.rows[i];
      std::string name;
      int flags = 0;
      if (!Prepare(table.nameForm, row.description.word, name, flags)) continue;
      DataModel::Objects::CParamInfo description = Describe(name, row.description);
      if (Register(name, flags, row.description, description, row.make(owners))) continue;
      result = false;
      if (table.policy == EFailurePolicy::kStop) break;
    }
    return result;
  }

  // Strings without sources, each with a description named after it and an empty default; every refusal is
  // answered with false and the others are still published.
  template <class Owner>
  bool PublishStrings(const TStringRow<Owner>* rows, int count, Owner& owner) {
    using Wrapper =
        DataModel::TConstCaptureValueWrapper<Owner, DataModel::Objects::IConstStringInfo,
                                             DataModel::Objects::CStringInfo, const char*, Core::IEventProvider>;
    bool result = true;
    for (int i = 0; i < count; ++i) {
      const std::string name = Name(ENameForm::kIdDotWord, rows[i].word);
      if (name.empty()) continue;
      const int flags = mModel.GetExposure().GetNameRequestFlags(name.c_str());
      if (flags == 0) continue;
      DataModel::Objects::CStringInfo description;
      description.SetName(name.c_str());
      description.SetDefaultText("");
      auto* wrapper = new Wrapper(&owner, rows[i].getter);
      wrapper->GetInfoImpl().CopyFrom(description);
      if (!mModel.AddString(name.c_str(), static_cast<SkinObject::ConstStringWrapper*>(wrapper), flags, 1)) {
        wrapper->Disconnect();
        result = false;
      }
    }
    return result;
  }

  // The published name of a word under this element; empty when the form needs an id and there is none.
  std::string Name(ENameForm form, const char* word) const;
  // Every name registered so far, in order.
  const std::vector<std::string>& GetPublishedNames() const { return mPublished; }

 private:
  // False when nothing is to be made for the word (no id, or not requested).
  bool Prepare(ENameForm form, const char* word, std::string& name, int& flags);
  DataModel::Objects::CParamInfo Describe(const std::string& name, const PropertyDescription& row) const;
  double RangeValue(const RangeEnd& end) const;
  bool Register(const std::string& name, int flags, const PropertyDescription& row,
                DataModel::Objects::CParamInfo& description, MadeWrapper made);

  ISkinModel& mModel;
  std::string mId;
  std::string mPrefix;
  const Containers::IConstNamedAttributes* mAttributes;
  std::vector<std::string> mPublished;
};

// Wrapper makers for the rows' make functions. Every source may be null.
namespace Make {

using Core::IEventProvider;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

template <class Owner, class TGet, class TSet>
MadeWrapper Writable(Owner* owner, TGet (Owner::*getter)() const, void (Owner::*setter)(TSet),
                     IEventProvider* changed = nullptr, IEventProvider* begun = nullptr,
                     IEventProvider* ended = nullptr, void (Owner::*beginCapture)() = nullptr,
                     void (Owner::*endCapture)() = nullptr) {
  using Wrapper = DataModel::TCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, TGet, TSet, IEventProvider>;
  auto* wrapper = new Wrapper(owner, getter, setter, beginCapture, endCapture, changed, begun, ended);
  return {wrapper, &wrapper->GetInfoImpl(), wrapper};
}

template <class Owner, class T>
MadeWrapper ReadOnly(Owner* owner, T (Owner::*getter)() const, IEventProvider* changed = nullptr,
                     IEventProvider* begun = nullptr, IEventProvider* ended = nullptr) {
  using Wrapper = DataModel::TConstCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, IEventProvider>;
  auto* wrapper = new Wrapper(owner, getter, changed, begun, ended);
  return {wrapper, &wrapper->GetInfoImpl(), nullptr};
}

template <class Owner, class TStruct>
MadeWrapper ReadOnlyMember(Owner* owner, TStruct (Owner::*structGetter)() const, int (TStruct::*memberGetter)() const,
                           IEventProvider* changed) {
  using Wrapper =
      DataModel::TConstCaptureValueSubStructWrapper<Owner, IConstParamInfo, CParamInfo, TStruct, int, IEventProvider>;
  auto* wrapper = new Wrapper(owner, structGetter, memberGetter, changed);
  return {wrapper, &wrapper->GetInfoImpl(), nullptr};
}

template <class Owner, class TStruct>
MadeWrapper WritableMember(Owner* owner, TStruct (Owner::*structGetter)() const,
                           void (Owner::*structSetter)(const TStruct&), int (TStruct::*memberGetter)() const,
                           void (TStruct::*memberSetter)(int), IEventProvider* changed) {
  using Wrapper =
      DataModel::TCaptureValueSubStructWrapper<Owner, IConstParamInfo, CParamInfo, TStruct, int, int, IEventProvider>;
  auto* wrapper = new Wrapper(owner, structGetter, structSetter, memberGetter, memberSetter, nullptr, nullptr, changed);
  return {wrapper, &wrapper->GetInfoImpl(), wrapper};
}

}  // namespace Make

}  // namespace Orvel::AppEngine::Properties
