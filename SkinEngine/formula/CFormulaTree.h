#pragma once
// A formula text parsed into its tree. Node types are the token numbers of the formula language; the
// tree is copied out of the generated parser so walkers never touch the parser runtime.
#include <cstdint>
#include <string>
#include <vector>

namespace Orvel::Math {

enum EFormulaToken : int {
  kTokParam = 4,
  kTokNegate = 5,
  kTokString = 6,
  kTokOr = 7,
  kTokAnd = 8,
  kTokEquals = 9,
  kTokNotEquals = 10,
  kTokLth = 11,
  kTokLtEq = 12,
  kTokGt = 13,
  kTokGtEq = 14,
  kTokPlus = 15,
  kTokMinus = 16,
  kTokMult = 17,
  kTokDiv = 18,
  kTokMod = 19,
  kTokPow = 20,
  kTokNot = 21,
  kTokInteger = 22,
  kTokFloat = 23,
  kTokDateTime = 24,
  kTokBoolean = 25,
  kTokIdent = 26,
  kTokEscapeSequence = 27,
  kTokUnicodeEscape = 28,
  kTokHexDigit = 29,
  kTokWs = 30,
  kTokOpenParen = 31,
  kTokCloseParen = 32,
  kTokComma = 33,
};

class CFormulaTree {
 public:
  // Texts longer than this, or nesting deeper, are refused: walkers recurse per level.
  static constexpr std::size_t kMaxTextLength = 1 << 16;
  static constexpr int kMaxDepth = 200;

  struct Node {
    int type = 0;
    std::string text;
    std::vector<int> children;  // node indices
  };

  // Parses text; true when it is a formula (no syntax error). Lexical errors skip characters and do not
  // make a text invalid. Null, oversized and too deeply nested texts are invalid.
  bool Parse(const char* text);

  bool IsValid() const { return !mNodes.empty(); }
  const Node& Root() const { return mNodes[0]; }
  const Node& At(int index) const { return mNodes[index]; }
  int GetChildCount(const Node& n) const { return static_cast<int>(n.children.size()); }
  const Node& GetChild(const Node& n, int i) const { return mNodes[n.children[i]]; }

  // "(+ 1 (* 2 3))"-style text of the tree: a node with children prints as (text children...), a leaf as
  // its text, a call without arguments as name().
  std::string ToString() const;

 private:
  std::vector<Node> mNodes;
};

}  // namespace Orvel::Math
