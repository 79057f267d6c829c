#pragma once
// Invokers and sources for the thread proxy tests: a proxy-side queue the test drains by hand, a source side
// that runs inline, sources that store what they are given, and values whose instances are counted.
#include <utility>
#include <vector>

#include "core/loop/IThreadInvoker.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "datamodel/proxies/TObjectMTProxy.h"

namespace OrvelTest {

using Orvel::Core::ICommand;

// Runs synchronous calls at once, on the calling thread.
class CInlineInvoker : public Orvel::System::IThreadInvoker {
 public:
  bool InvokeSync(ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool InvokeAsync(ICommand* command, bool owned) override { return InvokeSync(command, owned); }
};

// Queues asynchronous calls until the test runs them; its queue is reserved, so posting allocates nothing.
class CManualInvoker : public Orvel::System::IThreadInvoker {
 public:
  CManualInvoker() { mQueue.reserve(4096); }
  ~CManualInvoker() override { Discard(); }

  bool InvokeSync(ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool InvokeAsync(ICommand* command, bool owned) override {
    mQueue.emplace_back(command, owned);
    ++mPosts;
    return true;
  }
  // Runs what is queued, in order, also what those calls post. Returns how many ran.
  int RunAll() {
    int ran = 0;
    for (size_t i = 0; i < mQueue.size(); ++i, ++ran) {
      auto [command, owned] = mQueue[i];
      command->Execute();
      if (owned) delete command;
    }
    mQueue.clear();
    return ran;
  }
  void Discard() {
    for (auto [command, owned] : mQueue) {
      if (owned) delete command;
    }
    mQueue.clear();
  }
  int Queued() const { return static_cast<int>(mQueue.size()); }
  // Posts since the last call.
  int TakePosts() { return std::exchange(mPosts, 0); }

 private:
  std::vector<std::pair<ICommand*, bool>> mQueue;
  int mPosts = 0;
};

// A parameter that stores and announces every value it is given, unclamped (NaN and infinities too); its
// description comes from an ordinary parameter.
class CPlainParam : public virtual Orvel::DataModel::Objects::ICaptureParam {
 public:
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return mChanged; }
  double GetValue() const override { return mValue; }
  const Orvel::DataModel::IConstObjectInfo& GetObjectInfo() const override { return mDescribed.GetObjectInfo(); }
  const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() const override {
    return static_cast<const Orvel::DataModel::Objects::CCaptureParam&>(mDescribed).GetInfo();
  }
  void SetValue(double value) override {
    mValue = value;
    mChanged.Notify();
  }
  void BeginCapture() override { mDescribed.BeginCapture(); }
  void EndCapture() override { mDescribed.EndCapture(); }
  Orvel::Core::IEventProvider& GetCaptureBegunEvent() const override { return mDescribed.GetCaptureBegunEvent(); }
  Orvel::Core::IEventProvider& GetCaptureEndedEvent() const override { return mDescribed.GetCaptureEndedEvent(); }
  bool IsCaptured() const override { return mDescribed.IsCaptured(); }

 private:
  Orvel::DataModel::Objects::CCaptureParam mDescribed;
  mutable Orvel::Core::CEventProvider mChanged;
  double mValue = 0;
};

// A text that announces every SetValue, changed or not.
class CAnnouncingString : public Orvel::DataModel::Objects::CCaptureString {
 public:
  void SetValue(const char* text) override {
    StoreValue(text);
    mValueChangedEvent.Notify();
  }
};

// Live instances of the counted values below.
inline int gLiveValues = 0;

// f(x) = k·x.
class CCountedLine : public Orvel::Math::IFunction {
 public:
  explicit CCountedLine(double k) : mK(k) { ++gLiveValues; }
  ~CCountedLine() override { --gLiveValues; }
  double GetValue(double x) const override { return mK * x; }
  IFunction* Clone() const override { return new CCountedLine(mK); }
  const char* GetClassId() const override { return "{counted-line}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

 private:
  double mK;
};

// f(x, y) = k·x + y.
class CCountedPlane : public Orvel::Math::IBinaryFunction {
 public:
  explicit CCountedPlane(double k) : mK(k) { ++gLiveValues; }
  ~CCountedPlane() override { --gLiveValues; }
  double GetValue(double x, double y) const override { return mK * x + y; }
  IBinaryFunction* Clone() const override { return new CCountedPlane(mK); }
  const char* GetClassId() const override { return "{counted-plane}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

 private:
  double mK;
};

// A custom property value holding one number.
class CCountedProperty : public Orvel::DataModel::Objects::IDynamicPropertyValue {
 public:
  explicit CCountedProperty(double k) : mK(k) { ++gLiveValues; }
  ~CCountedProperty() override { --gLiveValues; }
  double Get() const { return mK; }
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  IDynamicPropertyValue* Clone() const override { return new CCountedProperty(mK); }
  bool IsEqual(const IDynamicPropertyValue& other) const override {
    auto* counted = dynamic_cast<const CCountedProperty*>(&other);
    return counted != nullptr && counted->mK == mK;
  }
  const char* GetClassId() const override { return "{counted-property}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

 private:
  double mK;
};

// What the typed object tests need of each kind: the proxies, the source, a counted value made from a number and
// the number read back.
struct CurveKind {
  using Proxy = Orvel::DataModel::CCurveMTProxy;
  using ConstProxy = Orvel::DataModel::CConstCurveMTProxy;
  using Source = Orvel::DataModel::Objects::CCaptureCurve;
  using Value = CCountedLine;
  static double Read(const Orvel::Math::IFunction& value) { return value.GetValue(1); }
};

struct SurfaceKind {
  using Proxy = Orvel::DataModel::CSurfaceMTProxy;
  using ConstProxy = Orvel::DataModel::CConstSurfaceMTProxy;
  using Source = Orvel::DataModel::Objects::CCaptureSurface;
  using Value = CCountedPlane;
  static double Read(const Orvel::Math::IBinaryFunction& value) { return value.GetValue(1, 0); }
};

struct CustomPropertyKind {
  using Proxy = Orvel::DataModel::CCustomPropertyMTProxy;
  using ConstProxy = Orvel::DataModel::CConstCustomPropertyMTProxy;
  using Source = Orvel::DataModel::Objects::CCaptureCustomProperty;
  using Value = CCountedProperty;
  static double Read(const Orvel::DataModel::Objects::IDynamicPropertyValue& value) {
    auto* counted = dynamic_cast<const CCountedProperty*>(&value);
    return counted != nullptr ? counted->Get() : -1;
  }
};

}  // namespace OrvelTest
