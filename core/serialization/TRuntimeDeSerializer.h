#pragma once
// Reads a polymorphic member written by CTypeSerializer: keeps the held object when the stored
// class is its own, otherwise creates one of the stored class through the factory registry.
// The object a slot held before is never deleted here: its owner compares the slot before and
// after the read and disposes of the old object when it changed.

#include <cstring>

#include "core/commands/ICommand.h"
#include "core/runtime/CObjectsFactory.h"
#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization {

template <class I>
class TRuntimeDeSerializer : public virtual IDeSerialize {
 public:
  // onCreate (not owned) runs with every object the reader creates, before its content is read.
  explicit TRuntimeDeSerializer(I** target = nullptr, Core::TIArgCommand<I*>* onCreate = nullptr)
      : mTarget(target != nullptr ? target : &mSlot), mOnCreate(onCreate) {}

  // A copy of a reader that aims at its own slot aims at the copy's slot (vectors of readers copy them
  // when they grow); one aimed at an outside pointer stays aimed at it.
  TRuntimeDeSerializer(const TRuntimeDeSerializer& other)
      : mSlot(other.mSlot), mTarget(other.Aim(&mSlot)), mOnCreate(other.mOnCreate) {}
  TRuntimeDeSerializer& operator=(const TRuntimeDeSerializer& other) {
    if (this != &other) {
      mSlot = other.mSlot;
      mTarget = other.Aim(&mSlot);
      mOnCreate = other.mOnCreate;
    }
    return *this;
  }
  ~TRuntimeDeSerializer() override = default;

  I* Get() const { return *mTarget; }
  // The object to refill, or null.
  void Set(I* object) { *mTarget = object; }

  bool DeSerialize(const IReadDataStream& reader) override {
    if (mTarget == nullptr) return false;
    bool isNull = false;
    if (reader.ReadBool("isNull", isNull)) {
      if (isNull) {
        *mTarget = nullptr;
        return true;
      }
    } else if (!reader.IsPartial()) {
      return false;
    }

    char* type = nullptr;
    if (!reader.ReadString("type", type) || type == nullptr) {
      delete[] type;
      I* held = *mTarget;
      if (!reader.IsPartial() || held == nullptr) return false;
      return ReadTypedContent(reader, held->GetClassId(), *held);
    }

    I* held = *mTarget;
    if (held != nullptr) {
      const char* heldId = held->GetClassId();
      if (heldId != nullptr && std::strcmp(heldId, type) == 0) {
        const bool read = ReadTypedContent(reader, type, *held);
        delete[] type;
        return read;
      }
    }

    I* created = Runtime::CreateObjectAs<I>(type, Runtime::TInterfaceIdentity<I>::Get());
    bool result = false;
    if (created != nullptr) {
      if (mOnCreate != nullptr) mOnCreate->Execute(created);
      result = ReadTypedContent(reader, type, *created);
      if (!result) {
        delete created;
        created = nullptr;
      }
    }
    delete[] type;
    *mTarget = created;
    return result;
  }

 private:
  I** Aim(I** ownSlotOfCopy) const { return mTarget == &mSlot ? ownSlotOfCopy : mTarget; }

  I* mSlot = nullptr;
  I** mTarget;
  Core::TIArgCommand<I*>* mOnCreate;
};

}  // namespace Orvel::Serialization
