// Formula texts from skins and models through the lexer, parser and tree copy.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SkinEngine/formula/CFormulaTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Orvel::Math::CFormulaTree tree;
  if (tree.Parse(text.c_str())) (void)tree.ToString();
  return 0;
}
