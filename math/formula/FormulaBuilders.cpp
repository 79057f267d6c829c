/*
 * Turns formula text into a tree of owned function objects. Compile and CompileParametrized parse
 * the text into a CFormulaTree, then a builder walks it recursively from the root, making a
 * constant, variable, operator or call object for each node. TKinds picks the classes that fit the
 * result kind, and the virtual Build methods let derived builders decide what a name means. Null
 * is the one failure signal: a node whose child fails frees what it has built and returns null
 * too, so the whole formula fails. The parametrized builders also register placeholders in a
 * target object, which becomes the result.
 */
#include "math/formula/FormulaBuilders.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "SkinEngine/formula/CFormulaTree.h"
#include "math/composite/CBinaryFunctionComposition.h"
#include "math/composite/CBinaryFunctionsCombination.h"
#include "math/composite/CConstantComposition.h"
#include "math/composite/CConstantsCombination.h"
#include "math/composite/CFunctionsCombination.h"
#include "math/composite/CFunctionsComposition.h"
#include "math/library/FunctionsLibrary.h"
#include "math/library/TFunction.h"

using namespace Orvel::Math;
using Node = CFormulaTree::Node;

namespace {

constexpr double kPi = 3.141592653589793;

// What a builder makes for each kind of result.
template <class I>
struct TKinds;

template <>
struct TKinds<IConstant> {
  using Constant = CConstant;
  // The final true hands a, b and f to the new object, which deletes them; the other Combine and
  // Compose functions pass ownership the same way.
  static IConstant* Combine(IConstant* a, IConstant* b, IBinaryFunction* f) {
    return new CConstantsCombination(a, b, f, true);
  }
  static IConstant* Compose(IFunction* f, IConstant* operand) { return new CConstantComposition(f, operand, true); }
};

template <>
struct TKinds<IFunction> {
  using Constant = CConstantFunction;
  static IFunction* Combine(IFunction* a, IFunction* b, IBinaryFunction* f) {
    return new CFunctionsCombination(a, b, f, true);
  }
  static IFunction* Compose(IFunction* f, IFunction* operand) {
    auto* chain = new CFunctionsComposition(2, true);
    // The operand goes in slot 0 and the outer function in slot 1, so for the sine of x the chain
    // holds x first and sine second. The count of 2 given to the constructor makes both slots
    // exist before SetItem writes to them.
    chain->SetItem(0, operand);
    chain->SetItem(1, f);
    return chain;
  }
};

template <>
struct TKinds<IBinaryFunction> {
  using Constant = CConstantBinaryFunction;
  static IBinaryFunction* Combine(IBinaryFunction* a, IBinaryFunction* b, IBinaryFunction* f) {
    return new CBinaryFunctionsCombination(a, b, f, true);
  }
  static IBinaryFunction* Compose(IFunction* f, IBinaryFunction* operand) {
    return new CBinaryFunctionComposition(f, operand, true);
  }
};

template <double (*K)(double)>
IFunction* NewFunction() {
  // A clone is handed out because the object that receives it will own and delete it, which must
  // not happen to the instance behind GetInstance.
  return TFunction<K>::GetInstance()->Clone();
}
template <double (*K)(double, double)>
IBinaryFunction* NewBinary() {
  return TBinaryFunction<K>::GetInstance()->Clone();
}

IBinaryFunction* NewOperator(int type) {
  namespace L = FunctionsLibrary;
  switch (type) {
    case kTokOr:
      return NewBinary<&L::Or>();
    case kTokAnd:
      return NewBinary<&L::And>();
    case kTokEquals:
      return NewBinary<&L::Equality>();
    case kTokNotEquals:
      return NewBinary<&L::NotEqual>();
    case kTokLth:
      return NewBinary<&L::LowerThan>();
    case kTokLtEq:
      return NewBinary<&L::LowerThanEqual>();
    case kTokGt:
      return NewBinary<&L::GreaterThan>();
    case kTokGtEq:
      return NewBinary<&L::GreaterThanEqual>();
    case kTokPlus:
      return NewBinary<&L::Sum>();
    case kTokMinus:
      return NewBinary<&L::Difference>();
    case kTokMult:
      return NewBinary<&L::Product>();
    case kTokDiv:
      return NewBinary<&L::Division>();
    case kTokMod:
      return NewBinary<&L::Modulo>();
    case kTokPow:
      return NewBinary<&L::Power>();
    default:
      // Combine treats a null function as a failed node, so a type without a case here makes the
      // formula fail.
      return nullptr;
  }
}

IFunction* NewNamedFunction(const std::string& name) {
  namespace L = FunctionsLibrary;
  struct Entry {
    const char* name;
    IFunction* (*make)();
  };
  // Holds factories rather than objects, so nothing is allocated until a name matches. The
  // comparison is case-sensitive: "sin" is found, while "Sin" is not, and a parametrized builder
  // then takes "Sin" for a curve name.
  static const Entry kTable[] = {
      {"exp", &NewFunction<&L::Exp>},     {"log", &NewFunction<&L::Log>},   {"cosh", &NewFunction<&L::Cosh>},
      {"sinh", &NewFunction<&L::Sinh>},   {"tanh", &NewFunction<&L::Tanh>}, {"sqrt", &NewFunction<&L::SquareRoot>},
      {"cos", &NewFunction<&L::Cos>},     {"sin", &NewFunction<&L::Sin>},   {"tan", &NewFunction<&L::Tan>},
      {"floor", &NewFunction<&L::Floor>}, {"ceil", &NewFunction<&L::Ceil>}, {"round", &NewFunction<&L::Round>},
      {"abs", &NewFunction<&L::Abs>},
  };
  for (const Entry& e : kTable)
    if (name == e.name) return e.make();
  return nullptr;
}

bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  // from_chars ignores the locale, so the decimal separator is a point everywhere. Integer text is
  // read as a double as well, and a value out of range, such as 1e999, is reported as an error
  // instead of becoming infinity.
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p != text.data();
}

}  // namespace

