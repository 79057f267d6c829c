/*
 * Checks the holders for text and custom property values, and the empty property value itself.
 * CCaptureString drops a write that equals its current text, while CCaptureText and
 * CCaptureCustomProperty notify on each write. The holders are watched through an EventCounter,
 * and the property values are compared by class id, equality and interface queries.
 */
#include <gtest/gtest.h>

#include "core/runtime/CObjectsFactory.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureString.h"
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// Another kind of property value, to compare against the empty one.
class COtherValue : public CEmptyDynamicPropertyValue {
 public:
  // Derived from the empty value, but it answers no interface query and gives its own class id, so
  // neither route can pass it off as one.
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  IDynamicPropertyValue* Clone() const override { return new COtherValue(); }
  const char* GetClassId() const override { return "{other}"; }
};

TEST(CaptureString, NotifiesOnlyOnAChangedText) {
  CCaptureString text;
  EXPECT_STREQ(text.GetValue(), "");
  EventCounter changed(text.GetValueChangedEvent());
  struct Step {
    const char* written;
    int notifications;
  };
  // Each row starts from the text the row before left behind. Null counts as empty text, so the
  // second write is silent, while the last one clears "b" and notifies.
  const Step steps[] = {{"", 0}, {nullptr, 0}, {"a", 1}, {"a", 0}, {"b", 1}, {nullptr, 1}};
  for (const auto& step : steps) {
    text.SetValue(step.written);
    // Streaming a null char pointer is not allowed, so the message shows the word instead.
    EXPECT_EQ(changed.Take(), step.notifications) << (step.written ? step.written : "null");
    EXPECT_STREQ(text.GetValue(), step.written ? step.written : "");
  }
}

TEST(CaptureString, DerivedClassesSeeEveryAcceptedText) {
  struct CRecording : CCaptureString {
    int stored = 0;
    void StoreValue(const char* text) override {
      ++stored;
      // The base has to receive the text, or the repeated "x" would have nothing to be compared
      // with.
      CCaptureString::StoreValue(text);
    }
  } text;
  text.SetValue("x");
  text.SetValue("x");
  text.SetValue("y");
  // "x" and "y" are stored; the repeated "x" is dropped before StoreValue is reached.
  EXPECT_EQ(text.stored, 2);
  CConstCaptureString initial("start");
  EXPECT_STREQ(initial.GetValue(), "start");
}

TEST(CaptureText, NotifiesOnEveryWrite) {
  CCaptureText text("hello");
  EventCounter changed(text.GetValueChangedEvent());
  text.SetValue("hello");
  text.SetValue(nullptr);
  EXPECT_EQ(changed.Count(), 2);
  EXPECT_STREQ(text.GetValue(), "");
  text.BeginCapture();
  EXPECT_TRUE(text.IsCaptured());
  text.EndCapture();
  EXPECT_FALSE(text.IsCaptured());
}

TEST(CaptureCustomProperty, HoldsAnEmptyValueAndAlwaysNotifies) {
  CCaptureCustomProperty property;
  EXPECT_STREQ(property.GetValue().GetClassId(), "{161949FE-1A10-44e5-80F6-0B946CA65F5B}");
  EventCounter changed(property.GetValueChangedEvent());
  const CEmptyDynamicPropertyValue empty;
  property.SetValue(empty);  // equal to the current value
  // The argument refers to the very object being replaced, so SetValue has to cope with its own
  // value as the source.
  property.SetValue(property.GetValue());
  EXPECT_EQ(changed.Count(), 2);
  // The property holds an object of its own, so the caller's value may go away after the call.
  EXPECT_NE(&property.GetValue(), &empty);
}

TEST(EmptyPropertyValue, EqualityAndInterfaces) {
  const CEmptyDynamicPropertyValue a;
  const CEmptyDynamicPropertyValue b;
  const COtherValue other;
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(other));
  // Of the identifiers tried here only the class id is answered; the interface id and null give
  // null.
  EXPECT_EQ(a.GetInterface(IDynamicPropertyValue::InterfaceId), nullptr);
  EXPECT_EQ(a.GetInterface("{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}"), nullptr);
  EXPECT_EQ(a.GetInterface(nullptr), nullptr);
  EXPECT_NE(a.GetInterface(CEmptyDynamicPropertyValue::ClassId), nullptr);
  IDynamicPropertyValue* clone = a.Clone();
  EXPECT_TRUE(clone->IsEqual(a));
  delete clone;
}

TEST(EmptyPropertyValue, RegistryCreatesItOnlyForItsExactIdentifiers) {
  // The caller owns the created object and deletes it through the interface.
  auto* created = Runtime::CreateObjectAs<IDynamicPropertyValue>(CEmptyDynamicPropertyValue::ClassId,
                                                                 IDynamicPropertyValue::InterfaceId);
  ASSERT_NE(created, nullptr);
  EXPECT_STREQ(created->GetClassId(), CEmptyDynamicPropertyValue::ClassId);
  delete created;
  // A known class id is not enough: the interface identifier has to match too, or nothing is
  // created.
  EXPECT_EQ(Runtime::CreateObject(CEmptyDynamicPropertyValue::ClassId, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"),
            nullptr);
  EXPECT_EQ(Runtime::CreateObject(CEmptyDynamicPropertyValue::ClassId, "{ded55871-a4c3-4ccf-856e-9ebfb0637fd9}"),
            nullptr);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
