/*
 * Tests a single MIDI CC setting: how it is written to XML, how it is read back from current and
 * older versions, and when its changed event fires. Two helpers convert between a setting and its
 * XML text and pass on the result of the reader or writer. The tests first give the fields values
 * that differ from the expected outcome, so that a field left untouched can be told from one that
 * was set. The last test also covers copying between collections of different lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/xml/CXmlDataObject.h"
#include "plugin/midi/CMIDICCSetting.h"
#include "plugin/midi/MIDICCSettingsCollections.h"

namespace {

using Orvel::Audio::Plugin::CInputMIDICCSetting;
using Orvel::Audio::Plugin::CMIDICCSetting;
using Orvel::Serialization::CXmlDataObject;

struct CCSettingCounter : Orvel::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Returns the text even when the setting reports failure, so tests can see which attributes were
// left out. The result pointer may be null when the caller does not need it.
std::string SaveText(const CMIDICCSetting& setting, bool* result = nullptr) {
  CXmlDataObject document("Setting", 0);
  const bool written = setting.Serialize(document);
  if (result != nullptr) *result = written;
  char* text = nullptr;
  // The document hands over an array that is released below with delete[]. EXPECT is used because
  // ASSERT would need a function returning void.
  EXPECT_TRUE(document.SaveToString(text));
  std::string out(text);
  delete[] text;
  return out;
}

// Reads a setting from an XML element text; returns the reader's result.
bool LoadText(CMIDICCSetting& setting, const std::string& element) {
  // The root name given here need not match the text: several tests load an element called S.
  CXmlDataObject document("Setting", 0);
  EXPECT_TRUE(document.LoadFromBuffer(element.c_str(), element.size()));
  return setting.DeSerialize(document);
}

TEST(MIDICCSetting, SavesEveryFieldInOrderAndReadsItBackWithoutNotifying) {
  CMIDICCSetting setting;
  // The channel, number, ends, curve and type each get a distinct value, so two attributes written
  // in each other's place would alter the text.
  setting.SetChannel(5);
  setting.SetNumber(74);
  setting.SetMIDIEnabled(true);
  setting.SetAutomationEnabled(true);
  setting.SetCurve(4);
  setting.SetMin(-12.5);
  setting.SetMax(6);
  setting.SetType(1);
  bool written = false;
  const std::string text = SaveText(setting, &written);
  EXPECT_TRUE(written);
  EXPECT_EQ(
      text,
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Setting channel=\"5\" version=\"3\" number=\"74\" midiEnabled=\"1\" "
      "automationEnabled=\"1\" curve=\"Square Root\" min=\"-12.5\" max=\"6\" type=\"NoteOnOff\" />");

  // The copy already holds the values in the text, so reading them changes nothing and raises no
  // event. The new setting further down does change, but still notifies just once for all its
  // fields.
  CMIDICCSetting copy(setting);
  CCSettingCounter changed;
  copy.GetChangedEvent().AddListener(&changed);
  EXPECT_TRUE(LoadText(copy, text));
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(SaveText(copy), text);

  CMIDICCSetting fresh;
  fresh.GetChangedEvent().AddListener(&changed);
  EXPECT_TRUE(LoadText(fresh, text));
  EXPECT_EQ(changed.count, 1);  // one notification for the whole read
  EXPECT_EQ(SaveText(fresh), text);
}

TEST(MIDICCSetting, OlderVersionsUseTheirOwnKeys) {
  struct Case {
    const char* name;
    const char* element;
    bool input;
    bool result;
    bool midi, automation;
    int type;
  } cases[] = {
      {"v2 input: enabled and the automation default",
       R"(<S version="2" channel="3" number="7" enabled="1" curve="Linear" min="0" max="1" type="Note"/>)", true, true,
       true, true, 2},
      {"v2 output: automation default is off",
       R"(<S version="2" channel="3" number="7" enabled="1" curve="Linear" min="0" max="1" type="Note"/>)", false, true,
       true, false, 2},
      {"v1 without type keeps the type",
       R"(<S version="1" channel="3" number="7" enabled="0" curve="Linear" min="0" max="1"/>)", true, true, false, true,
       1},
      {"no version reads the old keys but fails",
       R"(<S channel="3" number="7" enabled="1" curve="Linear" min="0" max="1"/>)", true, false, true, true, 1},
      {"v3 ignores the old key", R"(<S version="3" channel="3" number="7" enabled="1" midiEnabled="0"
          automationEnabled="0" curve="Linear" min="0" max="1" type="CC"/>)",
       true, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CMIDICCSetting> setting(c.input ? new CInputMIDICCSetting() : new CMIDICCSetting());
    // Type 1 appears in none of the elements, so finding it afterwards means that the old type was
    // kept.
    setting->SetType(1);
    // Starts from the opposite of the expected flag, so the test passes only if the reader sets
    // it.
    setting->SetAutomationEnabled(!c.automation);
    EXPECT_EQ(LoadText(*setting, c.element), c.result);
    EXPECT_EQ(setting->IsMIDIEnabled(), c.midi);
    EXPECT_EQ(setting->IsAutomationEnabled(), c.automation);
    EXPECT_EQ(setting->GetType(), c.type);
    EXPECT_EQ(setting->GetChannel(), 3);
    EXPECT_EQ(setting->GetNumber(), 7);
  }
}

TEST(MIDICCSetting, BadNamesAndValuesFailAndKeepSafeValues) {
  const char* const base = R"(version="3" midiEnabled="1" automationEnabled="1")";
  struct Case {
    const char* name;
    std::string attributes;
    int curve, type, channel, number;
    double min;
  } cases[] = {
      {"unknown curve gives Linear", R"(channel="2" number="9" curve="Cubic" min="1" max="2" type="Note")", 6, 2, 2, 9,
       1},
      {"curve names match case", R"(channel="2" number="9" curve="log3" min="1" max="2" type="Note")", 6, 2, 2, 9, 1},
      {"unknown type keeps the old type", R"(channel="2" number="9" curve="Exp3" min="1" max="2" type="cc")", 12, 1, 2,
       9, 1},
      {"channel beyond 16 is not taken", R"(channel="99" number="9" curve="Exp" min="1" max="2" type="CC")", 7, 0, 4, 9,
       1},
      {"number beyond 127 is not taken", R"(channel="2" number="-3" curve="Exp" min="1" max="2" type="CC")", 7, 0, 2, 8,
       1},
      {"non-finite min is not taken", R"(channel="2" number="9" curve="Exp" min="nan" max="2" type="CC")", 7, 0, 2, 9,
       -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMIDICCSetting setting;
    // These starting values are the ones the table expects wherever a bad attribute must leave the
    // old value in place.
    setting.SetType(1);
    setting.SetCurve(0);
    setting.SetChannel(4);
    setting.SetNumber(8);
    setting.SetMin(-5);
    EXPECT_FALSE(LoadText(setting, "<S " + std::string(base) + " " + c.attributes + "/>"));
    EXPECT_EQ(setting.GetCurve(), c.curve);
    EXPECT_EQ(setting.GetType(), c.type);
    EXPECT_EQ(setting.GetChannel(), c.channel);
    EXPECT_EQ(setting.GetNumber(), c.number);
    EXPECT_EQ(setting.GetMin(), c.min);
    EXPECT_FALSE(std::isnan(setting.GetMin()));
  }
}

TEST(MIDICCSetting, OutOfRangeCurveOrTypeIsLeftOutOfTheSave) {
  CMIDICCSetting setting;
  // The setter accepts the value; it is the save that finds no name for it. The attribute is then
  // left out and false is returned, while the rest, such as the type, is still written.
  setting.SetCurve(13);
  bool written = true;
  std::string text = SaveText(setting, &written);
  EXPECT_FALSE(written);
  EXPECT_EQ(text.find("curve="), std::string::npos);
  EXPECT_NE(text.find("type=\"CC\""), std::string::npos);

  // Restores a valid curve, so that only the type can cause the second failure.
  setting.SetCurve(6);
  setting.SetType(3);
  text = SaveText(setting, &written);
  EXPECT_FALSE(written);
  EXPECT_EQ(text.find("type="), std::string::npos);
}

TEST(MIDICCSetting, SettersNotifyOnlyRealChanges) {
  CMIDICCSetting setting;
  CCSettingCounter changed;
  setting.GetChangedEvent().AddListener(&changed);
  setting.SetMin(0.0);
  // NaN differs from every value, so a plain test for inequality would treat it as a change. It
  // has to be ignored by a check of its own.
  setting.SetMin(std::nan(""));
  setting.SetChannel(0);
  setting.SetMIDIEnabled(false);
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(setting.GetMin(), 0.0);
  setting.SetMax(1.0);
  setting.SetType(2);
  EXPECT_EQ(changed.count, 2);
}

TEST(MIDICCSetting, CopiesCarryFieldsButNotListeners) {
  CInputMIDICCSetting input;
  CMIDICCSetting output;
  EXPECT_TRUE(input.IsAutomationEnabled());
  EXPECT_FALSE(output.IsAutomationEnabled());
  input.SetNumber(20);
  CCSettingCounter changed;
  output.GetChangedEvent().AddListener(&changed);
  // Assignment copies the fields without raising the event on the destination. The automation
  // default is copied as well, so a plain setting assigned from an input setting has the input's
  // default from then on.
  output = input;
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(output.GetNumber(), 20);
  EXPECT_TRUE(output.GetAutomationDefault());

  // Copy through the interfaces notifies the destination, over the shorter count.
  Orvel::Audio::Plugin::CInputMIDICCSettings from(3);
  // Shorter than the source, so the copy must stop after two items.
  Orvel::Audio::Plugin::CMIDICCSettings to(2);
  from.Get(1).SetNumber(99);
  CCSettingCounter toChanged;
  to.Get(1).GetChangedEvent().AddListener(&toChanged);
  Orvel::Audio::Plugin::CopyMIDICCSettings(from, to);
  EXPECT_EQ(to.Get(1).GetNumber(), 99);
  EXPECT_TRUE(to.Get(0).IsAutomationEnabled());
  // The setters notify one by one, so the count depends on how many fields differ. The test asks
  // only for at least one.
  EXPECT_GE(toChanged.count, 1);
}

}  // namespace
