/*
 * Stands in for the object behind a wrapper and records how it is used. Getters count reads and
 * setters count writes, so a test can prove that a call did or did not reach the owner. Only the
 * int setter and the two gesture functions fire events.
 */
#pragma once
// A property owner that counts every call made on it, with change and edit-gesture events of its own.
#include "core/events/CEventProvider.h"
#include "core/geometry/C2DSize.h"

namespace OrvelTest {

enum class EMode { kOff = 0, kLow = 1, kHigh = 2 };

// An event provider that counts subscriptions and removals, to prove who touched it.
class CountingProvider : public Orvel::Core::CEventProvider {
 public:
  // Counts first, then really subscribes, so events still arrive.
  void AddListener(Orvel::Core::ICommand* listener) override {
    ++adds;
    CEventProvider::AddListener(listener);
  }
  // Counts calls, not listeners found, so a needless removal shows up too.
  void RemoveAllListener(Orvel::Core::ICommand* listener) override {
    ++removes;
    CEventProvider::RemoveAllListener(listener);
  }
  int adds = 0;
  int removes = 0;
};

class FakeOwner {
 public:
  bool GetBool() const { return ++reads, flag; }
  void SetBool(bool v) { ++writes, flag = v; }
  int GetInt() const { return ++reads, number; }
  // An unchanged value counts as a write but fires nothing.
  void SetInt(int v) {
    ++writes;
    if (v != number && notifyOnChange) changed.Notify();
    number = v;
  }
  EMode GetMode() const { return ++reads, mode; }
  // Takes an int although the getter returns the enum, which gives the tests a property with two
  // types.
  void SetMode(int v) { ++writes, mode = static_cast<EMode>(v); }
  float GetFloat() const { return ++reads, real; }
  void SetFloat(float v) { ++writes, real = v; }
  double GetDouble() const { return ++reads, value; }
  void SetDouble(double v) { ++writes, value = v; }
  const char* GetText() const { return ++reads, text; }
  Orvel::Core::C2DSize GetSize() const { return ++reads, size; }
  void SetSize(const Orvel::Core::C2DSize& s) {
    ++writes;
    size = s;
  }
  // Keeps no gesture state: two calls in a row fire twice.
  void Begin() {
    ++begins;
    begun.Notify();
  }
  void End() {
    ++ends;
    ended.Notify();
  }

  bool flag = false;
  int number = 0;
  EMode mode = EMode::kOff;
  float real = 0.0f;
  double value = 0.0;
  const char* text = "owner";
  Orvel::Core::C2DSize size{100, 40};
  bool notifyOnChange = true;
  // Mutable because the const getters count themselves.
  mutable int reads = 0;
  int writes = 0;
  int begins = 0;
  int ends = 0;
  CountingProvider changed;
  CountingProvider begun;
  CountingProvider ended;
};

}  // namespace OrvelTest
