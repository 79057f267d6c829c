/*
 * Turns formula text into a flat node array by running a generated ANTLR lexer and parser, and
 * prints that array back as prefix text. Parse first bounds the length and the parenthesis depth,
 * then runs the parser, then copies the resulting tree into mNodes, where children are referred to
 * by index and the root is entry 0. A failed parse leaves mNodes empty, which is what IsValid and
 * ToString take as invalid, so Root and At are usable only after a successful one.
 */
#include "SkinEngine/formula/CFormulaTree.h"

#include <cstring>
#include <utility>

extern "C" {
#include "FormulaLexer.h"
#include "FormulaParser.h"
}

namespace Orvel::Math {

namespace {

// Errors are counted by the recognizer; the formula's caller decides what the user is told.
void QuietReport(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*) {}

// Parenthesis depth outside strings and dates: the generated parser recurses through every level.
int ParenDepth(const char* text) {
  int depth = 0, deepest = 0;
  char quoted = 0;
  for (const char* p = text; *p; ++p) {
    if (quoted) {
      // The p[1] test keeps a backslash at the very end from stepping over the terminating zero.
      // Dates in # have no escapes.
      if (*p == '\\' && quoted == '\'' && p[1]) {
        ++p;
      } else if (*p == quoted) {
        quoted = 0;
      }
    } else if (*p == '\'' || *p == '#') {
      quoted = *p;
    } else if (*p == '(') {
      if (++depth > deepest) deepest = depth;
    } else if (*p == ')') {
      --depth;
    }
  }
  return deepest;
}

struct ParseSession {
  pANTLR3_INPUT_STREAM input = nullptr;
  pFormulaLexer lexer = nullptr;
  pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
  pFormulaParser parser = nullptr;
  // Frees in reverse order of creation, since each stage reads from the one made before it. The
  // null checks cover an early return halfway through the setup.
  ~ParseSession() {
    if (parser) parser->free(parser);
    if (tokens) tokens->free(tokens);
    if (lexer) lexer->free(lexer);
    if (input) input->close(input);
  }
};

}  // namespace

bool CFormulaTree::Parse(const char* text) {
  mNodes.clear();
  if (!text) return false;
  const std::size_t length = std::strlen(text);
  if (length > kMaxTextLength || ParenDepth(text) > kMaxDepth) return false;

  ParseSession s;
  auto* bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
  s.input = antlr3StringStreamNew(bytes, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length), bytes);
  if (!s.input) return false;
  s.lexer = FormulaLexerNew(s.input);
  if (!s.lexer) return false;
  s.lexer->pLexer->rec->displayRecognitionError = QuietReport;
  s.tokens = antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(s.lexer));
  if (!s.tokens) return false;
  s.parser = FormulaParserNew(s.tokens);
  if (!s.parser) return false;
  s.parser->pParser->rec->displayRecognitionError = QuietReport;

  FormulaParser_formula_return result = s.parser->formula(s.parser);
  if (s.parser->pParser->rec->state->errorCount != 0 || !result.tree) return false;

  // Copy the tree breadth-first with an explicit queue: no recursion, depth checked on the way.
  struct Pending {
    pANTLR3_BASE_TREE tree;
    int index;
    int depth;
  };
  // The tree nodes belong to the parser, so the copy has to finish before s is destroyed. The root
  // starts at depth 1, and operators can add levels that the parenthesis count did not see.
  std::vector<Pending> queue{{result.tree, 0, 1}};
  mNodes.emplace_back();
  for (std::size_t q = 0; q < queue.size(); ++q) {
    // Taken by value: push_back below may move the queue's storage. mNodes is indexed afresh each
    // time for the same reason.
    const Pending item = queue[q];
    if (item.depth > kMaxDepth) {
      mNodes.clear();
      return false;
    }
    pANTLR3_BASE_TREE tree = item.tree;
    pANTLR3_STRING nodeText = tree->getText(tree);
    mNodes[item.index].type = static_cast<int>(tree->getType(tree));
    mNodes[item.index].text = nodeText && nodeText->chars ? reinterpret_cast<const char*>(nodeText->chars) : "";
    const ANTLR3_UINT32 count = tree->getChildCount(tree);
    for (ANTLR3_UINT32 i = 0; i < count; ++i) {
      auto* child = static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i));
      if (!child) continue;
      const int childIndex = static_cast<int>(mNodes.size());
      mNodes.emplace_back();
      mNodes[item.index].children.push_back(childIndex);
      queue.push_back({child, childIndex, item.depth + 1});
    }
  }
  return true;
}

std::string CFormulaTree::ToString() const {
  if (mNodes.empty()) return "INVALID";
  // Iterative pre-order print; each stack item is a node and the next child to print.
  std::string out;
  std::vector<std::pair<int, std::size_t>> stack{{0, 0}};
  while (!stack.empty()) {
    const int index = stack.back().first;
    // Both values are read before a push, which may move the stack. For (+ 1 2) the root is
    // visited with next 0, 1 and 2: it opens with "(+ ", then writes a space, then closes.
    const std::size_t next = stack.back().second++;
    const Node& n = mNodes[index];
    if (n.type == kTokParam && n.children.size() == 1) {
      out += mNodes[n.children[0]].text;  // a bare identifier prints as its name
      stack.pop_back();
    } else if (n.children.empty()) {
      out += n.text;
      if (n.type == kTokIdent) out += "()";
      stack.pop_back();
    } else if (next < n.children.size()) {
      out += next == 0 ? "(" + n.text + " " : " ";
      stack.push_back({n.children[next], 0});
    } else {
      out += ')';
      stack.pop_back();
    }
  }
  return out;
}

}  // namespace Orvel::Math
