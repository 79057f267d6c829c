#pragma once
// Two objects of one kind joined through a function of two variables: combine(first(...), second(...)).
// One ownership flag covers the three members.
#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "math/functions/IBinaryFunction.h"
#include "math/library/TFunction.h"

namespace Orvel::Math {

template <class I>
class TNFunctionsCombination : public virtual I {
 public:
  // Null members are replaced by the defaults of their place, owned.
  TNFunctionsCombination(const I* first, const I* second, const IBinaryFunction* combine, bool owned)
      : mFirst(first), mSecond(second), mCombine(combine), mOwned(owned ? 1 : 0) {}
  TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;
  ~TNFunctionsCombination() override { DeleteMembersIfOwned(); }

  // A new default member, owned by the caller.
  virtual I* CreateDefault() const = 0;

  const I& GetFirst() const { return *mFirst; }
  const I& GetSecond() const { return *mSecond; }
  const IBinaryFunction& GetCombine() const { return *mCombine; }
  bool IsOwned() const { return mOwned == 1; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const Serialization::CTypeSerializer first(mFirst);
    const Serialization::CTypeSerializer second(mSecond);
    const Serialization::CTypeSerializer combine(mCombine);
    const bool firstWritten = writer.WriteObject("func1", first);
    const bool secondWritten = writer.WriteObject("func2", second);
    const bool combineWritten = writer.WriteObject("combineFunction", combine);
    return firstWritten && secondWritten && combineWritten;
  }

  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    const bool partial = reader.IsPartial();
    // Shared members are never modified: a difference goes to private copies.
    if (mOwned != 1 && partial) {
      mFirst = mFirst->Clone();
      mSecond = mSecond->Clone();
      mCombine = mCombine->Clone();
      mOwned = 1;
    }
    I* first = mOwned == 1 ? const_cast<I*>(mFirst) : nullptr;
    I* second = mOwned == 1 ? const_cast<I*>(mSecond) : nullptr;
    IBinaryFunction* combine = mOwned == 1 ? const_cast<IBinaryFunction*>(mCombine) : nullptr;

    const bool firstRead = ReadMember<I>(reader, "func1", first);
    const bool secondRead = ReadMember<I>(reader, "func2", second);
    const bool combineRead = ReadMember<IBinaryFunction>(reader, "combineFunction", combine);
    if (!partial) {
      if (!firstRead) first = CreateDefault();
      if (!secondRead) second = CreateDefault();
      if (!combineRead) combine = CAverageFunction::GetInstance()->Clone();
    }

    if (mOwned == 1) {
      if (first != nullptr && first != mFirst) delete mFirst;
      if (second != nullptr && second != mSecond) delete mSecond;
      if (combine != nullptr && combine != mCombine) delete mCombine;
    }
    // On a complete stream all three targets are set; on a partial one the members are owned
    // copies already, so an unread member stays and is still owned.
    if (first != nullptr) mFirst = first;
    if (second != nullptr) mSecond = second;
    if (combine != nullptr) mCombine = combine;
    mOwned = 1;
    return (firstRead && secondRead && combineRead) || partial;
  }

 protected:
  // Deep copy: the copy owns clones of the three members.
  TNFunctionsCombination(const TNFunctionsCombination& other)
      : I(other),
        mFirst(other.mFirst->Clone()),
        mSecond(other.mSecond->Clone()),
        mCombine(other.mCombine->Clone()),
        mOwned(1) {}

  // Members missing at construction get their defaults (called by the concrete constructors, once
  // CreateDefault is available).
  void FillMissingMembers() {
    if (mFirst == nullptr) mFirst = CreateOwnedDefault();
    if (mSecond == nullptr) mSecond = CreateOwnedDefault();
    if (mCombine == nullptr) mCombine = CreateOwnedCombine();
  }

  template <class... Args>
  double Evaluate(Args... args) const {
    const double a = mFirst->GetValue(args...);
    const double b = mSecond->GetValue(args...);
    return mCombine->GetValue(a, b);
  }

 private:
  // A read that ends without an object (an unknown class, unreadable content or a stored null
  // marker) counts as failed and leaves the target as it was before the read.
  template <class J>
  static bool ReadMember(const Serialization::IReadDataStream& reader, const char* key, J*& target) {
    J* const before = target;
    Serialization::TRuntimeDeSerializer<J> member(&target);
    const bool read = reader.ReadObject(key, member) && target != nullptr;
    if (!read) {
      if (target != before) delete target;
      target = before;
    }
    return read;
  }

  // Defaults for members missing at construction. A shared combination cannot mix owned and shared
  // members under its one flag, so such a member is a private object either way; to keep the flag
  // honest the whole combination then owns copies of the others.
  I* CreateOwnedDefault() {
    MakeOwned();
    return CreateDefault();
  }
  IBinaryFunction* CreateOwnedCombine() {
    MakeOwned();
    return CAverageFunction::GetInstance()->Clone();
  }
  void MakeOwned() {
    if (mOwned == 1) return;
    if (mFirst != nullptr) mFirst = mFirst->Clone();
    if (mSecond != nullptr) mSecond = mSecond->Clone();
    if (mCombine != nullptr) mCombine = mCombine->Clone();
    mOwned = 1;
  }

  void DeleteMembersIfOwned() {
    if (mOwned != 1) return;
    delete mFirst;
    delete mSecond;
    delete mCombine;
    mFirst = mSecond = nullptr;
    mCombine = nullptr;
  }

  const I* mFirst;
  const I* mSecond;
  const IBinaryFunction* mCombine;
  int mOwned;
};

}  // namespace Orvel::Math
