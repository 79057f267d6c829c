/*
 * Holds one flag that starts clean and, once set, stays set however often it is read, until Clear.
 */
#pragma once
// A changed-since-last-look flag.

namespace Orvel::Core {

class IDirty {
 public:
  virtual bool IsDirty() const = 0;
  virtual void Clear() = 0;
  virtual void SetDirty() = 0;
  virtual ~IDirty() = default;
};

class CDirty : public virtual IDirty {
 public:
  CDirty() = default;
  // The copy inherits the current flag, then changes independently of the source.
  CDirty(const CDirty& other) : IDirty(), mDirty(other.mDirty) {}
  CDirty& operator=(const CDirty& other) {
    mDirty = other.mDirty;
    return *this;
  }

  bool IsDirty() const override { return mDirty; }
  void Clear() override { mDirty = false; }
  void SetDirty() override { mDirty = true; }

 private:
  bool mDirty = false;
};

}  // namespace Orvel::Core
