#include <string>

#include <gtest/gtest.h>

#include "datamodel/controls/CStringViewer.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Controls {
namespace {

using Objects::CCaptureString;
using OrvelTest::EventCounter;

// A source that may hold a null text and notifies on every SetValue, to tell null from "".
class CNullableSource : public Objects::CConstCaptureString {
 public:
  explicit CNullableSource(const char* text) : mNull(text == nullptr) {
    if (text != nullptr) mText = text;
  }
  const char* GetValue() const override { return mNull ? nullptr : mText.c_str(); }
  void Announce() { mValueChangedEvent.Notify(); }

 private:
  bool mNull;
};

TEST(StringViewer, ConnectNotifiesOnlyOnADifferentText) {
  CNullableSource null(nullptr);
  CNullableSource empty("");
  CNullableSource same("");
  CNullableSource other("x");
  CStringViewer viewer(null);
  EventCounter changed(viewer.GetValueChangedEvent());
  struct Case {
    CNullableSource* source;
    int notifications;
  };
  const Case cases[] = {{&empty, 0}, {&same, 0}, {&other, 1}, {&other, 0}, {&null, 1}};
  for (const Case& c : cases) {
    viewer.Connect(*c.source);
    EXPECT_EQ(changed.Take(), c.notifications) << (c.source->GetValue() ? c.source->GetValue() : "null");
  }
  // Every notification of the source passes on, also without a change of text; the previous source is silent.
  null.Announce();
  null.Announce();
  EXPECT_EQ(changed.Take(), 2);
  other.Announce();
  EXPECT_EQ(changed.Take(), 0);
  EXPECT_FALSE(viewer.IsCaptured());
  EXPECT_EQ(&viewer.GetInfo(), &null.GetInfo());
}

TEST(StringControl, ForwardsTextsAndOwnsItsGesture) {
  CCaptureString source;
  CCaptureString next;
  next.SetValue("next");
  CStringControl control(source);
  EventCounter changed(control.GetValueChangedEvent());
  EventCounter begun(control.GetCaptureBegunEvent());
  EventCounter ended(control.GetCaptureEndedEvent());
  EventCounter sourceBegun(source.GetCaptureBegunEvent());

  control.SetValue("abc");
  EXPECT_STREQ(source.GetValue(), "abc");
  EXPECT_STREQ(control.GetValue(), "abc");
  EXPECT_EQ(changed.Take(), 1);

  control.BeginCapture();
  control.BeginCapture();
  EXPECT_EQ(begun.Take(), 1);
  EXPECT_EQ(sourceBegun.Take(), 1);
  EXPECT_TRUE(source.IsCaptured());
  control.EndCapture();
  control.EndCapture();
  EXPECT_EQ(ended.Take(), 1);
  EXPECT_FALSE(source.IsCaptured());

  // Gestures others make on the source are not the control's.
  source.BeginCapture();
  EXPECT_FALSE(control.IsCaptured());
  EXPECT_EQ(begun.Take(), 0);
  source.EndCapture();

  control.Connect(next);
  EXPECT_EQ(changed.Take(), 1);
  control.SetValue("moved");
  EXPECT_STREQ(next.GetValue(), "moved");
  EXPECT_STREQ(source.GetValue(), "abc");
  source.SetValue("old");
  EXPECT_EQ(changed.Take(), 1);  // only the new source's change
}

}  // namespace
}  // namespace Orvel::DataModel::Controls