// The walk shared by every builder; the parametrized forms change how names are resolved.
template <class I>
class TLocalFormulaBuilder {
 public:
  using Kinds = TKinds<I>;

  explicit TLocalFormulaBuilder(const CFormulaTree& tree) : mTree(tree) {}

  // Returns a new object owned by the caller, or null. Children are built through this same
  // method, so the overrides of a derived builder apply at every depth.
  I* Build(const Node& node) {
    switch (node.type) {
      case kTokParam:
        return BuildParam(node);
      case kTokNegate:
        return BuildComposition(node, NewFunction<&FunctionsLibrary::Negate>());
      case kTokNot:
        return BuildComposition(node, NewFunction<&FunctionsLibrary::Not>());
      case kTokInteger:
      case kTokFloat: {
        double value = 0;
        return ParseNumber(node.text, value) ? new typename Kinds::Constant(value) : nullptr;
      }
      case kTokBoolean:
        if (node.text == "true") return new typename Kinds::Constant(1.0);
        if (node.text == "false") return new typename Kinds::Constant(0.0);
        return nullptr;
      case kTokIdent:
        // The number of arguments picks the handler before the name is looked at, so one name can
        // mean different things with one and with two arguments.
        switch (mTree.GetChildCount(node)) {
          case 1:
            return BuildUnaryCall(node);
          case 2:
            return BuildBinaryCall(node);
          case 3:
            return BuildTernaryCall(node);
          default:
            return nullptr;
        }
      default:
        // Relies on the binary operators lying between kTokOr and kTokPow in the token order. A
        // new operator needs a place in that range and a case in NewOperator; without either, its
        // node gives null.
        if (node.type >= kTokOr && node.type <= kTokPow) return BuildOperation(node);
        return nullptr;  // strings and dates mean nothing in a formula
    }
  }

 protected:
  // Takes ownership of function.
  virtual I* BuildComposition(const Node& node, IFunction* function) {
    // Held from the first line so that each early return frees the function. Both pointers are
    // released only once the operand exists.
    std::unique_ptr<IFunction> f(function);
    if (mTree.GetChildCount(node) != 1 || !f) return nullptr;
    std::unique_ptr<I> operand(Build(mTree.GetChild(node, 0)));
    if (!operand) return nullptr;
    return Kinds::Compose(f.release(), operand.release());
  }

  virtual I* BuildParam(const Node& node) {
    const std::string* name = ParamName(node);
    if (!name) return nullptr;
    // Tested before BuildVariable, so "pi" is the constant even when the caller names a variable
    // "pi".
    if (*name == "pi") return new typename Kinds::Constant(kPi);
    return BuildVariable(*name);
  }

  virtual I* BuildUnaryCall(const Node& node) {
    if (mTree.GetChildCount(node) != 1) return nullptr;
    IFunction* f = NewNamedFunction(node.text);
    return f ? BuildComposition(node, f) : nullptr;
  }

