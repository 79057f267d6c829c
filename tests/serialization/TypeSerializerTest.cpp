/*
 * Checks how CTypeSerializer stores an object together with its class identifier, and how
 * TRuntimeDeSerializer uses that to update a held object or create a new one. Some tests write a
 * shape under "member" with Saved and read it back; others build the stored values by hand to
 * cover missing or partial data. A reader works on the caller's slot pointer or, without one,
 * keeps the result for Get. New objects belong to the test, which deletes them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CDataBuffer.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "tests/serialization/PartialReader.h"
#include "tests/serialization/TestShapes.h"

using namespace Orvel::Serialization;
using OrvelTest::CCircle;
using OrvelTest::CSquare;
using OrvelTest::IShape;

namespace {

// Registered in ObjectsFactoryTest.cpp; CSquare is never registered.

std::unique_ptr<CMemDataObject> Saved(const IShape* shape) {
  // A null shape is allowed and is stored as a null member.
  auto owner = std::make_unique<CMemDataObject>();
  owner->WriteObject("member", CTypeSerializer(shape));
  return owner;
}

TEST(TypeSerializer, ContentKeyIsBase64OfContentAndClassId) {
  EXPECT_EQ(MakeContentKey(CDataBuffer::ClassId), "Y29udGVudHtFMzlFRjI2RC1CRUQ1LTQwYTctOEUzRi1GNTYzQjRGQzVDQ0V9");
  EXPECT_EQ(MakeContentKey("{FA439331-DF20-4e00-8922-1FEEE83F9B39}"),
            "Y29udGVudHtGQTQzOTMzMS1ERjIwLTRlMDAtODkyMi0xRkVFRTgzRjlCMzl9");
  // "content" has 7 characters and the identifier 38, so 45 bytes become 45 / 3 * 4 = 60
  // characters without padding.
  EXPECT_EQ(MakeContentKey(CCircle::ClassId).size(), 60u);
}

TEST(TypeSerializer, WritesIsNullTypeAndContent) {
  CCircle circle;
  circle.mSize = 4.0;
  CMemDataObject out;
  ASSERT_TRUE(CTypeSerializer(&circle).Serialize(out));
  // Starts as true so that reading false proves the value was really stored.
  bool isNull = true;
  char* type = nullptr;
  EXPECT_TRUE(out.ReadBool("isNull", isNull));
  EXPECT_FALSE(isNull);
  ASSERT_TRUE(out.ReadString("type", type));
  EXPECT_STREQ(type, CCircle::ClassId);
  // ReadString hands over an array that the caller must delete.
  delete[] type;
  EXPECT_TRUE(out.HasValue(MakeContentKey(CCircle::ClassId).c_str()));
  // Three values: isNull, type and the content object. A null object below stores isNull alone.
  EXPECT_EQ(out.GetCount(), 3);

  CMemDataObject none;
  ASSERT_TRUE(CTypeSerializer(nullptr).Serialize(none));
  EXPECT_TRUE(none.ReadBool("isNull", isNull));
  EXPECT_TRUE(isNull);
  EXPECT_EQ(none.GetCount(), 1);
}

TEST(TypeSerializer, RecreatesObjectFromItsClassIdentifier) {
  CCircle circle;
  circle.mSize = 3.5;
  auto owner = Saved(&circle);
  TRuntimeDeSerializer<IShape> reader;
  ASSERT_TRUE(owner->ReadObject("member", reader));
  // The reader has no slot, so Get is the way to the new object, and the test takes ownership of
  // it.
  std::unique_ptr<IShape> read(reader.Get());
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetClassId(), CCircle::ClassId);
  EXPECT_EQ(read->Size(), 3.5);
}

TEST(TypeSerializer, SameTypeReadKeepsTheHeldObject) {
  CCircle saved;
  saved.mSize = 8.0;
  auto owner = Saved(&saved);
  CCircle held;
  // The slot points to an object on the stack. The read must fill it in place: a new object would
  // change the slot, and deleting the old one would be an error.
  IShape* slot = &held;
  TRuntimeDeSerializer<IShape> reader(&slot);
  ASSERT_TRUE(owner->ReadObject("member", reader));
  EXPECT_EQ(slot, &held);
  EXPECT_EQ(held.mSize, 8.0);
}

TEST(TypeSerializer, OtherTypeReplacesSlotWithoutDeletingOldObject) {
  CCircle saved;
  auto owner = Saved(&saved);
  CSquare held;  // an object of another class: the slot gets a new circle
  IShape* slot = &held;
  TRuntimeDeSerializer<IShape> reader(&slot);
  ASSERT_TRUE(owner->ReadObject("member", reader));
  ASSERT_NE(slot, &held);
  // The new circle is the test's to delete, while the square stays valid until the end of the
  // scope.
  std::unique_ptr<IShape> created(slot);
  EXPECT_STREQ(created->GetClassId(), CCircle::ClassId);
}

TEST(TypeSerializer, UnknownClassOrNullGivesNullSlot) {
  CSquare unregistered;
  auto owner = Saved(&unregistered);
  CCircle held;
  IShape* slot = &held;
  TRuntimeDeSerializer<IShape> reader(&slot);
  // The square's class has no factory, so the read fails, and the slot is set to null instead of
  // keeping the old circle.
  EXPECT_FALSE(owner->ReadObject("member", reader));
  EXPECT_EQ(slot, nullptr);

  auto nullOwner = Saved(nullptr);
  slot = &held;
  TRuntimeDeSerializer<IShape> nullReader(&slot);
  // A stored null also empties the slot, but this counts as a successful read.
  EXPECT_TRUE(nullOwner->ReadObject("member", nullReader));
  EXPECT_EQ(slot, nullptr);
}

TEST(TypeSerializer, ReadsPlainContentKey) {
  CCircle content;
  content.mSize = 6.0;
  CMemDataObject member;
  member.WriteBool("isNull", false);
  member.WriteString("type", CCircle::ClassId);
  // The content may also be stored under plain "content" instead of the key made from the class
  // identifier.
  member.WriteObject("content", content);
  TRuntimeDeSerializer<IShape> reader;
  ASSERT_TRUE(reader.DeSerialize(member));
  std::unique_ptr<IShape> read(reader.Get());
  EXPECT_EQ(read->Size(), 6.0);
}

TEST(TypeSerializer, MissingContentDeletesNewObjectAndFails) {
  CMemDataObject member;
  member.WriteBool("isNull", false);
  member.WriteString("type", CCircle::ClassId);
  TRuntimeDeSerializer<IShape> reader;
  // The type is known, so a circle can be created, but there is no content to fill it with.
  EXPECT_FALSE(reader.DeSerialize(member));
  EXPECT_EQ(reader.Get(), nullptr);  // ASan reports the object if it leaked
}

TEST(TypeSerializer, PartialStreamUpdatesHeldObjectFromItsOwnContentKey) {
  CCircle content;
  content.mSize = 2.0;
  OrvelTest::CPartialMemDataObject partial;
  // The stream has neither isNull nor type, so the class must come from the held object, whose
  // content key leads to the size 2.0.
  partial.WriteObject(MakeContentKey(CCircle::ClassId).c_str(), content);
  CCircle held;
  IShape* slot = &held;
  TRuntimeDeSerializer<IShape> reader(&slot);
  EXPECT_TRUE(reader.DeSerialize(partial));
  EXPECT_EQ(slot, &held);
  EXPECT_EQ(held.mSize, 2.0);

  // The same stream as a complete one fails and leaves the slot alone.
  CMemDataObject full;
  full.WriteObject(MakeContentKey(CCircle::ClassId).c_str(), content);
  TRuntimeDeSerializer<IShape> fullReader(&slot);
  EXPECT_FALSE(fullReader.DeSerialize(full));
  EXPECT_EQ(slot, &held);

  // Partial with an empty slot: nothing to update.
  IShape* empty = nullptr;
  TRuntimeDeSerializer<IShape> emptyReader(&empty);
  EXPECT_FALSE(emptyReader.DeSerialize(partial));
}

TEST(TypeSerializer, CreationListenerSeesNewObjectBeforeContent) {
  struct CListener : Orvel::Core::TIArgCommand<IShape*> {
    void Execute(IShape* created) override {
      seen = created;
      // The size is taken during the call, since the object will hold 9.0 once its content is
      // read. At this point it must still be the default 1.0.
      sizeAtCreation = created->Size();
    }
    IShape* seen = nullptr;
    double sizeAtCreation = 0.0;
  } listener;
  CCircle saved;
  saved.mSize = 9.0;
  auto owner = Saved(&saved);
  TRuntimeDeSerializer<IShape> reader(nullptr, &listener);
  ASSERT_TRUE(owner->ReadObject("member", reader));
  std::unique_ptr<IShape> read(reader.Get());
  EXPECT_EQ(listener.seen, read.get());
  EXPECT_EQ(listener.sizeAtCreation, 1.0);
  EXPECT_EQ(read->Size(), 9.0);
}

}  // namespace
