#pragma once
// Model objects whose value is a formula over other model objects: every free name of the compiled formula is a
// placeholder, and each name is bound to the object that has it as identifier, so the formula follows its inputs.
#include <memory>
#include <string>
#include <unordered_map>

#include "core/commands/TCommand.h"
#include "core/log/IMessageLog.h"
#include "datamodel/derived/CConstantToCaptureParamAdapter.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/wrappers/TICaptureObjectWrapper.h"
#include "math/formula/TParametrizedFunction.h"

namespace Orvel::DataModel::Objects {

namespace Detail {
// Pushes a bound source's current value into the placeholders of its name; true when the name has any.
template <class F>
bool PushValue(Math::TIParametrizedFunction<F>& function, const char* name, const IConstCaptureParam& source) {
  return function.SetParameter(name, source.GetValue());
}
template <class F>
bool PushValue(Math::TIParametrizedFunction<F>& function, const char* name, const IConstCaptureCurve& source) {
  return function.SetCurve(name, source.GetValue());
}
template <class F>
bool PushValue(Math::TIParametrizedFunction<F>& function, const char* name, const IConstCaptureSurface& source) {
  return function.SetSurface(name, source.GetValue());
}
}  // namespace Detail

// F: the function kind (IConstant, IFunction, IBinaryFunction); Base: the read-only object shown (built over the
// formula's function, which it borrows); T and Info: the value and description of that object. No lock: pushes
// run on the thread that notifies a bound source.
template <class F, class Base, class T, class Info>
class TParametrizedCaptureObject : public Base, public virtual TIConstCaptureObjectWrapper<T, Info> {
 public:
  using IParametrizedFunction = Math::TIParametrizedFunction<F>;

  // One binding of a name to a source object.
  template <class S>
  class THandler {
   public:
    THandler(TParametrizedCaptureObject* owner, const char* name, const S* source)
        : mOwner(owner), mName(name), mSource(source) {
      mSource->GetCaptureBegunEvent().AddListener(&mCaptureBegun);
      mSource->GetCaptureEndedEvent().AddListener(&mCaptureEnded);
      mSource->GetValueChangedEvent().AddListener(&mValueChanged);
    }
    ~THandler() {
      mSource->GetCaptureBegunEvent().RemoveAllListener(&mCaptureBegun);
      mSource->GetCaptureEndedEvent().RemoveAllListener(&mCaptureEnded);
      mSource->GetValueChangedEvent().RemoveAllListener(&mValueChanged);
    }
    THandler(const THandler&) = delete;
    THandler& operator=(const THandler&) = delete;

    // Values are not compared: every notification of the source reaches the formula's listeners.
    void OnValueChanged() {
      if (Detail::PushValue(*mOwner->mFunction, mName.c_str(), *mSource)) mOwner->mValueChangedEvent.Notify();
    }
    void OnCaptureBegun() { mOwner->OnCaptureBegun(); }
    void OnCaptureEnded() { mOwner->OnCaptureEnded(); }
    const S* GetSource() const { return mSource; }

   private:
    TParametrizedCaptureObject* mOwner;
    std::string mName;
    const S* mSource;
    Core::TCommand<THandler> mCaptureBegun{this, &THandler::OnCaptureBegun};
    Core::TCommand<THandler> mCaptureEnded{this, &THandler::OnCaptureEnded};
    Core::TCommand<THandler> mValueChanged{this, &THandler::OnValueChanged};
  };

  // Takes ownership of the function, which must not be null.
  explicit TParametrizedCaptureObject(IParametrizedFunction* function)
      : Base(function->GetFunction(), 0),
        mFunction(function),
        mParameters(kBuckets),
        mCurves(kBuckets),
        mSurfaces(kBuckets) {}
  ~TParametrizedCaptureObject() override { TParametrizedCaptureObject::Disconnect(); }
  TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
  TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

  // Binding a name again detaches its first source. A binding leaves the gesture counter alone.
  void ConnectParameter(const char* name, const IConstCaptureParam& source) { Bind(mParameters, name, source); }
  void ConnectCurve(const char* name, const IConstCaptureCurve& source) { Bind(mCurves, name, source); }
  void ConnectSurface(const char* name, const IConstCaptureSurface& source) { Bind(mSurfaces, name, source); }
  // The names the skin model's binding commands use.
  void BindParameter(const char* name, const IConstCaptureParam& source) { ConnectParameter(name, source); }
  void BindCurve(const char* name, const IConstCaptureCurve& source) { ConnectCurve(name, source); }
  void BindSurface(const char* name, const IConstCaptureSurface& source) { ConnectSurface(name, source); }

  // Drops every binding without notifying; the placeholders keep the last values pushed.
  void Disconnect() override {
    mCaptureCount = 0;
    mParameters.clear();
    mCurves.clear();
    mSurfaces.clear();
  }

  const IParametrizedFunction& GetParametrizedFunction() const { return *mFunction; }
  int GetBindingsCount() const { return static_cast<int>(mParameters.size() + mCurves.size() + mSurfaces.size()); }
  int GetCaptureCount() const { return mCaptureCount; }

 private:
  static constexpr size_t kBuckets = 100;
  template <class S>
  using Table = std::unordered_map<std::string, std::unique_ptr<THandler<S>>>;

  template <class S>
  void Bind(Table<S>& table, const char* name, const S& source) {
    if (name == nullptr) return;
    const std::string key(name);
    table.erase(key);
    auto handler = std::make_unique<THandler<S>>(this, name, &source);
    if (Detail::PushValue(*mFunction, name, source)) this->mValueChangedEvent.Notify();
    table.emplace(key, std::move(handler));
  }

  // Overlapping gestures on several sources show as one gesture, from the first begin to the last end.
  void OnCaptureBegun() {
    if (mCaptureCount++ == 0) this->mCaptureBegunEvent.Notify();
  }
  void OnCaptureEnded() {
    if (--mCaptureCount == 0) this->mCaptureEndedEvent.Notify();
  }

  std::unique_ptr<IParametrizedFunction> mFunction;
  Table<IConstCaptureParam> mParameters;
  Table<IConstCaptureCurve> mCurves;
  Table<IConstCaptureSurface> mSurfaces;
  int mCaptureCount = 0;
};

using CParametrizedCaptureParam =
    TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter, double, IConstParamInfo>;
using CParametrizedCaptureCurve =
    TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve, const Math::IFunction&, IConstCurveInfo>;
using CParametrizedCaptureSurface = TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                                                               const Math::IBinaryFunction&, IConstSurfaceInfo>;

// The skin model's pre-parse step for a formula element: reports an invalid formula (null function) to the log and
// answers false; otherwise requests every parameter, then curve, then surface name of the formula from the
// exposure registry (anything with Request(const char*)) so the named objects get created, and answers true.
template <class Exposure, class F>
bool DeclareFormulaReferences(Core::IMessageLog* log, Exposure& exposure, const char* id,
                              const Math::TIParametrizedFunction<F>* function) {
  if (function == nullptr) {
    if (log != nullptr) {
      const std::string text = std::string(id != nullptr ? id : "") + ": cannot create object (invalid formula)";
      log->AddMessage(Core::kMessageError, text.c_str(), 0);
    }
    return false;
  }
  using Names = Containers::IConstValueIterator<const char*>;
  Names* lists[] = {function->GetParameterNames(), function->GetCurveNames(), function->GetSurfaceNames()};
  for (Names* names : lists) {
    if (names == nullptr) continue;
    for (names->First(); !names->IsDone(); names->Next()) exposure.Request(names->Current());
    delete names;
  }
  return true;
}

}  // namespace Orvel::DataModel::Objects
