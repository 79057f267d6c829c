#pragma once
// Any number of functions of one variable in ordered slots; a slot may be empty. The base of the
// chain composition and of the folding operations.
#include "core/containers/GrowthStrategies.h"
#include "core/containers/IVector.h"
#include "core/containers/TDynamicVector.h"
#include "math/functions/IFunction.h"

namespace Orvel::Math {

template <class I>
class TNFunctionsAggregate;

template <>
class TNFunctionsAggregate<IFunction> : public virtual IFunction, public virtual Containers::ICount {
 public:
  TNFunctionsAggregate(int count, bool owned);
  TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;
  ~TNFunctionsAggregate() override;

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;
  TNFunctionsAggregate* Clone() const override { return CreateCopy(); }

  int GetCount() const override { return mItems.GetCount(); }
  // Items of dropped slots are deleted when owned; new slots start empty.
  void SetCount(int count) override;
  // A deep copy of the same concrete class, owning clones of every item.
  virtual TNFunctionsAggregate* CreateCopy() const = 0;

  const IFunction* GetItem(int index) const { return mItems[index]; }
  // The previous item is deleted when the aggregate owns its items and it is not the new one.
  void SetItem(int index, const IFunction* item);
  bool IsOwned() const { return mOwned == 1; }
  int GetOwnership() const { return mOwned; }
  void SetOwnership(int owned) { mOwned = owned; }

 protected:
  // Deep copy of the slots: every item cloned and owned, empty slots kept empty.
  TNFunctionsAggregate(const TNFunctionsAggregate& other);

  Core::TDynamicVector<const IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> mItems;
  int mOwned;

 private:
  void DeleteItemsFrom(int first);
};

}  // namespace Orvel::Math
