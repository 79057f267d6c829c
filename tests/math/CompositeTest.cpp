// Compositions, combinations and operations: evaluation order, folds, defaults, deep copies and the
// reading rules (complete and partial data, missing, unknown and null members).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "math/composite/CBinaryFunctionComposition.h"
#include "math/composite/CBinaryFunctionsCombination.h"
#include "math/composite/CConstantComposition.h"
#include "math/composite/CConstantsCombination.h"
#include "math/composite/CFunctionsCombination.h"
#include "math/composite/CFunctionsComposition.h"
#include "math/composite/TFunctionsOperation.h"
#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "tests/math/MathTestSupport.h"

namespace {

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using MathTest::ReadFrom;
using MathTest::WriteMember;
using MathTest::WriteMemberAs;
using MathTest::WriteNullMember;
using Writer = Orvel::Serialization::IWriteDataStream;

// This helper and the two below hand out the library's shared instances, which no test may delete.
// Whatever is built from them gets false as its last argument, so that its destructor leaves them
// alone.
const IFunction* Square() {
  return TFunction<&FL::Square>::GetInstance();
}
const IFunction* Negate() {
  return TFunction<&FL::Negate>::GetInstance();
}
const IFunction* Identity() {
  return CIdentityFunction::GetInstance();
}

// Fills an aggregate (which does not own its items) with the shared or test-owned items given.
template <class A>
std::unique_ptr<A> Aggregate(std::initializer_list<const IFunction*> items) {
  // The slots are created first and then filled by index, so a nullptr in the list leaves an empty
  // slot at that position instead of shifting the later items. With false as the second argument
  // the items must outlive the aggregate; a test's local constants do so because they are declared
  // before it.
  auto aggregate = std::make_unique<A>(static_cast<int>(items.size()), false);
  int i = 0;
  for (const IFunction* item : items) aggregate->SetItem(i++, item);
  return aggregate;
}

TEST(FunctionsOperation, FoldsFromTheLeftAndSkipsEmptySlots) {
  const CConstantFunction three(3.0);
  const CConstantFunction zero(0.0);
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    // The common base lets sums, products and compositions share one array. Each row owns its
    // aggregate but not the items in it, so three and zero have to be declared before the array
    // and are destroyed after it.
    std::unique_ptr<TNFunctionsAggregate<IFunction>> aggregate;
    double expected;  // at x = 2
  };
  // At x = 2 the left fold gives Difference(x^2, 3, x) = (4 - 3) - 2 = -1, where folding from the
  // right would give 4 - (3 - 2) = 3. An empty first slot counts as 0, hence 0 - 3 = -3 and 0 * 3
  // = 0, while a later empty slot is skipped: 4 + 2 = 6. An operation without items gives 0, even
  // the product, but an empty composition returns its argument.
  Case cases[] = {
      {"Sum()", Aggregate<CSumOperation>({}), 0.0},
      {"Product()", Aggregate<CProductOperation>({}), 0.0},
      {"Difference()", Aggregate<CDifferenceOperation>({}), 0.0},
      {"Division()", Aggregate<CDivisionOperation>({}), 0.0},
      {"Sum(x^2)", Aggregate<CSumOperation>({Square()}), 4.0},
      {"Product(x^2)", Aggregate<CProductOperation>({Square()}), 4.0},
      {"Difference(x^2)", Aggregate<CDifferenceOperation>({Square()}), 4.0},
      {"Division(x^2)", Aggregate<CDivisionOperation>({Square()}), 4.0},
      {"Difference(x^2, 3, x)", Aggregate<CDifferenceOperation>({Square(), &three, Identity()}), -1.0},
      {"Division(x^2, 3)", Aggregate<CDivisionOperation>({Square(), &three}), 4.0 / 3.0},
      {"Division(x^2, 3, x)", Aggregate<CDivisionOperation>({Square(), &three, Identity()}), (4.0 / 3.0) / 2.0},
      {"Division(x^2, 0)", Aggregate<CDivisionOperation>({Square(), &zero}), inf},
      {"Difference(-, 3)", Aggregate<CDifferenceOperation>({nullptr, &three}), -3.0},
      {"Sum(x^2, -, x)", Aggregate<CSumOperation>({Square(), nullptr, Identity()}), 6.0},
      {"Product(-, 3)", Aggregate<CProductOperation>({nullptr, &three}), 0.0},
      {"Composition()", Aggregate<CFunctionsComposition>({}), 2.0},
      {"Composition(x^2, -x)", Aggregate<CFunctionsComposition>({Square(), Negate()}), -4.0},
      {"Composition(-x, x^2)", Aggregate<CFunctionsComposition>({Negate(), Square()}), 4.0},
      {"Composition(-, x^2, -)", Aggregate<CFunctionsComposition>({nullptr, Square(), nullptr}), 4.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.aggregate->GetValue(2.0), c.expected) << c.name;
}

TEST(FunctionsCombination, EvaluatesFirstThenSecondAndCombinesInThatOrder) {
  // The order shows in the sign: 3^2 - 3 = 6, while second minus first would give -6.
  const CFunctionsCombination difference(Square(), Identity(), TBinaryFunction<&FL::Difference>::GetInstance(), false);
  EXPECT_EQ(difference.GetValue(3.0), 6.0);
  const CConstant two(2.0);
  const CConstant five(5.0);
  // A combining function that is not symmetric is needed here: 2^5 = 32, but 5^2 = 25.
  const CConstantsCombination power(&two, &five, TBinaryFunction<&FL::Power>::GetInstance(), false);
  EXPECT_EQ(power.GetValue(), 32.0);
  // Both inner functions receive the full pair (7, 2), one returning the first argument and the
  // other the second, so a swap either of the arguments or of the members would turn 5 into -5.
  const CBinaryFunctionsCombination xMinusY(TBinaryFunction<&FL::X>::GetInstance(),
                                            TBinaryFunction<&FL::Y>::GetInstance(),
                                            TBinaryFunction<&FL::Difference>::GetInstance(), false);
  EXPECT_EQ(xMinusY.GetValue(7.0, 2.0), 5.0);
}

TEST(Compositions, EvaluateOuterOfInner) {
  const CConstant four(4.0);
  const CConstantComposition root(TFunction<&FL::SquareRoot>::GetInstance(), &four, false);
  EXPECT_EQ(root.GetValue(), 2.0);
  // The two arguments go to the inner sum first and the single result to the outer function: -(2 +
  // 3) = -5.
  const CBinaryFunctionComposition negatedSum(Negate(), TBinaryFunction<&FL::Sum>::GetInstance(), false);
  EXPECT_EQ(negatedSum.GetValue(2.0, 3.0), -5.0);
}

TEST(CompositeDefaults, FactoryObjectsEvaluateAsTheirDefaults) {
  // The default combining function is the average, so two members that return the argument give
  // (7.5 + 7.5) / 2 = 7.5. For the pair (1, 4) the average is 2.5. The constant forms start from
  // 0.
  EXPECT_EQ(CFunctionsCombination().GetValue(7.5), 7.5);
  EXPECT_EQ(CBinaryFunctionsCombination().GetValue(1.0, 4.0), 2.5);
  EXPECT_EQ(CConstantsCombination().GetValue(), 0.0);
  EXPECT_EQ(CConstantComposition().GetValue(), 0.0);
  EXPECT_EQ(CBinaryFunctionComposition().GetValue(1.0, 4.0), 2.5);
  EXPECT_EQ(CFunctionsComposition().GetValue(-3.0), -3.0);
  EXPECT_EQ(CProductOperation().GetValue(-3.0), 0.0);
}

// Destroying objects that share the library's instances, in every state they can reach, must leave
// those instances alive (AddressSanitizer reports a use after free or a double delete otherwise).
TEST(CompositeOwnership, SharedInstancesOutliveEverythingThatReferredToThem) {
  {
    // The clones are declared after their sources and so are destroyed before them at the closing
    // brace. Both kinds then go through their destructors while the shared instances are still in
    // use elsewhere.
    CFunctionsCombination shared;
    CBinaryFunctionsCombination sharedSurface;
    CConstantsCombination sharedConstants;
    CBinaryFunctionComposition sharedComposition;
    std::unique_ptr<IFunction> copy(shared.Clone());
    std::unique_ptr<IBinaryFunction> surfaceCopy(sharedSurface.Clone());
    std::unique_ptr<IConstant> constantsCopy(sharedConstants.Clone());
    std::unique_ptr<IBinaryFunction> compositionCopy(sharedComposition.Clone());
    // A complete read with members stored as null markers or of unknown classes.
    ReadFrom(shared, [](Writer& w) {
      WriteNullMember(w, "func1");
      WriteMemberAs(w, "func2", "{00000000-0000-0000-0000-000000000000}", [](Writer&) { return true; });
      return WriteNullMember(w, "combineFunction");
    });
    // The results of these two reads are left unchecked on purpose of the test's subject: what
    // counts is the state the objects are left in, which must still evaluate and be destroyed
    // without harm.
    ReadFrom(sharedComposition, [](Writer& w) {
      WriteNullMember(w, "function");
      return WriteNullMember(w, "binaryFunction");
    });
    // Members that could not be read fall back to their defaults, so both objects still average:
    // (3 + 3) / 2 = 3 and (1 + 3) / 2 = 2.
    EXPECT_EQ(shared.GetValue(3.0), 3.0);
    EXPECT_EQ(sharedComposition.GetValue(1.0, 3.0), 2.0);
  }
  // These calls touch the shared instances after every holder in the block above is gone, which is
  // where a wrongly deleted one would show.
  EXPECT_EQ(CIdentityFunction::GetInstance()->GetValue(5.0), 5.0);
  EXPECT_EQ(CAverageFunction::GetInstance()->GetValue(1.0, 2.0), 1.5);
  EXPECT_EQ(CConstantsCombination().GetValue(), 0.0);
}

TEST(CompositeCopies, ACloneIsIndependentOfItsSource) {
  auto source = std::make_unique<CFunctionsCombination>();
  std::unique_ptr<CFunctionsCombination> copy(source->Clone());
  EXPECT_TRUE(copy->IsOwned());
  // Different addresses prove that the members were copied too, not just the pointers to them.
  // Equal values alone could not tell the two apart.
  EXPECT_NE(&copy->GetFirst(), &source->GetFirst());
  // Changing the copy leaves the source as it was.
  ASSERT_TRUE(ReadFrom(*copy, [](Writer& w) {
    // These objects live only while the data is being written. The read creates new members from
    // the stored data, so the copy never points at these locals.
    const TFunction<&FL::Square> square;
    const CConstantFunction one(1.0);
    const TBinaryFunction<&FL::Sum> sum;
    WriteMember(w, "func1", &square);
    WriteMember(w, "func2", &one);
    return WriteMember(w, "combineFunction", &sum);
  }));
  // The copy now computes 3^2 + 1 = 10, while the source still averages 3 with 3.
  EXPECT_EQ(copy->GetValue(3.0), 10.0);
  EXPECT_EQ(source->GetValue(3.0), 3.0);
  // With the source gone, a member still shared with it would be read after its deletion; the copy
  // must give 2^2 + 1 = 5 by itself.
  source.reset();
  EXPECT_EQ(copy->GetValue(2.0), 5.0);

  auto aggregate = Aggregate<CSumOperation>({Square(), nullptr, Identity()});
  // CreateCopy passes ownership to the caller through a more general pointer type. The cast down
  // is valid because the copy has the class of its source, a CSumOperation.
  std::unique_ptr<CSumOperation> aggregateCopy(static_cast<CSumOperation*>(aggregate->CreateCopy()));
  EXPECT_TRUE(aggregateCopy->IsOwned());
  // Positions survive the copy: the empty slot stays at index 1 and the items after it do not move
  // up.
  EXPECT_EQ(aggregateCopy->GetItem(1), nullptr);
  EXPECT_NE(aggregateCopy->GetItem(0), aggregate->GetItem(0));
  aggregate.reset();
  EXPECT_EQ(aggregateCopy->GetValue(3.0), 12.0);
}

TEST(CombinationReading, MissingMembersOfCompleteDataTakeTheirDefaults) {
  CConstantsCombination constants;
  // Complete data that lacks a member makes the read return false, yet the object is left fully
  // usable with a default in that place. Callers must not take false to mean that nothing was
  // changed.
  EXPECT_FALSE(ReadFrom(constants, [](Writer& w) {
    const CConstant seven(7.0);
    const TBinaryFunction<&FL::Sum> sum;
    WriteMember(w, "func2", &seven);
    return WriteMember(w, "combineFunction", &sum);
  }));
  EXPECT_EQ(constants.GetValue(), 7.0);  // 0 + 7
  EXPECT_TRUE(constants.IsOwned());

  CFunctionsCombination functions;
  EXPECT_FALSE(ReadFrom(functions, [](Writer& w) {
    const TFunction<&FL::Square> square;
    WriteMember(w, "func1", &square);
    return WriteMember(w, "func2", &square);
  }));
  EXPECT_EQ(functions.GetValue(3.0), 9.0);  // average of 9 and 9
  // The default put in by a read is a new object of the average's class rather than the shared
  // instance, since after the read the combination owns its members and will delete them.
  EXPECT_NE(&functions.GetCombine(), CAverageFunction::GetInstance());
  EXPECT_STREQ(functions.GetCombine().GetClassId(), CAverageFunction::ClassId);
}

TEST(CombinationReading, PartialDataChangesPrivateCopiesOnly) {
  CConstantFunction sharedFirst(2.0);
  // The combination starts out as a mere user of its three members. Writing the stored difference
  // straight into the first one would change sharedFirst for everyone else who holds it.
  CFunctionsCombination combination(&sharedFirst, Identity(), TBinaryFunction<&FL::Sum>::GetInstance(), false);
  EXPECT_TRUE(ReadFrom(
      combination,
      [](Writer& w) {
        // A difference for the first member: its new value, no class.
        const MathTest::CWriter content([](Writer& c) { return c.WriteDouble("value", 10.0); });
        const MathTest::CWriter member([&](Writer& m) {
          return m.WriteObject(Orvel::Serialization::MakeContentKey(CConstantFunction::ClassId).c_str(), content);
        });
        return w.WriteObject("func1", member);
      },
      true));
  // The private first member now gives 10 and the identity gives 1, so the sum is 11, while
  // sharedFirst keeps its 2. Owning the members follows from having copied them.
  EXPECT_EQ(combination.GetValue(1.0), 11.0);
  EXPECT_EQ(sharedFirst.GetValue(0.0), 2.0);
  EXPECT_TRUE(combination.IsOwned());
}

TEST(CompositionReading, PartialResultsDifferBetweenTheTwoCompositions) {
  const CConstant three(3.0);
  CConstantComposition constant(Negate(), &three, false);
  // The same partial data, a new function and nothing else, is reported as false by the constant
  // composition and as true by the binary one further down. Both still take the new function and
  // keep the other member, so only the return value differs.
  EXPECT_FALSE(ReadFrom(
      constant,
      [](Writer& w) {
        const TFunction<&FL::Square> square;
        return WriteMember(w, "function", &square);
      },
      true));
  EXPECT_EQ(constant.GetValue(), 9.0);  // kept its constant

  CBinaryFunctionComposition surface(Negate(), TBinaryFunction<&FL::Sum>::GetInstance(), false);
  EXPECT_TRUE(ReadFrom(
      surface,
      [](Writer& w) {
        const TFunction<&FL::Square> square;
        return WriteMember(w, "function", &square);
      },
      true));
  // The kept sum feeds the new square: (1 + 2)^2 = 9. The old negation would have given -3.
  EXPECT_EQ(surface.GetValue(1.0, 2.0), 9.0);
}

TEST(CompositionReading, MissingMembersOfCompleteDataTakeTheirDefaults) {
  CConstantComposition constant;
  EXPECT_FALSE(ReadFrom(constant, [](Writer& w) {
    const TFunction<&FL::Exp> exp;
    return WriteMember(w, "function", &exp);
  }));
  EXPECT_EQ(constant.GetValue(), 1.0);  // exp(0)
  CBinaryFunctionComposition surface(Negate(), TBinaryFunction<&FL::Product>::GetInstance(), false);
  // Empty complete data replaces both members with defaults, so the result is the average (1 + 2)
  // / 2 = 1.5 rather than -(1 * 2) = -2.
  EXPECT_FALSE(ReadFrom(surface, [](Writer&) { return true; }));
  EXPECT_EQ(surface.GetValue(1.0, 2.0), 1.5);
}

TEST(AggregateReading, CompleteDataSetsTheStoredSlots) {
  const TFunction<&FL::Square> square;
  const CConstantFunction three(3.0);
  // The returned writer copies only the initializer_list, not the array behind it, which lives
  // until the end of the full expression that made the call. Use the writer inside that same
  // expression, as the ReadFrom calls below do, and never store it.
  auto writeItems = [&](std::initializer_list<const IFunction*> items) {
    return [&, items](Writer& w) {
      const MathTest::CWriter list([&](Writer& l) {
        l.WriteInt("itemCount", static_cast<int>(items.size()));
        int i = 0;
        for (const IFunction* item : items) WriteMember(l, ("item" + std::to_string(i++)).c_str(), item);
        return true;
      });
      return w.WriteObject("functions", list);
    };
  };

  // This aggregate owns its items, so each one must come from new. Reading one stored item into
  // three filled slots has to drop the two surplus ones: the result is 9, not 9 + 1 + 1 = 11.
  CSumOperation sum(3, true);
  sum.SetItem(0, new CConstantFunction(1.0));
  sum.SetItem(1, new CConstantFunction(1.0));
  sum.SetItem(2, new CConstantFunction(1.0));
  ASSERT_TRUE(ReadFrom(sum, writeItems({&square})));
  EXPECT_EQ(sum.GetCount(), 1);
  EXPECT_EQ(sum.GetValue(3.0), 9.0);
  ASSERT_TRUE(ReadFrom(sum, writeItems({&square, nullptr, &three})));
  EXPECT_EQ(sum.GetCount(), 3);
  EXPECT_EQ(sum.GetItem(1), nullptr);
  EXPECT_EQ(sum.GetValue(3.0), 12.0);

  // A shared aggregate never adopts a shared item as its own, even where a slot reads as empty.
  auto shared = Aggregate<CSumOperation>({Square(), Identity()});
  ASSERT_TRUE(ReadFrom(*shared, writeItems({&three, nullptr})));
  EXPECT_TRUE(shared->IsOwned());
  EXPECT_EQ(shared->GetItem(1), nullptr);
  // Only the stored 3 counts. Had the shared identity stayed in slot 1, the result at x = 2 would
  // be 5.
  EXPECT_EQ(shared->GetValue(2.0), 3.0);
}

TEST(AggregateReading, PartialDataLeavesSharedItemsUntouched) {
  CConstantFunction item(2.0);
  auto aggregate = Aggregate<CSumOperation>({&item, Identity()});
  EXPECT_TRUE(ReadFrom(
      *aggregate,
      [](Writer& w) {
        const MathTest::CWriter list([](Writer& l) {
          // The count is given as 2 but only item0 is described. In partial data the missing item1
          // keeps its identity, so the result at x = 1 is 5 + 1 = 6.
          l.WriteInt("itemCount", 2);
          const MathTest::CWriter content([](Writer& c) { return c.WriteDouble("value", 5.0); });
          const MathTest::CWriter member([&](Writer& m) {
            return m.WriteObject(Orvel::Serialization::MakeContentKey(CConstantFunction::ClassId).c_str(), content);
          });
          return l.WriteObject("item0", member);
        });
        return w.WriteObject("functions", list);
      },
      true));
  EXPECT_EQ(item.GetValue(0.0), 2.0);
  EXPECT_EQ(aggregate->GetValue(1.0), 6.0);
  EXPECT_TRUE(aggregate->IsOwned());
}

TEST(AggregateReading, UnreadableCountsFailWithoutAllocating) {
  // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
  // int. The list covers both negative counts and positive ones far too large to be real.
  const int counts[] = {-1, -2147483647 - 1, 1000000000, 2147483647};
  for (int count : counts) {
    CSumOperation sum(2, true);
    sum.SetItem(0, new CConstantFunction(1.0));
    EXPECT_FALSE(ReadFrom(sum, [count](Writer& w) {
      const MathTest::CWriter list([count](Writer& l) { return l.WriteInt("itemCount", count); });
      return w.WriteObject("functions", list);
    })) << count;
    // A refused count leaves the aggregate empty instead of restoring its old content, so the
    // constant 1 from slot 0 no longer contributes.
    EXPECT_EQ(sum.GetCount(), 0) << count;
    EXPECT_EQ(sum.GetValue(1.0), 0.0);
  }
}

TEST(AggregateSlots, SetCountAddsEmptySlotsAndDropsOwnedItems) {
  CFunctionsComposition chain(1, true);
  chain.SetItem(0, new TFunction<&FL::Square>());
  // The two added slots are empty and pass the value through, so the chain still gives 3^2 = 9.
  // Filling slot 2 then negates the 9 across the gap at slot 1, and shrinking to one slot drops
  // that negation again.
  chain.SetCount(3);
  EXPECT_EQ(chain.GetValue(3.0), 9.0);
  chain.SetItem(2, new TFunction<&FL::Negate>());
  EXPECT_EQ(chain.GetValue(3.0), -9.0);
  chain.SetCount(1);
  EXPECT_EQ(chain.GetValue(3.0), 9.0);
  chain.SetItem(0, new TFunction<&FL::Abs>());  // replaces and deletes the owned square
  EXPECT_EQ(chain.GetValue(-3.0), 3.0);
}

}  // namespace
