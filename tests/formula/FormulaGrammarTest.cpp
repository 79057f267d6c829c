/*
 * Parses formula texts and compares the printed tree, operator first, with the expected one; a
 * text that does not parse prints as INVALID. Most tests are tables of text and tree run through
 * one helper. The others walk the nodes to check their type numbers, try oversized input and parse
 * from several threads at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SkinEngine/formula/CFormulaTree.h"

using Orvel::Math::CFormulaTree;

namespace {

// The result of Parse is ignored on purpose: after a failure ToString gives INVALID, so good and
// bad texts fit in the same table.
std::string TreeOf(const char* text) {
  CFormulaTree tree;
  tree.Parse(text);
  return tree.ToString();
}

struct Case {
  const char* text;
  const char* tree;
};

TEST(FormulaGrammar, PrecedenceAndAssociativity) {
  // Every binary operator groups to the left, powers included. Order comparisons bind tighter than
  // equality, so a = b < c compares a with the result of b < c.
  const Case cases[] = {
      {"1+2*3", "(+ 1 (* 2 3))"},     {"a or b and c", "(or a (and b c))"},
      {"a = b < c", "(= a (< b c))"}, {"1 < 2 < 3", "(< (< 1 2) 3)"},
      {"2^3^2", "(^ (^ 2 3) 2)"},     {"10-4-3", "(- (- 10 4) 3)"},
      {"8/4/2", "(/ (/ 8 4) 2)"},     {"7 % 4 >= 2 && x <= 1 || y != z", "(|| (&& (>= (% 7 4) 2) (<= x 1)) (!= y z))"},
      {"(1+2)*3", "(* (+ 1 2) 3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(TreeOf(c.text), c.tree) << c.text;
}

TEST(FormulaGrammar, UnaryOperators) {
  // Minus as a sign prints as NEGATE to keep it apart from subtraction, and it binds tighter than
  // ^. Only one sign may stand before an operand: 1 - -1 is a subtraction and one sign, but --x
  // needs brackets, as in -(-x). Operators keep their spelling in the tree, so not and ! print
  // differently.
  const Case cases[] = {
      {"-2^2", "(^ (NEGATE 2) 2)"},
      {"2^-1", "(^ 2 (NEGATE 1))"},
      {"1 - -1", "(- 1 (NEGATE 1))"},
      {"-(-x)", "(NEGATE (NEGATE x))"},
      {"not x", "(not x)"},
      {"!x", "(! x)"},
      {"not(x)", "(not x)"},
      {"!a = b", "(= (! a) b)"},
      {"x <> y", "(<> x y)"},
      {"x == y", "(== x y)"},
      {"--x", "INVALID"},
      {"!!x", "INVALID"},
      {"+x", "INVALID"},
      {"- - x", "INVALID"},
      {"x ! = y", "INVALID"},
  };
  for (const Case& c : cases) EXPECT_EQ(TreeOf(c.text), c.tree) << c.text;
}

TEST(FormulaGrammar, IdentifiersKeywordsAndCalls) {
  // A keyword counts only as a whole lower-case word, so order, note and android are not split at
  // or, not and and. Dots and a leading $ belong to the name. A call without arguments prints as
  // f() so that it differs from the plain name f.
  const Case cases[] = {
      {"dsp.input1", "dsp.input1"},
      {"$gain", "$gain"},
      {"order", "order"},
      {"note", "note"},
      {"android", "android"},
      {"truex", "truex"},
      {"true.x", "true.x"},
      {"True", "True"},
      {"OR", "OR"},
      {"true", "true"},
      {"false", "false"},
      {"pi", "pi"},
      {"f()", "f()"},
      {"f (x, 2)", "(f x 2)"},
      {"max(a, b, c)", "(max a b c)"},
      {"f(x,)", "INVALID"},
      {"f(,x)", "INVALID"},
      {"f(x", "INVALID"},
      {"x y", "INVALID"},
      {"sin(x) not", "INVALID"},
  };
  for (const Case& c : cases) EXPECT_EQ(TreeOf(c.text), c.tree) << c.text;
}

TEST(FormulaGrammar, Literals) {
  // Literals keep their source text, with quotes, escapes and # marks. A number needs digits after
  // its point and has no exponent form, so 1. and 1e3 fail while .5 passes.
  const Case cases[] = {
      {".5", ".5"},         {"1.5", "1.5"},           {"1e3", "INVALID"},         {"1.", "INVALID"},
      {"1.2.3", "INVALID"}, {"'it\\'s'", "'it\\'s'"}, {"'\\u00e9'", "'\\u00e9'"}, {"#2014-01-01#", "#2014-01-01#"},
      {"1 2", "INVALID"},   {"(1, 1)", "INVALID"},    {"()", "INVALID"},          {"", "INVALID"},
      {" \t\n", "INVALID"},
  };
  for (const Case& c : cases) EXPECT_EQ(TreeOf(c.text), c.tree) << c.text;
}

TEST(FormulaGrammar, LexicalErrorsAreSkippedNotCounted) {
  // Bad characters vanish before the grammar sees them. In the last row b must go together with
  // the lone |, because a b left behind would make the text INVALID, as x y is.
  const Case cases[] = {
      {"1 + ~2", "(+ 1 2)"},
      {"x 'abc", "x"},
      {"a | b", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(TreeOf(c.text), c.tree) << c.text;
}

TEST(FormulaGrammar, TokenNumbersAreTheLanguagesOwn) {
  CFormulaTree tree;
  ASSERT_TRUE(tree.Parse("-x + f(1, 2.5, 'a', #d#, true) * 3 ^ y"));
  const auto& plus = tree.Root();
  // The numbers are fixed values, so renumbering the tokens breaks this test. Following the tree:
  // + is 15, its left child the sign 5, its right child * is 17, with the call on the left and ^
  // as 20 on the right.
  EXPECT_EQ(plus.type, 15);
  const auto& negate = tree.GetChild(plus, 0);
  EXPECT_EQ(negate.type, 5);
  EXPECT_EQ(tree.GetChild(negate, 0).type, 4);                     // PARAM
  EXPECT_EQ(tree.GetChild(tree.GetChild(negate, 0), 0).type, 26);  // IDENT
  const auto& mult = tree.GetChild(plus, 1);
  EXPECT_EQ(mult.type, 17);
  const auto& call = tree.GetChild(mult, 0);
  // A call is the name node itself with its arguments as direct children, while a plain variable
  // has its name node under a PARAM node.
  EXPECT_EQ(call.type, 26);
  const int argTypes[] = {22, 23, 6, 24, 25};
  ASSERT_EQ(tree.GetChildCount(call), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tree.GetChild(call, i).type, argTypes[i]);
  EXPECT_EQ(tree.GetChild(mult, 1).type, 20);
}

TEST(FormulaGrammar, HostileTextsAreInvalidWithoutCrashing) {
  EXPECT_FALSE(CFormulaTree().Parse(nullptr));
  // Each bracket adds a nesting level, so the depth must be bounded before recursion uses up the
  // stack.
  const std::string deepParens = std::string(10000, '(') + "1" + std::string(10000, ')');
  EXPECT_EQ(TreeOf(deepParens.c_str()), "INVALID");
  std::string longChain = "1";
  for (int i = 0; i < 5000; ++i) longChain += "+1";
  EXPECT_EQ(TreeOf(longChain.c_str()), "INVALID");  // a 5000-deep left chain is too deep to walk
  std::string fine = "1";
  // One hundred additions must still parse, so the depth limit has to lie above this chain and
  // below the 5000 of the one before.
  for (int i = 0; i < 100; ++i) fine += "+1";
  EXPECT_NE(TreeOf(fine.c_str()), "INVALID");
  EXPECT_EQ(TreeOf(std::string(100000, 'x').c_str()), "INVALID");
}

TEST(FormulaGrammar, ParallelParsesAreIndependent) {
  std::vector<std::thread> threads;
  // Each thread writes only its own element, and the counts are read after the joins.
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&ok, t] {
      for (int i = 0; i < 200; ++i) ok[t] += TreeOf("sin(x) * (1 + y) ^ 2") == "(* (sin x) (^ (+ 1 y) 2))";
    });
  for (auto& th : threads) th.join();
  for (int n : ok) EXPECT_EQ(n, 200);
}

}  // namespace
