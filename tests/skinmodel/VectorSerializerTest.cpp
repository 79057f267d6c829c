// Vectors of polymorphic functions saved under numbered keys: the writers' layout, the readers' resizing rules,
// and stored counts that come from damaged or hostile data.
#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/containers/TDynamicVector.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "core/serialization/TVectorSerializer.h"
#include "math/composite/TFunctionsOperation.h"
#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "tests/support/PartialReadView.h"

namespace {

using namespace Orvel::Math;
using namespace Orvel::Serialization;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::Core::CStepGrowthStrategy;
using Orvel::Core::TDynamicVector;
using Orvel::Core::TEqualOperatorCopier;
using Writers = TDynamicVector<CTypeSerializer, CStepGrowthStrategy, TEqualOperatorCopier>;
using Readers = TDynamicVector<TRuntimeDeSerializer<IFunction>, CStepGrowthStrategy, TEqualOperatorCopier>;

// Turns a lambda into an ISerialize, so a test can store layouts by hand, such as a count that
// disagrees with the items. The lambda's result is what Serialize returns.
class WriterOf : public virtual ISerialize {
 public:
  explicit WriterOf(std::function<bool(IWriteDataStream&)> write) : mWrite(std::move(write)) {}
  bool Serialize(IWriteDataStream& writer) const override { return mWrite(writer); }

