#pragma once
// A read-only walk over the elements of a list, each seen through an interface: GoToFirst, then GoToNext until IsEnd.

namespace Orvel::Containers {

template <class I>
class IConstIterator {
 public:
  virtual bool IsEnd() const = 0;
  virtual void GoToEnd() = 0;
  virtual void GoToFirst() = 0;
  virtual void GoToNext() = 0;
  // Valid only while not IsEnd.
  virtual const I& GetCurrent() const = 0;
  virtual ~IConstIterator() = default;
};

// Walks an indexable standard container (not owned, read through) whose elements Converter::Get turns into I.
template <class I, class Container, class Converter>
class TStdConstIterator : public virtual IConstIterator<I> {
 public:
  explicit TStdConstIterator(const Container& container) : mContainer(container), mIndex(container.size()) {}

  bool IsEnd() const override { return mIndex >= mContainer.size(); }
  void GoToEnd() override { mIndex = mContainer.size(); }
  void GoToFirst() override { mIndex = 0; }
  void GoToNext() override {
    if (mIndex < mContainer.size()) ++mIndex;
  }
  const I& GetCurrent() const override { return Converter::Get(mContainer[mIndex]); }

 private:
  const Container& mContainer;
  typename Container::size_type mIndex;
};

}  // namespace Orvel::Containers
