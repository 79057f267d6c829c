#pragma once
// A compiled formula with free names: each parameter, curve or surface name of the text is a placeholder
// inside the function object, and binding a name changes every placeholder of it in place. The function
// object keeps its identity, so whoever evaluates it sees the bound values.
#include <vector>

#include "core/attributes/TStdConstValueIterator.h"
#include "core/serialization/TTextHashTable.h"
#include "math/functions/CConstant.h"
#include "math/proxies/CFunctionProxy.h"

namespace Orvel::Math {

template <class I>
class TIParametrizedFunction {
 public:
  virtual I* GetFunction() const = 0;
  // Each is true when at least one placeholder of that name took the value.
  virtual bool SetParameter(const char* name, double value) = 0;
  // The placeholders forward to one clone of the object; a second binding replaces the first.
  virtual bool SetCurve(const char* name, const IFunction& curve) = 0;
  virtual bool SetSurface(const char* name, const IBinaryFunction& surface) = 0;
  // New iterators (the caller deletes them) over the names; they must not outlive this object.
  virtual Containers::IConstValueIterator<const char*>* GetParameterNames() const = 0;
  virtual Containers::IConstValueIterator<const char*>* GetCurveNames() const = 0;
  virtual Containers::IConstValueIterator<const char*>* GetSurfaceNames() const = 0;
  virtual ~TIParametrizedFunction() = default;
};

namespace Detail {
template <class I>
struct TParameterPlaceholder;
template <>
struct TParameterPlaceholder<IConstant> {
  using Type = CConstant;
};
template <>
struct TParameterPlaceholder<IFunction> {
  using Type = CConstantFunction;
};
template <>
struct TParameterPlaceholder<IBinaryFunction> {
  using Type = CConstantBinaryFunction;
};
}  // namespace Detail

}  // namespace Orvel::Math

template <class I>
class TParametrizedFunction : public virtual Orvel::Math::TIParametrizedFunction<I> {
 public:
  using Parameter = typename Orvel::Math::Detail::TParameterPlaceholder<I>::Type;
  using CurvePlaceholder = Orvel::Math::CFunctionProxy;
  using SurfacePlaceholder = Orvel::Math::CBinaryFunctionProxy;

  TParametrizedFunction() = default;
  TParametrizedFunction(const TParametrizedFunction&) = delete;
  TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;
  // The lists only point at placeholders; the function object owns them and goes last.
  ~TParametrizedFunction() override { delete mFunction; }

  I* GetFunction() const override { return mFunction; }

  bool SetParameter(const char* name, double value) override {
    bool any = false;
    if (auto* list = Find(mParameters, name))
      for (Parameter* p : *list)
        if (p) {
          p->SetValue(value);
          any = true;
        }
    return any;
  }

  bool SetCurve(const char* name, const Orvel::Math::IFunction& curve) override {
    return Bind(Find(mCurves, name), curve);
  }

  bool SetSurface(const char* name, const Orvel::Math::IBinaryFunction& surface) override {
    return Bind(Find(mSurfaces, name), surface);
  }

  Orvel::Containers::IConstValueIterator<const char*>* GetParameterNames() const override {
    return new NameIterator<Parameter>(mParameters);
  }
  Orvel::Containers::IConstValueIterator<const char*>* GetCurveNames() const override {
    return new NameIterator<CurvePlaceholder>(mCurves);
  }
  Orvel::Containers::IConstValueIterator<const char*>* GetSurfaceNames() const override {
    return new NameIterator<SurfacePlaceholder>(mSurfaces);
  }

  // Holds the compiled object (ownership passes), destroying the one held before.
  virtual void SetFunction(I* function) {
    if (function != mFunction) delete mFunction;
    mFunction = function;
  }

  // Used by the formula builders while compiling: placeholders are listed in creation order.
  void AddParameter(const char* name, Parameter* p) { ListOf(mParameters, name).push_back(p); }
  void AddCurve(const char* name, CurvePlaceholder* p) { ListOf(mCurves, name).push_back(p); }
  void AddSurface(const char* name, SurfacePlaceholder* p) { ListOf(mSurfaces, name).push_back(p); }

 private:
  template <class P>
  using Table = Orvel::Serialization::TTextHashTable<std::vector<P*>>;
  template <class P>
  using NameIterator = Orvel::Containers::TStdConstValueIterator<Table<P>, Orvel::Containers::TStdPairFirstValueAccess>;

  template <class P>
  static std::vector<P*>* Find(const Table<P>& table, const char* name) {
    if (!name) return nullptr;
    auto* entry = table.Find(name);
    return entry && !entry->value.empty() ? &entry->value : nullptr;
  }

  template <class P>
  static std::vector<P*>& ListOf(Table<P>& table, const char* name) {
    auto* entry = table.Find(name);
    if (!entry) entry = table.Insert(name, std::vector<P*>());
    return entry->value;
  }

  // The first placeholder owns the one clone; the others share it. A clone owned before is destroyed.
  template <class P, class F>
  static bool Bind(std::vector<P*>* list, const F& object) {
    if (!list) return false;
    const F* copy = nullptr;
    bool first = true;
    for (P* placeholder : *list) {
      if (!placeholder) continue;
      if (!copy) copy = object.Clone();
      placeholder->GetHolder().Set(copy, first ? 1 : 0);
      first = false;
    }
    return copy != nullptr;
  }

  Table<Parameter> mParameters;
  Table<CurvePlaceholder> mCurves;
  Table<SurfacePlaceholder> mSurfaces;
  I* mFunction = nullptr;
};
