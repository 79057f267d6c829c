// Every function-object class is created from its class identifier through the registry, only for
// its own interface, and survives a save and restore (memory and XML) with its class and its values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/runtime/CObjectsFactory.h"
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IConstant.h"
#include "math/functions/IFunction.h"
#include "tests/math/MathTestSupport.h"

namespace {

using Orvel::Math::IBinaryFunction;
using Orvel::Math::IConstant;
using Orvel::Math::IFunction;

// The kind of a class selects two things that must agree: the interface identifier requested from
// the factory, and the template instance that casts the returned void pointer.
enum class Kind { Constant, Function, Binary };

// The identifier is passed to the factory as it stands and compared with GetClassId. The name is
// checked against nothing and only labels failures.
struct Registered {
  const char* classId;
  Kind kind;
  const char* name;
};

// One row for each class under test; a class without a row is not checked by the loop below.
// Identifiers must be copied with their exact letter case, such as the lower-case third group
// after the second dash, because lookup compares text. A wrong kind fails twice: the refused
// interface turns out to be created, and the expected one gives null.
const Registered kClasses[] = {
    {"{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", Kind::Constant, "CConstant"},
    {"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", Kind::Function, "CConstantFunction"},
    {"{D21815E0-885C-4996-B493-90E08E953055}", Kind::Binary, "CConstantBinaryFunction"},
    {"{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", Kind::Constant, "CConstantComposition"},
    {"{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", Kind::Binary, "CBinaryFunctionComposition"},
    {"{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", Kind::Constant, "CConstantsCombination"},
    {"{FA439331-DF20-4e00-8922-1FEEE83F9B39}", Kind::Function, "CFunctionsCombination"},
    {"{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", Kind::Binary, "CBinaryFunctionsCombination"},
    {"{C6B18AB7-10C4-46c3-975E-91255060ECA9}", Kind::Function, "CFunctionsComposition"},
    {"{B8280134-87FF-44ae-809E-1B645160B214}", Kind::Function, "TFunctionsOperation<Sum>"},
    {"{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", Kind::Function, "TFunctionsOperation<Difference>"},
    {"{3D5E106B-C306-476c-8817-24E755168A5C}", Kind::Function, "TFunctionsOperation<Product>"},
    {"{41B8F3B2-540C-4c85-B874-FFA435C71129}", Kind::Function, "TFunctionsOperation<Division>"},
    {"{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", Kind::Function, "Identity"},
    {"{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", Kind::Function, "Negate"},
    {"{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", Kind::Function, "Not"},
    {"{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", Kind::Function, "Round"},
    {"{7D162F87-5903-4052-9DE6-1A40211A5812}", Kind::Function, "Abs"},
    {"{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", Kind::Function, "Square"},
    {"{9BA5267D-D300-4315-8C25-BDF46423F139}", Kind::Function, "SquareRoot"},
    {"{40211AEA-B310-4254-BE94-B7E5B99CE707}", Kind::Function, "Exp"},
    {"{7367BBAB-A156-48b9-A512-4F1912C56839}", Kind::Function, "Log"},
    {"{94E073D9-BACD-49be-B08C-A70980F5E84E}", Kind::Function, "NormLog"},
    {"{10DF14BD-357A-4458-905B-369AD2FD8B21}", Kind::Function, "NormLog1"},
    {"{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", Kind::Function, "NormLog2"},
    {"{7F4CF089-3DF2-40e4-83F3-736603B40160}", Kind::Function, "NormLog3"},
    {"{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", Kind::Function, "NormExp"},
    {"{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", Kind::Function, "NormExp1"},
    {"{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", Kind::Function, "NormExp2"},
    {"{F9CA1474-22AE-400b-AFC8-D9A077738A81}", Kind::Function, "NormExp3"},
    {"{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", Kind::Function, "TodB"},
    {"{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", Kind::Function, "FromdB"},
    {"{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", Kind::Function, "Cos"},
    {"{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", Kind::Function, "Sin"},
    {"{4E0F4888-B561-4e5a-9563-315B667D1E18}", Kind::Function, "Tan"},
    {"{83C7C189-D7BB-4b92-899F-892D82545E44}", Kind::Function, "Cosh"},
    {"{07429AE8-D018-4df8-B2F3-C9534773818F}", Kind::Function, "Sinh"},
    {"{37350F24-0D6A-43ac-BAF2-EC78838DA237}", Kind::Function, "Tanh"},
    {"{D40F8690-718C-4618-8C0F-0557C0DE4093}", Kind::Function, "Floor"},
    {"{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", Kind::Function, "Ceil"},
    {"{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", Kind::Binary, "Sum"},
    {"{B32E9916-D75D-4a9f-B240-C07B49A87E16}", Kind::Binary, "Difference"},
    {"{6CD1764A-CCA1-4872-B522-E5D286388A08}", Kind::Binary, "Product"},
    {"{B5669294-5F80-4c67-B405-5D4B61363532}", Kind::Binary, "Division"},
    {"{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", Kind::Binary, "Power"},
    {"{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", Kind::Binary, "Modulo"},
    {"{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", Kind::Binary, "Module"},
    {"{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", Kind::Binary, "Min"},
    {"{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", Kind::Binary, "Max"},
    {"{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", Kind::Binary, "Average"},
    {"{9704DD1D-629D-45ea-AB62-D54657D47EC9}", Kind::Binary, "Distance"},
    {"{63B8D979-D152-438a-87B6-B48231AA2B6E}", Kind::Binary, "Equality"},
    {"{BA4B3571-18B4-41af-90BE-C43889CFB186}", Kind::Binary, "NotEqual"},
    {"{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", Kind::Binary, "LowerThan"},
    {"{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", Kind::Binary, "LowerThanEqual"},
    {"{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", Kind::Binary, "GreaterThan"},
    {"{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", Kind::Binary, "GreaterThanEqual"},
    {"{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", Kind::Binary, "And"},
    {"{31547569-62DE-4f2d-817B-E272ACD7E188}", Kind::Binary, "Or"},
    {"{665E9CCB-3130-40d1-A010-CF45501EF826}", Kind::Binary, "X"},
    {"{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", Kind::Binary, "Y"},
    {"{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", Kind::Function, "TLUTFunction<float,TNearestInterpolator>"},
    {"{1AB22102-22F5-45b9-BDAF-54B85C61968F}", Kind::Function, "TLUTFunction<float,TLinearInterpolator>"},
    {"{CBE364D9-829B-4dd4-91B0-69DE39D28923}", Kind::Function, "TLUTFunction<float,TConstrainedSplineInterpolator>"},
    {"{AAC13163-0B6E-4a60-A1BE-257878A0B336}", Kind::Function,
     "TCircularLUTFunction<float,TConstrainedSplineInterpolator>"},
    {"{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", Kind::Function,
     "TDeprecatedCircularLUTFunction<float,TConstrainedSplineInterpolator>"},
    {"{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}", Kind::Function, "TLUTFunction<double,TNearestInterpolator>"},
    {"{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}", Kind::Function, "TLUTFunction<double,TLinearInterpolator>"},
    {"{629B2D7F-DC01-4b8f-807A-404F3C396155}", Kind::Function, "TLUTFunction<double,TConstrainedSplineInterpolator>"},
    {"{F659F5AF-E3E2-455d-82B7-F07A47473B31}", Kind::Function,
     "TCircularLUTFunction<double,TConstrainedSplineInterpolator>"},
    {"{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", Kind::Function, "CSweptValues"},
    {"{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", Kind::Binary, "CSweptCurvesFunction"},
    {"{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", Kind::Function, "CFunctionProxy"},
    {"{3F409A8F-20F5-4531-80DA-99441215C125}", Kind::Binary, "CBinaryFunctionProxy"},
};

// These texts must match the interface identifiers letter for letter, for the same reason as the
// class identifiers.
const char* InterfaceOf(Kind kind) {
  switch (kind) {
    case Kind::Constant:
      return "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
    case Kind::Function:
      return "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
    case Kind::Binary:
      return "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
  }
  // Reached only by a value outside the enumeration; the switch covers each named kind.
  return nullptr;
}

bool SameValue(double a, double b) {
  // NaN differs from itself under ==, so a function that is undefined at a grid point would
  // otherwise fail against its own copy. Apart from that the comparison is exact, without
  // tolerance: a parameter that loses digits in the XML text can show up here. Infinities of the
  // same sign are equal, and so are 0.0 and -0.0.
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Negative, zero, fractional and larger arguments, so that functions with a limited domain are
// also compared outside it. 0.3 has no exact binary form, unlike the other points.
const double kGrid[] = {-2.5, -1.0, -0.25, 0.0, 0.3, 1.0, 2.75};

// The restored object is compared by its values only, so a stored field that does not affect
// GetValue on the grid goes unnoticed here.
template <class I>
void ExpectSameEverywhere(const I& a, const I& b, const char* name) {
  // The branches must be chosen at compile time: GetValue takes no, one or two arguments depending
  // on the interface, and a plain if would have to compile all three calls for each of them.
  if constexpr (std::is_same_v<I, IConstant>) {
    EXPECT_TRUE(SameValue(a.GetValue(), b.GetValue())) << name;
  } else if constexpr (std::is_same_v<I, IFunction>) {
    for (double x : kGrid) EXPECT_TRUE(SameValue(a.GetValue(x), b.GetValue(x))) << name << " at " << x;
  } else {
    // The full grid gives 49 pairs, each pair of different points in both orders, so swapped
    // operands of a difference or a division are noticed.
    for (double x : kGrid)
      for (double y : kGrid)
        EXPECT_TRUE(SameValue(a.GetValue(x, y), b.GetValue(x, y))) << name << " at " << x << "," << y;
  }
}

template <class I>
void CheckCreatedAndRoundTripped(const Registered& entry, void* created) {
  // The cast from void is valid only because the factory was asked for the identifier of this same
  // interface; nothing can check it at this point. Taking ownership at once also frees the object
  // when an assertion below returns early.
  std::unique_ptr<I> object(static_cast<I*>(created));
  EXPECT_STREQ(object->GetClassId(), entry.classId) << entry.name;
  std::unique_ptr<I> restored = MathTest::RoundTrip<I>(*object);
  // A fatal assertion leaves only this helper, so the loop in the test goes on with the next
  // class. It has to be fatal because the next line dereferences the pointer.
  ASSERT_NE(restored, nullptr) << entry.name;
  EXPECT_STREQ(restored->GetClassId(), entry.classId) << entry.name;
  // The object comes straight from the factory, so what is compared here is the state of a
  // default-constructed instance. Saving with real content is covered by the tests of the single
  // classes.
  ExpectSameEverywhere<I>(*object, *restored, entry.name);
  // The XML trip turns the numbers into text and back, which the memory trip does not, so a class
  // can pass one and fail the other.
  std::unique_ptr<I> fromXml = MathTest::XmlRoundTrip<I>(*object);
  ASSERT_NE(fromXml, nullptr) << entry.name;
  EXPECT_STREQ(fromXml->GetClassId(), entry.classId) << entry.name;
  ExpectSameEverywhere<I>(*object, *fromXml, entry.name);
  // Clone must keep the concrete class as well as the values: a derived class that inherits the
  // Clone of its base would return the identifier of the base.
  std::unique_ptr<I> copy(object->Clone());
  EXPECT_STREQ(copy->GetClassId(), entry.classId) << entry.name;
  ExpectSameEverywhere<I>(*object, *copy, entry.name);
}

TEST(FunctionRegistry, EveryClassIsCreatedForItsOwnInterfaceOnly) {
  const Kind kinds[] = {Kind::Constant, Kind::Function, Kind::Binary};
  for (const Registered& entry : kClasses) {
    for (Kind other : kinds) {
      if (other == entry.kind) continue;
      // For CConstant this asks for the one- and the two-argument function interface. Null is
      // required because a void pointer carries no type: a caller would cast it to the requested
      // interface and call through the wrong table.
      EXPECT_EQ(Orvel::Runtime::CreateObject(entry.classId, InterfaceOf(other)), nullptr) << entry.name;
    }
    void* created = Orvel::Runtime::CreateObject(entry.classId, InterfaceOf(entry.kind));
    // Unlike the assertions in the helper, this one ends the whole test, so the first class that
    // cannot be created hides the results of the rows after it.
    ASSERT_NE(created, nullptr) << entry.name;
    // The run-time kind is turned into a compile-time interface here. Each case must name the
    // interface whose identifier InterfaceOf returns for that kind.
    switch (entry.kind) {
      case Kind::Constant:
        CheckCreatedAndRoundTripped<IConstant>(entry, created);
        break;
      case Kind::Function:
        CheckCreatedAndRoundTripped<IFunction>(entry, created);
        break;
      case Kind::Binary:
        CheckCreatedAndRoundTripped<IBinaryFunction>(entry, created);
        break;
    }
  }
}

TEST(FunctionRegistry, IdentifiersAreComparedExactly) {
  // The same identity identifier in upper case is another text.
  EXPECT_EQ(Orvel::Runtime::CreateObject("{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}", InterfaceOf(Kind::Function)),
            nullptr);
  // Here the class identifier is the registered one and only the interface differs, 421C instead
  // of 421c, so both texts are shown to be compared exactly.
  EXPECT_EQ(
      Orvel::Runtime::CreateObject("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", "{EC7456EE-AA8C-421C-B49E-3E5CA6519665}"),
      nullptr);
}

}  // namespace
