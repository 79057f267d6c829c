// Function objects in the XML documents of state chunks and presets (write mode 0): the exact text of
// a saved formula, and save-and-restore of every class through a document text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/runtime/CObjectsFactory.h"
#include "core/xml/CXmlDataObject.h"
#include "math/composite/CFunctionsCombination.h"
#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "math/lut/LUTFunctions.h"
#include "math/swept/CSweptCurvesFunction.h"
#include "math/swept/CSweptValues.h"
#include "tests/math/MathTestSupport.h"

namespace {

using namespace Orvel::Math;
using Orvel::Serialization::CXmlDataObject;

// x + 2 as the formula builders make it.
constexpr const char* kCurveDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><curve isNull=\"0\" "
    "type=\"{FA439331-DF20-4e00-8922-1FEEE83F9B39}\"><Y29udGVudHtGQTQzOTMzMS1ERjIwLTRlMDAtODkyMi0xRkVFRTgzRjlCMzl9>"
    "<func1 isNull=\"0\" type=\"{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}\">"
    "<Y29udGVudHs4M0E5RjZCMS0yMzYwLTQ0ZjItOUVBMi1DMEE3NUE0N0E1NTR9 /></func1>"
    "<func2 isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">"
    "<Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9 value=\"2\" /></func2>"
    "<combineFunction isNull=\"0\" type=\"{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}\">"
    "<Y29udGVudHtBNUU2QkE4OS1EQkM1LTQ2NTktQkNBQi02Q0FEMTFDMEZEQjN9 /></combineFunction>"
    "</Y29udGVudHtGQTQzOTMzMS1ERjIwLTRlMDAtODkyMi0xRkVFRTgzRjlCMzl9></curve></Preset>";

// Writes the object as the member "curve" of a Preset document and returns the text. A failed save
// gives an empty string, which matches no expected text and does not load back.
std::string SaveAsText(const Orvel::Serialization::ITypeSerializable* object) {
  CXmlDataObject document("Preset", 0);
  MathTest::WriteMember(document, "curve", object);
  char* text = nullptr;
  if (!document.SaveToString(text)) return {};
  std::string result(text);
  // SaveToString hands over an array the caller owns, so the text is copied into the string before
  // the array is released with delete[].
  delete[] text;
  return result;
}

// The way back from SaveAsText: parses the text and reads the member "curve" as the interface I.
// The result is null when either the text or the member cannot be read, so callers check it before
// use.
template <class I>
std::unique_ptr<I> LoadFromText(const std::string& text) {
  CXmlDataObject document("Preset", 0);
  if (!document.LoadFromBuffer(text.c_str(), text.size())) return nullptr;
  Orvel::Serialization::TRuntimeDeSerializer<I> reader;
  if (!document.ReadObject("curve", reader)) {
    // The reader gives out a plain pointer, so whatever it holds after a failed read has to be
    // deleted here. Deleting null does nothing.
    delete reader.Get();
    return nullptr;
  }
  return std::unique_ptr<I>(reader.Get());
}

TEST(FunctionsInXml, ASavedFormulaHasItsExactText) {
  // The identity and the sum come from GetInstance and are not the test's to delete. Only the
  // constant is made with new, and the test deletes it at the end.
  const CFunctionsCombination curve(CIdentityFunction::GetInstance(), new CConstantFunction(2.0),
                                    TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance(), false);
  EXPECT_EQ(SaveAsText(&curve), kCurveDocument);
  std::unique_ptr<IFunction> loaded = LoadFromText<IFunction>(kCurveDocument);
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->GetClassId(), CFunctionsCombination::ClassId);
  // 3 + 2 = 5 is exact in doubles, so no tolerance is needed.
  EXPECT_EQ(loaded->GetValue(3.0), 5.0);
  delete &curve.GetSecond();
}

// NaN compares unequal even to itself, so two NaN results are accepted as the same value
// explicitly.
bool Same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

template <class I>
void ExpectRoundTrip(const I& object, const char* name) {
  std::unique_ptr<I> loaded = LoadFromText<I>(SaveAsText(&object));
  ASSERT_NE(loaded, nullptr) << name;
  EXPECT_STREQ(loaded->GetClassId(), object.GetClassId()) << name;
  for (double x : {-2.5, -0.75, -0.1, 0.0, 0.3, 1.0, 2.0}) {
    if constexpr (std::is_same_v<I, IConstant>) {
      EXPECT_TRUE(Same(loaded->GetValue(), object.GetValue())) << name;
    } else if constexpr (std::is_same_v<I, IFunction>) {
      EXPECT_TRUE(Same(loaded->GetValue(x), object.GetValue(x))) << name << " at " << x;
    } else {
      for (double y : {-1.0, 0.5}) EXPECT_TRUE(Same(loaded->GetValue(x, y), object.GetValue(x, y))) << name;
    }
  }
}

TEST(FunctionsInXml, EveryClassSurvivesADocumentText) {
  // Every registered class, as its factory makes it.
  const char* const constants[] = {"{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}",
                                   "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}"};
  for (const char* id : constants) {
    // The cast relies on asking the factory for IConstant::InterfaceId, the same interface the
    // pointer is cast to.
    std::unique_ptr<IConstant> object(
        static_cast<IConstant*>(Orvel::Runtime::CreateObject(id, IConstant::InterfaceId)));
    ASSERT_NE(object, nullptr) << id;
    ExpectRoundTrip<IConstant>(*object, id);
  }
}

TEST(FunctionsInXml, FilledTablesAndRingsSurviveADocumentText) {
  // The table covers -1 to 1, while the compared points run from -2.5 to 2, so the values outside
  // its range must match as well.
  const CDoubleSplineLUTFunction spline(
      33, [](double x) { return std::sin(3 * x); }, -1.0, 1.0);
  ExpectRoundTrip<IFunction>(spline, "double spline");
  const CFloatLinearLUTFunction linear(
      9, [](float x) { return x * x; }, 0.0f, 2.0f);
  ExpectRoundTrip<IFunction>(linear, "float linear");
  CDoubleCircularLUTFunction ring(
      8, [](double x) { return x; }, 0.0, 7.0);
  ring.SetRing(2, 3, 6);
  ExpectRoundTrip<IFunction>(ring, "circular");

  CSweptValues values;
  values.SetPointsCount(16);
  // Twenty values go in after a points count of 16, at x from 0 to 0.95.
  for (int i = 0; i < 20; ++i) values.AddValue(0.05 * i, std::cos(i));
  ExpectRoundTrip<IFunction>(values, "swept values");
  CSweptCurvesFunction curves;
  curves.SetPointsCount(4);
  // Each constant function is a temporary that is gone after the statement, so later reads rest on
  // what AddCurve took from it. The curves are 0, 1.5 and 3.
  for (int i = 0; i < 3; ++i) curves.AddCurve(i, CConstantFunction(i * 1.5));
  ExpectRoundTrip<IBinaryFunction>(curves, "swept curves");
}

}  // namespace