 private:
  std::function<bool(IWriteDataStream&)> mWrite;
};

// Stores a constant the way the vector writer stores an item, with the class information that
// CTypeSerializer adds, so that a runtime deserializer can recreate it. The constant is a local,
// which is enough because it is written before the function returns.
bool WriteConstant(IWriteDataStream& writer, const char* key, double value) {
  const CConstantFunction constant(value);
  const CTypeSerializer member(&constant);
  return writer.WriteObject(key, member);
}

// Reads a "functions" object's count and the class of each item.
std::string Layout(const CMemDataObject& stream) {
  std::string layout;
  struct Probe : IDeSerialize {
    explicit Probe(std::string& text) : text(text) {}
    bool DeSerialize(const IReadDataStream& reader) override {
      // Starting from -1 keeps the loop from running if no count is read, and the layout then
      // shows "-1" instead of a plausible "0".
      int count = -1;
      reader.ReadInt("itemCount", count);
      text = std::to_string(count);
      for (int i = 0; i < count; ++i) {
        // A fresh deserializer holds no function yet, so the read has to create one from the
        // stored class. That object belongs to this loop and is deleted at its end.
        TRuntimeDeSerializer<IFunction> item;
        reader.ReadObject(("item" + std::to_string(i)).c_str(), item);
        text +=
            item.Get() != nullptr && item.Get()->GetClassId() == std::string(CConstantFunction::ClassId) ? " c" : " f";
        delete item.Get();
      }
      return true;
    }
    std::string& text;
  } probe(layout);
  stream.ReadObject("functions", probe);
  return layout;
}

TEST(VectorSerializers, ThreeFunctionsWriteTheCountThenTheItemsAndReadBackInOrder) {
  const CConstantFunction three(3);
  const TFunction<&FL::Square> square;
  const TFunction<&FL::Negate> negate;
  // The serializers are built from the addresses of the three local functions, so those must
  // outlive the write.
  Writers writers(3);
  writers[0] = CTypeSerializer(&three);
  writers[1] = CTypeSerializer(&square);
  writers[2] = CTypeSerializer(&negate);
  CMemDataObject stream;
  ASSERT_TRUE(stream.WriteObject("functions", TVectorSerializer<Writers>(writers, "item")));
  EXPECT_EQ(Layout(stream), "3 c f f");

  Readers readers;
  TDynamicVectorDeSerializer<Readers> reader(readers, "item");
  ASSERT_TRUE(stream.ReadObject("functions", reader));
  ASSERT_EQ(readers.GetCount(), 3);
  // The argument 2 tells the three apart: the constant gives 3, the square 4 and the negation -2,
  // so a swapped order would show.
  EXPECT_EQ(readers[0].Get()->GetValue(2), 3);
  EXPECT_EQ(readers[1].Get()->GetValue(2), 4);
  EXPECT_EQ(readers[2].Get()->GetValue(2), -2);
  for (int i = 0; i < 3; ++i) delete readers[i].Get();

  // The same layout through an aggregate, and back into an empty one.
  CSumOperation sum(3, true);
  sum.SetItem(0, three.Clone());
  sum.SetItem(1, square.Clone());
  sum.SetItem(2, negate.Clone());
  CMemDataObject saved;
  ASSERT_TRUE(sum.Serialize(saved));
  // The sum was serialized straight into the stream, yet Layout finds the same "functions" object,
  // so both ways of writing share one layout.
  EXPECT_EQ(Layout(saved), "3 c f f");
  CSumOperation read(0, true);
  ASSERT_TRUE(read.DeSerialize(saved));
  ASSERT_EQ(read.GetCount(), 3);
  EXPECT_STREQ(read.GetItem(0)->GetClassId(), CConstantFunction::ClassId);
  EXPECT_STREQ(read.GetItem(2)->GetClassId(), negate.GetClassId());
  EXPECT_EQ(read.GetValue(2), 3 + 4 - 2);
}

TEST(VectorSerializers, StoredCountsResizeOrFailWithoutTouchingTheVector) {
  // The count and the number of stored items are set independently, and INT_MIN stands for writing
  // no count at all. Item i holds the constant 10 + i, so items(4, 4) stores 10, 11, 12 and 13.
  const auto items = [](int count, int stored) {
    return WriterOf([=](IWriteDataStream& w) {
      if (count != INT_MIN && !w.WriteInt("itemCount", count)) return false;
      for (int i = 0; i < stored; ++i)
        if (!WriteConstant(w, ("item" + std::to_string(i)).c_str(), 10 + i)) return false;
      return true;
    });
  };
  // In the rows that fail, element 1 must still be 2 although item1 with the value 11 is in the
  // stream, which shows that the count is rejected before items are read. A missing count is
  // accepted only from a partial stream, where the existing size of 2 is kept and element 1
  // becomes 11.
  const struct {
    const char* name;
    WriterOf stored;
    bool partial;
    bool result;
    int size;
    double second;  // the value of element 1 after the read (2 when untouched)
  } cases[] = {
      {"smaller", items(1, 1), false, true, 1, 0},
      {"larger", items(4, 4), false, true, 4, 11},
      {"negative", items(-1, 2), false, false, 2, 2},
      {"huge", items(INT_MAX, 2), false, false, 2, 2},
      {"negative, partial", items(-1, 2), true, false, 2, 2},
      {"huge, partial", items(INT_MAX, 2), true, false, 2, 2},
      {"no count", items(INT_MIN, 2), false, false, 2, 2},
      {"no count, partial", items(INT_MIN, 2), true, false, 2, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CConstantFunction first(1);
    CConstantFunction second(2);
    Readers readers(2);
    // These point to stack objects, so the readers must fill them in place and nothing may delete
    // them.
    readers[0].Set(&first);
    readers[1].Set(&second);
    CMemDataObject stream;
    c.stored.Serialize(stream);
    TDynamicVectorDeSerializer<Readers> reader(readers, "item");
    // The count and items lie at the root of this stream, so the reader is called directly and not
    // through ReadObject.
    EXPECT_EQ(c.partial ? reader.DeSerialize(OrvelTest::CPartialView(stream)) : reader.DeSerialize(stream), c.result);
    ASSERT_EQ(readers.GetCount(), c.size);
    if (c.size > 1) {
      EXPECT_EQ(readers[1].Get()->GetValue(0), c.second);
    }
    EXPECT_EQ(readers[0].Get(), &first);  // same class: read in place
    // Elements from index 2 on were created by the read and are freed here. For the "larger" row
    // they hold 12 and 13.
    for (int i = 2; i < readers.GetCount(); ++i) {
      EXPECT_EQ(readers[i].Get()->GetValue(0), 10 + i);
      delete readers[i].Get();
    }
  }
}

TEST(VectorSerializers, AggregatesReadPartialStreamsWithoutCountInPlace) {
  CSumOperation sum(2, true);
  sum.SetItem(0, new CConstantFunction(1));
  sum.SetItem(1, new CConstantFunction(1));
  CMemDataObject stream;
  stream.WriteObject("functions", WriterOf([](IWriteDataStream& w) { return WriteConstant(w, "item1", 5); }));
  EXPECT_TRUE(sum.DeSerialize(OrvelTest::CPartialView(stream)));
  ASSERT_EQ(sum.GetCount(), 2);
  // Item 0 is absent from the stream and keeps its 1, item 1 is now 5, and the sum is 6.
  EXPECT_EQ(sum.GetValue(0), 6);

  // Unlike the bare vector above, an aggregate is left empty after a failed read, not with its old
  // items.
  EXPECT_FALSE(sum.DeSerialize(stream));  // complete data must hold the count
  EXPECT_EQ(sum.GetCount(), 0);
}

}  // namespace