  virtual I* BuildBinaryCall(const Node& node) {
    if (mTree.GetChildCount(node) != 2) return nullptr;
    if (node.text == "min") return Combine(node, NewBinary<&FunctionsLibrary::Min>());
    if (node.text == "max") return Combine(node, NewBinary<&FunctionsLibrary::Max>());
    return nullptr;
  }

  // No builder here overrides this, so a call with three arguments makes the formula fail, in the
  // parametrized forms too.
  virtual I* BuildTernaryCall(const Node&) { return nullptr; }

  // A variable of the builder's kind, or null.
  virtual I* BuildVariable(const std::string&) { return nullptr; }

  // The two children combined under function (ownership taken).
  I* Combine(const Node& node, IBinaryFunction* function) {
    // Takes the function first so that a failing child frees it. For a plus node over 2 and 3, the
    // two constants are built left to right and joined under Sum; the value 5 appears only when
    // the result is evaluated.
    std::unique_ptr<IBinaryFunction> f(function);
    if (mTree.GetChildCount(node) != 2 || !f) return nullptr;
    std::unique_ptr<I> first(Build(mTree.GetChild(node, 0)));
    if (!first) return nullptr;
    std::unique_ptr<I> second(Build(mTree.GetChild(node, 1)));
    if (!second) return nullptr;
    return Kinds::Combine(first.release(), second.release(), f.release());
  }

  // The name is the text of the node's single child. The pointer refers into the tree and is valid
  // only as long as the tree is.
  const std::string* ParamName(const Node& node) const {
    if (mTree.GetChildCount(node) != 1) return nullptr;
    return &mTree.GetChild(node, 0).text;
  }

  // Held by reference, so the tree must outlive the builder; the compile functions declare it
  // first for that reason.
  const CFormulaTree& mTree;

 private:
  I* BuildOperation(const Node& node) { return Combine(node, NewOperator(node.type)); }
};

// Leaves BuildVariable returning null, so "pi" is the only name a constant formula accepts.
class CConstantFormulaBuilder : public TLocalFormulaBuilder<IConstant> {
 public:
  using TLocalFormulaBuilder::TLocalFormulaBuilder;
};

class CFunctionFormulaBuilder : public TLocalFormulaBuilder<IFunction> {
 public:
  CFunctionFormulaBuilder(const CFormulaTree& tree, const char* variable)
      : TLocalFormulaBuilder(tree), mVariable(variable ? variable : "") {}

 protected:
  IFunction* BuildVariable(const std::string& name) override {
    // An empty mVariable stands for no variable; the check keeps a parameter node with empty text
    // from matching it.
    return !mVariable.empty() && name == mVariable ? NewFunction<&FunctionsLibrary::Identity>() : nullptr;
  }

 private:
  std::string mVariable;
};

class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<IBinaryFunction> {
 public:
  CBinaryFunctionFormulaBuilder(const CFormulaTree& tree, const char* xName, const char* yName)
      : TLocalFormulaBuilder(tree), mX(xName ? xName : ""), mY(yName ? yName : "") {}

 protected:
  IBinaryFunction* BuildVariable(const std::string& name) override {
    // The x name is tested first, so if both names are equal the name means x.
    if (!mX.empty() && name == mX) return NewBinary<&FunctionsLibrary::X>();
    if (!mY.empty() && name == mY) return NewBinary<&FunctionsLibrary::Y>();
    return nullptr;
  }

 private:
  std::string mX, mY;
};

namespace {
// Maps a result kind to its plain builder, so the parametrized template below inherits the right
// handling of variables.
template <class I>
struct TPlainBuilder;
template <>
struct TPlainBuilder<IConstant> {
  using Type = CConstantFormulaBuilder;
};
template <>
struct TPlainBuilder<IFunction> {
  using Type = CFunctionFormulaBuilder;
};
template <>
struct TPlainBuilder<IBinaryFunction> {
  using Type = CBinaryFunctionFormulaBuilder;
};
}  // namespace

