#pragma once
// The values a thread proxy keeps of its source: what it reports, what waits to be applied, and what it last
// applied. They store what they are given, unchanged.
#include <atomic>
#include <bit>
#include <cstdint>

#include "core/string/CCharString.h"
#include "core/threads/CCriticalSection.h"

namespace Orvel::DataModel::Objects {

// A parameter value: one 64-bit double, read and written whole, so it needs no lock. Nothing is clamped or
// narrowed; NaN and infinities are carried as they are.
class CParamFloatValueHolder {
 public:
  using ValueType = double;

  double Get() const { return mValue.load(); }
  void Set(double value) { mValue.store(value); }
  void CopyFrom(const CParamFloatValueHolder& other) { Set(other.Get()); }
  // The same 64 bits: a NaN equals itself, so an unchanged NaN is no change.
  bool Equals(double value) const { return std::bit_cast<uint64_t>(Get()) == std::bit_cast<uint64_t>(value); }
  bool Equals(const CParamFloatValueHolder& other) const { return Equals(other.Get()); }
  // Null: nothing to lock.
  Core::ILock* GetLock() { return nullptr; }

 private:
  std::atomic<double> mValue{0.0};
};

// A text: an owned copy, never null (a null text is kept as ""), with the lock that guards it where it is shared
// between threads. Texts compare by content. The buffer is kept when a text gets shorter, so texts that do not
// grow are stored without allocating.
class CStringValueHolder {
 public:
  using ValueType = const char*;

  // Never null; valid until the next Set or CopyFrom.
  const char* Get() const { return mText.GetText(); }
  void Set(const char* text) { mText.Assign(text != nullptr ? text : "", false); }
  void CopyFrom(const CStringValueHolder& other) { mText.Assign(other.mText, false); }
  bool Equals(const char* text) const { return mText == text; }
  bool Equals(const CStringValueHolder& other) const { return mText == other.mText; }
  Core::ILock* GetLock() { return &mLock; }

 private:
  Core::CCharString mText;
  System::CCriticalSection mLock;
};

}  // namespace Orvel::DataModel::Objects
