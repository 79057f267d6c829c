// Stored lookup-table functions of every saved class, with counts, blocks and ring positions taken
// from the input, are read back, evaluated anywhere, copied and saved again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/serialization/CMemDataObject.h"
#include "math/lut/LUTFunctions.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/math/MathTestSupport.h"

namespace {

using Orvel::Math::IFunction;
using Writer = Orvel::Serialization::IWriteDataStream;

// The order carries meaning: the fuzz entry derives the stored layout from the index. Entries 0 to
// 4 are the float classes, 3 and 8 hold ring positions, and 4 has an extra offset. Moving or
// adding an entry means changing those tests and the modulus too.
const char* const kClasses[] = {
    Orvel::Math::CFloatNearestLUTFunction::ClassId,
    Orvel::Math::CFloatLinearLUTFunction::ClassId,
    Orvel::Math::CFloatSplineLUTFunction::ClassId,
    Orvel::Math::CFloatCircularLUTFunction::ClassId,
    Orvel::Math::CFloatDeprecatedCircularLUTFunction::ClassId,
    Orvel::Math::CDoubleNearestLUTFunction::ClassId,
    Orvel::Math::CDoubleLinearLUTFunction::ClassId,
    Orvel::Math::CDoubleSplineLUTFunction::ClassId,
    Orvel::Math::CDoubleCircularLUTFunction::ClassId,
};

// Writes one table whose parts need not agree. The value count and the block size come from
// separate input bytes, so a table may claim ten values and carry a block of seven bytes, which
// the reader has to survive.
bool WriteTable(Writer& table, OrvelFuzz::CFuzzInput& in, bool floats) {
  if (floats) {
    table.WriteFloat("min", in.Take<float>());
    table.WriteFloat("max", in.Take<float>());
  } else {
    table.WriteDouble("min", in.Take<double>());
    table.WriteDouble("max", in.Take<double>());
  }
  table.WriteInt("valuesCount", in.TakeCount());
  // One byte gives the size, 0 to 255; once the input runs out the block is filled with zeros.
  std::vector<unsigned char> block(in.Take<uint8_t>());
  for (unsigned char& b : block) b = in.Take<uint8_t>();
  return table.WriteData("values", block.data(), static_cast<int>(block.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OrvelFuzz::CFuzzInput in(data, size);
  // The modulus equals the number of classes. A byte of 13 gives 4: float values, no ring, and the
  // extra offsetValue.
  const int which = in.Take<uint8_t>() % 9;
  const char* classId = kClasses[which];
  const bool floats = which < 5;
  const bool circular = which == 3 || which == 8;

  Orvel::Serialization::CMemDataObject stored;
  MathTest::WriteMemberAs(stored, "member", classId, [&](Writer& content) {
    const MathTest::CWriter table([&](Writer& t) { return WriteTable(t, in, floats); });
    if (circular) {
      // Ring classes store their table one level deeper, inside a function object, with the ring
      // numbers beside it.
      const MathTest::CWriter function([&](Writer& f) { return f.WriteObject("table", table); });
      content.WriteObject("function", function);
      // Four unrelated numbers, so an index may be negative or lie beyond the count or limit.
      for (const char* key : {"offset", "currentIndex", "count", "limit"}) content.WriteInt(key, in.TakeCount());
      return true;
    }
    content.WriteObject("table", table);
    if (which == 4) content.WriteFloat("offsetValue", in.Take<float>());
    return true;
  });

  Orvel::Serialization::TRuntimeDeSerializer<IFunction> reader;
  stored.ReadObject("member", reader);
  // The object read back belongs to the caller. Null means that the stored data was refused, which
  // is a valid end.
  std::unique_ptr<IFunction> function(reader.Get());
  if (!function) return 0;
  // Summing keeps the results in use. The loop ends because a read that does not fit jumps to the
  // end: with 20 bytes left there are two full reads, then one that gives 0.
  double sink = 0.0;
  while (!in.Empty()) sink += function->GetValue(in.Take<double>());
  // Fixed points far outside, at and between 0 and 1 are tried even if no input is left.
  for (double x : {-1e300, -1.0, 0.0, 0.5, 1.0, 1e300}) sink += function->GetValue(x);
  // The copy is saved, not the original, so what Clone carried over is exercised as well.
  std::unique_ptr<IFunction> copy(function->Clone());
  Orvel::Serialization::CMemDataObject again;
  copy->Serialize(again);
  (void)sink;
  return 0;
}
