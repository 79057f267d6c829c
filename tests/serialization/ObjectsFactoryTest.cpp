/*
 * Checks the registry that finds a factory by a pair of class and interface identifiers and lets
 * it create the object. Some tests use the process-wide registry, filled during static
 * initialization, and others a local one where they need unusual keys. The first factory of a pair
 * stays, and a factory checks the identifiers again when asked to create.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CDataBuffer.h"
#include "tests/serialization/TestShapes.h"

using namespace Orvel::Runtime;
using OrvelTest::CCircle;
using OrvelTest::IOtherShape;
using OrvelTest::IShape;

namespace {

// The tests in TypeSerializerTest.cpp also depend on this registration to create circles.
const TObjectFactoryRegistration<CCircle, IShape> gCircle;

// A factory that must never be used: the first registration of a pair wins.
class CRefusedFactory : public IObjectFactory {
 public:
  void* CreateObject(const char*, const char*) const override {
    // Turns any lookup that reaches this factory into a test failure.
    ADD_FAILURE() << "second factory used";
    return nullptr;
  }
  void* CreateObject(const char* classId) const override { return CreateObject(classId, classId); }
};

TEST(ObjectsFactory, CreatesRegisteredPairOnly) {
  std::unique_ptr<IShape> circle(CreateObjectAs<IShape>(CCircle::ClassId, IShape::InterfaceId));
  ASSERT_NE(circle, nullptr);
  EXPECT_STREQ(circle->GetClassId(), CCircle::ClassId);

  struct Case {
    const char* classId;
    const char* interfaceId;
  } refused[] = {
      {CCircle::ClassId, IOtherShape::InterfaceId},                     // another interface
      {"{c1c1c1c1-0000-4000-8000-00000000c1c1}", IShape::InterfaceId},  // letter case counts
      {"{00000000-0000-0000-0000-000000000000}", IShape::InterfaceId},  // unknown class
      {nullptr, IShape::InterfaceId},
      {CCircle::ClassId, nullptr},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(CreateObject(c.classId, c.interfaceId), nullptr);
    EXPECT_FALSE(IsObjectFactoryRegistered(c.classId, c.interfaceId));
  }
}

TEST(ObjectsFactory, SecondRegistrationIsRefusedAndFirstStays) {
  // Static because the process-wide registry outlives this test and must not be left with a
  // dangling pointer, should it ever accept the factory.
  static const CRefusedFactory refused;
  EXPECT_TRUE(IsObjectFactoryRegistered(CCircle::ClassId, IShape::InterfaceId));
  EXPECT_FALSE(RegisterObjectFactory(CCircle::ClassId, IShape::InterfaceId, &refused));
  std::unique_ptr<IShape> circle(CreateObjectAs<IShape>(CCircle::ClassId, IShape::InterfaceId));
  EXPECT_NE(circle, nullptr);

  // A fresh registry: true, then false.
  CObjectsFactory registry;
  EXPECT_TRUE(registry.Register("{A}", "{B}", TObjectFactory<CCircle, IShape>::GetInstance()));
  EXPECT_FALSE(registry.Register("{A}", "{B}", &refused));
  EXPECT_TRUE(registry.IsRegistered("{A}", "{B}"));
  // The two identifiers must match separately; joining them into one text does not find the pair.
  EXPECT_FALSE(registry.IsRegistered("{A}-{B}", ""));
}

TEST(ObjectsFactory, FactoryChecksBothIdentifiersAgain) {
  // Registered under a key that does not match the class: the factory itself refuses.
  CObjectsFactory registry;
  registry.Register("{A}", IShape::InterfaceId, TObjectFactory<CCircle, IShape>::GetInstance());
  // The lookup by "{A}" succeeds, but the circle factory is then asked for "{A}", which is not its
  // class identifier, and gives null.
  EXPECT_EQ(registry.CreateObject("{A}", IShape::InterfaceId), nullptr);
}

TEST(ObjectsFactory, DataBufferIsRegisteredUnderItsOwnIdentifier) {
  using Orvel::Serialization::CDataBuffer;
  EXPECT_TRUE(IsObjectFactoryRegistered(CDataBuffer::ClassId, CDataBuffer::ClassId));
  std::unique_ptr<CDataBuffer> buffer(
      CreateObjectAs<CDataBuffer>("{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}", CDataBuffer::ClassId));
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetKind(), -1);
  // The form with one identifier finds the buffer because its class and interface identifiers are
  // the same.
  std::unique_ptr<CDataBuffer> same(static_cast<CDataBuffer*>(
      CObjectsFactory::GetInstance()->CreateObject("{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}")));
  EXPECT_NE(same, nullptr);
}

}  // namespace