// Free names become placeholders listed in the target.
template <class I>
class TParametrizedFunctionFormulaBuilder : public TPlainBuilder<I>::Type {
 public:
  using Base = typename TPlainBuilder<I>::Type;
  // Names follows the constructor of the base: none for a constant, one variable name for a
  // function, two for a binary function.
  template <class... Names>
  TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I>* target, const CFormulaTree& tree, Names... names)
      : Base(tree, names...), mTarget(target) {}

 protected:
  I* BuildParam(const Node& node) override {
    // Variables and "pi" are resolved first, so they are never listed as parameters.
    if (I* known = Base::BuildParam(node)) return known;
    const std::string* name = this->ParamName(node);
    if (!name || name->empty() || !mTarget) return nullptr;
    // Starts at 0, the value the parameter has until SetParameter is called. Each use of a name
    // makes its own placeholder: a name used twice has two entries in one list, and binding it
    // sets both.
    auto* placeholder = new typename TParametrizedFunction<I>::Parameter(0.0);
    mTarget->AddParameter(name->c_str(), placeholder);
    return placeholder;
  }

  I* BuildUnaryCall(const Node& node) override {
    // Null means either an unknown name or a library function whose operand failed. In the second
    // case the operand is built again below and fails again, so the result is still null.
    if (I* known = Base::BuildUnaryCall(node)) return known;
    if (node.text.empty() || !mTarget || this->mTree.GetChildCount(node) != 1) return nullptr;
    auto* curve = new CFunctionProxy();
    // Listed before the operand is built, so when a curve is applied to itself the outer
    // placeholder comes first in the list, and SetCurve makes that one the owner of the bound
    // clone.
    mTarget->AddCurve(node.text.c_str(), curve);
    return this->BuildComposition(node, curve);
  }

  I* BuildBinaryCall(const Node& node) override {
    if (I* known = Base::BuildBinaryCall(node)) return known;
    if (node.text.empty() || !mTarget || this->mTree.GetChildCount(node) != 2) return nullptr;
    // As with curves, any two-argument name other than "min" and "max" becomes a surface, and
    // Combine takes ownership of the proxy.
    auto* surface = new CBinaryFunctionProxy();
    mTarget->AddSurface(node.text.c_str(), surface);
    return this->Combine(node, surface);
  }

 private:
  TParametrizedFunction<I>* mTarget;
};

class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IFunction> {
 public:
  using TParametrizedFunctionFormulaBuilder::TParametrizedFunctionFormulaBuilder;
};

class CParametrizedBinaryFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<IBinaryFunction> {
 public:
  using TParametrizedFunctionFormulaBuilder::TParametrizedFunctionFormulaBuilder;
};

namespace {

// The variable names go straight to the builder's constructor. Running out of memory gives null,
// just like text that does not parse.
template <class Builder, class I, class... Names>
I* Compile(const char* text, Names... names) {
  if (!text) return nullptr;
  try {
    CFormulaTree tree;
    if (!tree.Parse(text)) return nullptr;
    Builder builder(tree, names...);
    return builder.Build(tree.Root());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

template <class Builder, class I, class... Names>
TIParametrizedFunction<I>* CompileParametrized(const char* text, Names... names) {
  if (!text) return nullptr;
  try {
    CFormulaTree tree;
    if (!tree.Parse(text)) return nullptr;
    // Created before the builder, which registers placeholders in it during the walk.
    auto target = std::make_unique<TParametrizedFunction<I>>();
    Builder builder(target.get(), tree, names...);
    I* root = builder.Build(tree.Root());
    // The lists in target may now point at deleted placeholders, but its destructor deletes only
    // its function, which is still null, and does not follow the listed pointers.
    if (!root) return nullptr;  // the placeholders died with the partial objects
    // From here target owns the root and, through it, the listed placeholders, so the lists stay
    // valid as long as this function is held.
    target->SetFunction(root);
    return target.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

IConstant* CreateConstantFromFormula(const char* text) {
  return Compile<CConstantFormulaBuilder, IConstant>(text);
}

IFunction* CreateFunctionFromFormula(const char* text, const char* variable) {
  return Compile<CFunctionFormulaBuilder, IFunction>(text, variable);
}

TIParametrizedFunction<IConstant>* CreateParametrizedConstantFromFormula(const char* text) {
  return CompileParametrized<TParametrizedFunctionFormulaBuilder<IConstant>, IConstant>(text);
}

// The variable itself is not listed as a parameter. With a null variable, every parameter name
// except "pi" is.
TIParametrizedFunction<IFunction>* CreateParametrizedFunctionFromFormula(const char* text, const char* variable) {
  return CompileParametrized<CParametrizedFunctionFormulaBuilder, IFunction>(text, variable);
}

TIParametrizedFunction<IBinaryFunction>* CreateParametrizedBinaryFunctionFromFormula(const char* text,
                                                                                     const char* xName,
                                                                                     const char* yName) {
  return CompileParametrized<CParametrizedBinaryFunctionFormulaBuilder, IBinaryFunction>(text, xName, yName);
}
