// Formula texts from skins and models through the parser and every builder entry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "SkinEngine/formula/CFormulaTree.h"
#include "math/formula/FormulaBuilders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Orvel::Math;
  // The copy adds the terminator that the raw bytes lack; c_str readers stop at the first zero
  // byte.
  const std::string text(reinterpret_cast<const char*>(data), size);
  CFormulaTree tree;
  // The builders are tried only with texts that parse.
  if (!tree.Parse(text.c_str())) return 0;
  (void)tree.ToString();
  std::unique_ptr<IConstant> c(CreateConstantFromFormula(text.c_str()));
  // Null is a normal outcome here: min(1, 2, 3) is a well-formed call, yet no builder accepts it.
  if (c) (void)c->GetValue();
  std::unique_ptr<IFunction> f(CreateFunctionFromFormula(text.c_str(), "x"));
  if (f) (void)f->GetValue(0.5);
  std::unique_ptr<TIParametrizedFunction<IConstant>> pc(CreateParametrizedConstantFromFormula(text.c_str()));
  if (pc) {
    // The text may have no parameter a, so the returned flag is ignored.
    pc->SetParameter("a", 2.0);
    (void)pc->GetFunction()->GetValue();
  }
  std::unique_ptr<TIParametrizedFunction<IFunction>> pf(CreateParametrizedFunctionFromFormula(text.c_str(), "x"));
  if (pf) (void)pf->GetFunction()->GetValue(1.0);
  std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> pb(
      CreateParametrizedBinaryFunctionFromFormula(text.c_str(), "x", "y"));
  if (pb) (void)pb->GetFunction()->GetValue(1.0, 2.0);
  return 0;
}
