// Stored swept values and swept curves with rings, positions, rates and curve slots taken from the
// input are read back, evaluated anywhere, appended to, copied and saved again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/serialization/CMemDataObject.h"
#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "math/swept/CSweptCurvesFunction.h"
#include "math/swept/CSweptValues.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/math/MathTestSupport.h"

namespace {

using namespace Orvel::Math;
using Writer = Orvel::Serialization::IWriteDataStream;

// Builds a stored swept function from the input, reads it back and exercises the result. The first
// byte chooses between curves and plain values; the content lambda then writes the fields, using
// WriteCurves or WriteDoubles for the lists, and ReadFrom feeds them to the new object. Whatever
// input is left drives evaluations and additions until it runs out, after which a clone is saved.
// One reader serves all these steps, so the order in which they run decides which bytes each of
// them gets.
bool WriteDoubles(Writer& w, OrvelFuzz::CFuzzInput& in, const char* item) {
  const int count = in.TakeCount();
  w.WriteInt((std::string(item) + "Count").c_str(), count);
  const int written = in.Take<uint8_t>() % 20;
  for (int i = 0; i < written; ++i) w.WriteDouble((item + std::to_string(i)).c_str(), in.Take<double>());
  return true;
}

// The stored count and the number of members written, 0 to 19, are drawn separately, so they can
// disagree: a count of 5 with 2 members leaves value2 to value4 absent.
bool WriteCurves(Writer& w, OrvelFuzz::CFuzzInput& in) {
  const int count = in.TakeCount();
  w.WriteInt("valueCount", count);
  const int written = in.Take<uint8_t>() % 20;
  for (int i = 0; i < written; ++i) {
    const std::string key = "value" + std::to_string(i);
    switch (in.Take<uint8_t>() % 4) {
      case 0:
        MathTest::WriteNullMember(w, key.c_str());
        break;
      case 1: {
        const CConstantFunction curve(in.Take<double>());
        MathTest::WriteMember(w, key.c_str(), &curve);
        break;
      }
      case 2:
        MathTest::WriteMember(w, key.c_str(), TFunction<&FunctionsLibrary::Square>::GetInstance());
        break;
      default:
        // A member under a fixed class id whose body writes nothing.
        MathTest::WriteMemberAs(w, key.c_str(), "{00000000-0000-0000-0000-000000000001}", [](Writer&) { return true; });
        break;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OrvelFuzz::CFuzzInput in(data, size);
  const bool curves = in.Take<uint8_t>() & 1;
  // Takes input only when it is called from ReadFrom, so the partial flag below is drawn before
  // the version, although it stands after it here.
  auto content = [&](Writer& w) {
    w.WriteInt("version", in.Take<int>());
    const MathTest::CWriter values(
        [&](Writer& v) { return curves ? WriteCurves(v, in) : WriteDoubles(v, in, "value"); });
    const MathTest::CWriter times([&](Writer& t) { return WriteDoubles(t, in, "time"); });
    w.WriteObject("values", values);
    w.WriteObject("times", times);
    w.WriteInt("currentIndex", in.TakeCount());
    w.WriteInt("mask", in.TakeCount());
    w.WriteInt("pointsCount", in.TakeCount());
    w.WriteDouble("duration", in.Take<double>());
    w.WriteDouble("pointsPerSecond", in.Take<double>());
    // The default is a member object, possibly null, for curves and a plain number for values.
    if (curves) {
      if (in.Take<uint8_t>() & 1) return MathTest::WriteNullMember(w, "defaultValue");
      const CConstantFunction curve(in.Take<double>());
      return MathTest::WriteMember(w, "defaultValue", &curve);
    }
    return w.WriteDouble("defaultValue", in.Take<double>());
  };
  const bool partial = in.Take<uint8_t>() & 1;

  // Adds up the results so that the evaluations have a use; the total itself is not checked.
  double sink = 0.0;
  if (curves) {
    CSweptCurvesFunction function;
    MathTest::ReadFrom(function, content, partial);
    while (!in.Empty()) {
      const double x = in.Take<double>();
      sink += function.GetValue(x, in.Take<double>());
      // One byte value in 256 adds a curve, so additions fall between evaluations; the constant
      // reuses the x just evaluated.
      if (in.Take<uint8_t>() == 7) function.AddCurve(in.Take<double>(), CConstantFunction(x));
    }
    // Saving the clone instead of the original covers copying and writing in one go.
    std::unique_ptr<CSweptCurvesFunction> copy(function.Clone());
    Orvel::Serialization::CMemDataObject again;
    copy->Serialize(again);
  } else {
    CSweptValues function;
    MathTest::ReadFrom(function, content, partial);
    while (!in.Empty()) {
      const double x = in.Take<double>();
      sink += function.GetValue(x);
      if (in.Take<uint8_t>() == 7) function.AddValue(in.Take<double>(), x);
    }
    std::unique_ptr<CSweptValues> copy(function.Clone());
    Orvel::Serialization::CMemDataObject again;
    copy->Serialize(again);
  }
  (void)sink;
  return 0;
}
