#pragma once
// Deferred connections of skin elements to model objects. A command keeps the id the skin gave and, when the
// link phase runs it once the model is complete, looks the object up by kind and hands it to a member of its
// target. Failures are reported by the lookup and answered with false; the target is then left as it was.
#include <cstring>
#include <memory>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/commands/ICommand.h"

namespace Orvel::AppEngine {

namespace Detail {

template <class Target, class Source, class Member, class Call>
class TDeferredConnect : public virtual Core::TIReturnCommand<bool> {
 public:
  // The id is copied; a null id stays null and is reported as unknown when the command runs.
  TDeferredConnect(ISkinDynamicObjectsDictionary* dictionary, Target* target, Member member, const char* id)
      : mDictionary(dictionary), mTarget(target), mMember(member), mId(Copy(id)) {}
  TDeferredConnect(const TDeferredConnect&) = delete;
  TDeferredConnect& operator=(const TDeferredConnect&) = delete;

  bool Execute() override {
    Source* object = FindSkinModelObject<Source>(mDictionary, mId.get(), true);
    if (object == nullptr || mTarget == nullptr || mMember == nullptr) return false;
    Call::Run(*mTarget, mMember, mId.get(), *object);
    return true;
  }

  const char* GetId() const { return mId.get(); }

 private:
  static std::unique_ptr<char[]> Copy(const char* id) {
    if (id == nullptr) return nullptr;
    const std::size_t size = std::strlen(id) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), id, size);
    return copy;
  }

  ISkinDynamicObjectsDictionary* mDictionary;
  Target* mTarget;
  Member mMember;
  std::unique_ptr<char[]> mId;
};

struct ByPointer {
  template <class Target, class Member, class Source>
  static void Run(Target& target, Member member, const char*, Source& object) {
    (target.*member)(&object);
  }
};
struct ByReference {
  template <class Target, class Member, class Source>
  static void Run(Target& target, Member member, const char*, Source& object) {
    (target.*member)(object);
  }
};
struct ByIdAndReference {
  template <class Target, class Member, class Source>
  static void Run(Target& target, Member member, const char* id, Source& object) {
    (target.*member)(id, object);
  }
};

}  // namespace Detail

// Hands the object over by pointer. The member's own result, if any, is not looked at.
template <class Target, class Source, class Member = void (Target::*)(Source*)>
class TConnectCommand : public Detail::TDeferredConnect<Target, Source, Member, Detail::ByPointer> {
  using Detail::TDeferredConnect<Target, Source, Member, Detail::ByPointer>::TDeferredConnect;
};

// Hands the object over by reference.
template <class Target, class Source, class Member = void (Target::*)(Source&)>
class TConnectByRefCommand : public Detail::TDeferredConnect<Target, Source, Member, Detail::ByReference> {
  using Detail::TDeferredConnect<Target, Source, Member, Detail::ByReference>::TDeferredConnect;
};

// Hands over the id, then the object by reference.
template <class Target, class Source, class Member = void (Target::*)(const char*, Source&)>
class TConnectByRefWithIdCommand : public Detail::TDeferredConnect<Target, Source, Member, Detail::ByIdAndReference> {
  using Detail::TDeferredConnect<Target, Source, Member, Detail::ByIdAndReference>::TDeferredConnect;
};

}  // namespace Orvel::AppEngine
