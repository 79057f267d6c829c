// Proxies and the owning reader behind them: defaults, reading in place, never modifying a shared
// function, and the fallbacks for unknown classes and null markers. Also the constants' reading.
#include <gtest/gtest.h>

#include <memory>

#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "math/proxies/CFunctionProxy.h"
#include "tests/math/MathTestSupport.h"

namespace {

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using MathTest::ReadFrom;
using MathTest::WriteMember;
using MathTest::WriteMemberAs;
using Writer = Orvel::Serialization::IWriteDataStream;

// No registry row uses this identifier. The case that stores it expects the read to fail on the
// class itself, before any content counts.
constexpr const char* kUnknownClass = "{11111111-2222-3333-4444-555555555555}";

// Stored "value" holding a constant function of the given value.
auto StoredConstant(double value) {
  // The value is captured by copy because ReadFrom runs the writer after this function has
  // returned.
  return [value](Writer& w) {
    // A local object is enough here: the member is written before the lambda returns, and ReadFrom
    // starts reading only after that.
    const CConstantFunction stored(value);
    return WriteMember(w, "value", &stored);
  };
}

// A difference for a member of unchanged class: content only, no "isNull" and no "type".
auto StoredDifference(double value) {
  return [value](Writer& w) {
    const MathTest::CWriter content([value](Writer& c) { return c.WriteDouble("value", value); });
    const MathTest::CWriter member([&](Writer& m) {
      // The content key comes from the class identifier, so the content is found only by a reader
      // that already holds a constant function. With no "type" stored, the reader has to rely on
      // the class of its current object.
      return m.WriteObject(Orvel::Serialization::MakeContentKey(CConstantFunction::ClassId).c_str(), content);
    });
    return w.WriteObject("value", member);
  };
}

TEST(FunctionProxy, WithoutAFunctionForwardsToTheSharedDefault) {
  const CFunctionProxy proxy;
  EXPECT_EQ(proxy.GetValue(4.25), 4.25);
  EXPECT_EQ(&proxy.GetFunction(), CIdentityFunction::GetInstance());
  const CBinaryFunctionProxy surface;
  // The default surface gives the mean of its arguments: (1.0 + 2.0) / 2 = 1.5.
  EXPECT_EQ(surface.GetValue(1.0, 2.0), 1.5);
  { CFunctionProxy temporary; }
  // The temporary proxy above has just been destroyed. It pointed to the shared identity without
  // owning it, so deleting it there would leave this call, and other default proxies, with a
  // dangling pointer.
  EXPECT_EQ(CIdentityFunction::GetInstance()->GetValue(2.0), 2.0);
}

TEST(FunctionProxy, ReadsAnOwnedFunctionOfTheStoredClassInPlace) {
  CFunctionProxy proxy(new CConstantFunction(1.0), true);
  // The address is kept to tell reading in place from replacing: a new object with the value 7.0
  // would pass the value check but not the address check.
  const IFunction* before = &proxy.GetFunction();
  ASSERT_TRUE(ReadFrom(proxy, StoredConstant(7.0)));
  EXPECT_EQ(&proxy.GetFunction(), before);
  EXPECT_EQ(proxy.GetValue(0.0), 7.0);
  // Another class replaces the object (the old one is deleted: no leak under the sanitizer).
  ASSERT_TRUE(ReadFrom(proxy, [](Writer& w) {
    // The stored class differs from the held constant, so reading in place is impossible and a new
    // object has to be created.
    const TFunction<&FL::Square> square;
    return WriteMember(w, "value", &square);
  }));
  EXPECT_EQ(proxy.GetValue(3.0), 9.0);
}

TEST(FunctionProxy, NeverModifiesASharedFunction) {
  const CConstantFunction shared(2.0);
  CFunctionProxy complete(&shared, false);
  ASSERT_TRUE(ReadFrom(complete, StoredConstant(5.0)));
  EXPECT_EQ(complete.GetValue(0.0), 5.0);
  EXPECT_NE(&complete.GetFunction(), &shared);
  EXPECT_TRUE(complete.GetHolder().IsOwned());

  // The difference names no class, so 9.0 can only be applied to an owned copy of the shared
  // constant. Writing through the pointer would change every other user of it.
  CFunctionProxy partial(&shared, false);
  ASSERT_TRUE(ReadFrom(partial, StoredDifference(9.0), true));
  EXPECT_EQ(partial.GetValue(0.0), 9.0);
  // Checked after both reads, so it covers the complete and the partial path.
  EXPECT_EQ(shared.GetValue(0.0), 2.0);
  EXPECT_TRUE(partial.GetHolder().IsOwned());
}

TEST(FunctionProxy, UnreadableFunctionsFallBackOnCompleteDataAndStayOnPartialData) {
  struct Case {
    const char* name;
    std::function<bool(Writer&)> stored;
  };
  const Case cases[] = {
      {"unknown class",
       [](Writer& w) { return WriteMemberAs(w, "value", kUnknownClass, [](Writer&) { return true; }); }},
      {"null marker", [](Writer& w) { return MathTest::WriteNullMember(w, "value"); }},
      {"no value", [](Writer&) { return true; }},
      {"unreadable content",
       [](Writer& w) {
         // The older circular table needs its offset even in a difference.
         return WriteMemberAs(w, "value", "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}",
                              [](Writer& c) { return c.WriteInt("offsetValue", 3); });
       }},
  };
  // ReadFrom takes the writer by value, so one case can be replayed for all three proxies.
  for (const Case& c : cases) {
    CFunctionProxy complete(new CConstantFunction(3.0), true);
    // A complete read that fails drops the old constant 3.0 for the shared identity, hence 8.0 for
    // 8.0.
    EXPECT_FALSE(ReadFrom(complete, c.stored)) << c.name;
    EXPECT_EQ(&complete.GetFunction(), CIdentityFunction::GetInstance()) << c.name;
    EXPECT_EQ(complete.GetValue(8.0), 8.0) << c.name;

    CFunctionProxy partial(new CConstantFunction(3.0), true);
    // In a difference the same data means no usable change: the read succeeds and the old function
    // keeps giving 3.0.
    EXPECT_TRUE(ReadFrom(partial, c.stored, true)) << c.name;
    EXPECT_EQ(partial.GetValue(8.0), 3.0) << c.name;

    CBinaryFunctionProxy surface(new CConstantBinaryFunction(3.0), true);
    // The circular table is a one-argument function, so here it is refused for its interface
    // already, and the surface falls back to the mean.
    EXPECT_FALSE(ReadFrom(surface, c.stored)) << c.name;
    EXPECT_EQ(surface.GetValue(1.0, 2.0), 1.5) << c.name;
  }
}

TEST(FunctionProxy, ACloneIsUnaffectedByLaterReadsOfItsSource) {
  CFunctionProxy proxy(new CConstantFunction(1.0), true);
  std::unique_ptr<CFunctionProxy> copy(proxy.Clone());
  ASSERT_TRUE(ReadFrom(proxy, StoredConstant(4.0)));
  // The source is changed in two ways, first by a read in place and then by replacing its object,
  // because a copy sharing either the object or the holder would show only one of them.
  proxy.GetHolder().Set(new CConstantFunction(6.0), 1);
  EXPECT_EQ(copy->GetValue(0.0), 1.0);
  // A copy of a proxy holding the shared default owns its own identity.
  const CFunctionProxy identity;
  std::unique_ptr<CFunctionProxy> identityCopy(identity.Clone());
  EXPECT_NE(&identityCopy->GetFunction(), CIdentityFunction::GetInstance());
  EXPECT_EQ(identityCopy->GetValue(2.0), 2.0);
}

TEST(Constants, EvaluateToTheirValueAndReadByTheStreamRule) {
  const CConstantFunction function(3.0);
  const CConstantBinaryFunction surface(3.0);
  for (double x : {-1e300, -1.0, 0.0, 2.5}) {
    EXPECT_EQ(function.GetValue(x), 3.0);
    EXPECT_EQ(surface.GetValue(x, -x), 3.0);
  }
  CConstant complete(5.0);
  // Complete data without "value" reports failure and resets the constant to 0.0 instead of
  // keeping 5.0.
  EXPECT_FALSE(ReadFrom(complete, [](Writer&) { return true; }));
  EXPECT_EQ(complete.GetValue(), 0.0);
  CConstant partial(5.0);
  EXPECT_TRUE(ReadFrom(
      partial, [](Writer&) { return true; }, true));
  EXPECT_EQ(partial.GetValue(), 5.0);
  CConstant wrongKind(5.0);
  // The number is stored as a float but read as a double. Kinds are not converted, so it counts as
  // missing.
  EXPECT_FALSE(ReadFrom(wrongKind, [](Writer& w) { return w.WriteFloat("value", 2.0f); }));
  EXPECT_EQ(wrongKind.GetValue(), 0.0);
}

TEST(LibraryFunctions, ClonesAreDistinctAndSaveNothing) {
  const IFunction* shared = TFunction<&FL::Sin>::GetInstance();
  std::unique_ptr<IFunction> copy(shared->Clone());
  EXPECT_NE(copy.get(), shared);
  EXPECT_STREQ(copy->GetClassId(), shared->GetClassId());
  copy.reset();
  // The clone is already deleted, so this also shows that it did not share its storage with the
  // static instance.
  EXPECT_EQ(shared->GetValue(0.0), 0.0);

  Orvel::Serialization::CMemDataObject saved;
  EXPECT_TRUE(TBinaryFunction<&FL::Sum>::GetInstance()->Serialize(saved));
  EXPECT_EQ(saved.GetCount(), 0);
  TBinaryFunction<&FL::Sum> sum;
  EXPECT_TRUE(sum.DeSerialize(saved));
}

}  // namespace
