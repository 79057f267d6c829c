// formula tree 'TEXT'          prints the tree of a formula, or INVALID
// formula eval 'TEXT' [x [y]]  compiles the text as a constant, a function of x, or of x and y, and prints its
//                              value there, or INVALID
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "SkinEngine/formula/CFormulaTree.h"
#include "math/formula/FormulaBuilders.h"
#include "tools/common/ToolUsage.h"

namespace {

bool ParseArg(const char* text, double& value) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && p == end;
}

int PrintValue(bool valid, double value) {
  if (!valid) {
    std::puts("INVALID");
    return 1;
  }
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  *end = 0;
  std::puts(text);
  return 0;
}

bool HasNames(Orvel::Containers::IConstValueIterator<const char*>* names) {
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> owned(names);
  names->First();
  return !names->IsDone();
}

}  // namespace

constexpr char kUsage[] = "usage: formula tree 'TEXT' | formula eval 'TEXT' [x [y]]\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc == 3 && std::strcmp(argv[1], "tree") == 0) {
    Orvel::Math::CFormulaTree tree;
    const bool valid = tree.Parse(argv[2]);
    std::puts(tree.ToString().c_str());
    return valid ? 0 : 1;
  }
  if (argc >= 3 && argc <= 5 && std::strcmp(argv[1], "eval") == 0) {
    double x = 0, y = 0;
    if ((argc >= 4 && !ParseArg(argv[3], x)) || (argc == 5 && !ParseArg(argv[4], y))) {
      std::fputs("formula: x and y must be numbers\n", stderr);
      return 2;
    }
    if (argc == 3) {
      std::unique_ptr<Orvel::Math::IConstant> c(CreateConstantFromFormula(argv[2]));
      return PrintValue(c != nullptr, c ? c->GetValue() : 0);
    }
    if (argc == 4) {
      std::unique_ptr<Orvel::Math::IFunction> f(CreateFunctionFromFormula(argv[2], "x"));
      return PrintValue(f != nullptr, f ? f->GetValue(x) : 0);
    }
    std::unique_ptr<Orvel::Math::TIParametrizedFunction<Orvel::Math::IBinaryFunction>> s(
        CreateParametrizedBinaryFunctionFromFormula(argv[2], "x", "y"));
    // Free names would read as unbound placeholders: a surface of x and y alone is asked for.
    const bool valid =
        s && !HasNames(s->GetParameterNames()) && !HasNames(s->GetCurveNames()) && !HasNames(s->GetSurfaceNames());
    return PrintValue(valid, valid ? s->GetFunction()->GetValue(x, y) : 0);
  }
  std::fputs(kUsage, stderr);
  return 2;
}
