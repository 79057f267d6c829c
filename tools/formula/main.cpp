// formula tree 'TEXT': prints the tree of a formula, or INVALID when the text is not one.
#include <cstdio>
#include <cstring>

#include "SkinEngine/formula/CFormulaTree.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "tree") != 0) {
    std::fputs("usage: formula tree 'TEXT'\n", stderr);
    return 2;
  }
  Orvel::Math::CFormulaTree tree;
  const bool valid = tree.Parse(argv[2]);
  std::puts(tree.ToString().c_str());
  return valid ? 0 : 1;
}
