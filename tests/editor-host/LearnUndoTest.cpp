// Each build's factory editor in a host window, driven by XTest as a hand, with MIDI through effProcessEvents:
// MIDI Learn chosen and chosen again under undo and redo, undo and redo beside what the host and MIDI moved, and the
// host's state loads, also under undo and redo, with every value, assignment and host call looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor-host/Hand.h"
#include "tests/editor-host/HandSupport.h"
#include "tests/support/ElementAttribute.h"

namespace OrvelTest {
namespace {

// A band's MIDI assignment as the plug-in's state holds it.
struct CAssignment {
  bool followsDefaults = true;
  bool enabled = false;
  int channel = 0, number = 0;
};

// One build's plug-in with its factory editor open in a host window, a hand on the pointer.
class CRig : CEditorInWindow {
 public:
  using CEditorInWindow::effect;

  CRig(Display* display, const std::string& build) : mDisplay(display) {
    const std::string name = "TovraEQ" + build;
    if (!Open(display, std::string(ORVEL_HAND_PLUGINS) + "/" + name + ".so", 0, 0)) return;
    hand = std::make_unique<CHand>(display, host, [this] { Pump(); });
    Away();
    std::ifstream file(std::string(ORVEL_HAND_PLUGINS) + "/" + name + " data/Skins/default.xml");
    std::stringstream text;
    text << file.rdbuf();
    mSkin = text.str();
    effect.TakeEditCalls();
    mOpen = true;
  }
  ~CRig() { Close(mDisplay); }
  bool IsOpen() const { return mOpen; }

  // A band by its name; the Dual build names the first channel's "120 Hz (1)".
  int Param(const std::string& name) {
    const int32_t index = effect.FindParam(name);
    return index >= 0 ? index : effect.FindParam(name + " (1)");
  }
  float Value(int index) { return effect.Effect()->getParameter(effect.Effect(), index); }

  void Pump() {
    effect.Dispatch(Vst::effEditIdle);
    usleep(1000);
  }
  void Idle(int ms) { hand->Rest(ms); }
  void Away() { hand->Leave(4, height - 4); }

  void ClickOn(const std::pair<int, int>& at) {
    hand->Approach(at.first, at.second, 4);
    hand->Rest(100);
    hand->Press();
    hand->Release();
    hand->Rest(50);
  }
  // The arrow beside the band's name opens its menu; the hand picks the item'th of it.
  bool ChooseFromBandMenu(int param, int item) {
    const std::set<Window> before = ShownMenus(mDisplay);
    ClickOn(SkinPlace(mSkin, "action=\"Show_dsp.input" + std::to_string(param) + "_ControlSetup\"", 6));
    Window menu = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
         menu == 0 && std::chrono::steady_clock::now() < end;) {
      Pump();
      for (const Window window : ShownMenus(mDisplay))
        if (before.count(window) == 0) menu = window;
    }
    if (menu == 0) return false;
    CHand onMenu(mDisplay, menu, [this] { Pump(); });
    onMenu.Warp(40, 2);
    onMenu.Approach(40, 16 + 24 * item, 3);
    onMenu.Rest(100);
    onMenu.Press();
    onMenu.Release();
    hand->Rest(100);
    Away();
    return true;
  }
  void Undo() { ClickAndLeave("action=\"Undo\""); }
  void Redo() { ClickAndLeave("action=\"Redo\""); }
  // A drag of dy pixels on the knob of a band.
  void Drag(int param, int dy) {
    const auto knob = SkinPlace(mSkin, "param_id=\"dsp.input" + std::to_string(param) + "\"", 22);
    hand->Approach(knob.first, knob.second, 5);
    // Longer than a double click after the last press.
    hand->Rest(600);
    hand->Press();
    hand->Approach(knob.first, knob.second + dy, 5);
    hand->Release();
    hand->Rest(50);
    Away();
  }
  // A control change as a host delivers MIDI: channel 1 to 16.
  void Controller(int channel, int number, int value) {
    Vst::VstMidiEvent event{};
    event.type = Vst::kVstMidiType;
    event.byteSize = sizeof(event);
    event.midiData[0] = static_cast<char>(0xB0 | (channel - 1));
    event.midiData[1] = static_cast<char>(number);
    event.midiData[2] = static_cast<char>(value);
    Vst::VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<Vst::VstEvent*>(&event);
    effect.Dispatch(Vst::effProcessEvents, 0, 0, &events);
    // Past the editor's timer that hands the message on, as a hand's pause would be.
    Idle(300);
  }
  std::string Chunk() {
    const std::vector<char> chunk = effect.GetChunk();
    return std::string(chunk.begin(), chunk.end());
  }
  CAssignment Assignment(int param) {
    const std::string chunk = Chunk();
    CAssignment a;
    a.followsDefaults = ElementAttribute(chunk, "Preset", "MIDIInputDefault") != "0";
    const std::string item = "setting" + std::to_string(param);
    a.enabled = ElementAttribute(chunk, item, "midiEnabled") == "1";
    a.channel = static_cast<int>(std::strtol(ElementAttribute(chunk, item, "channel").c_str(), nullptr, 10));
    a.number = static_cast<int>(std::strtol(ElementAttribute(chunk, item, "number").c_str(), nullptr, 10));
    return a;
  }
  // The host's begin-edit, automate and end-edit calls since the last look, as "b12 a12 e12 ..." (b, a, e and the
  // parameter's index).
  std::string Calls() {
    std::string text;
    for (const auto& call : effect.TakeEditCalls()) {
      const char kind = call.opcode == Vst::audioMasterBeginEdit ? 'b'
                        : call.opcode == Vst::audioMasterEndEdit ? 'e'
                                                                 : 'a';
      // Repeated automation of one parameter in a row counts once: a drag sends one per move.
      const std::string token = kind + std::to_string(call.index);
      if (kind == 'a' && text.size() >= token.size() &&
          text.compare(text.size() - token.size(), token.size(), token) == 0)
        continue;
      text += (text.empty() ? "" : " ") + token;
    }
    return text;
  }

  std::unique_ptr<CHand> hand;

 private:
  void ClickAndLeave(const std::string& binding) {
    ClickOn(SkinPlace(mSkin, binding, 6));
    Away();
  }

  Display* mDisplay;
  std::string mSkin;
  bool mOpen = false;
};

class LearnUndoTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) GTEST_SKIP() << "no X server";
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
  }
  void TearDown() override {
    if (display != nullptr) XCloseDisplay(display);
  }
  Display* display = nullptr;
};

constexpr int kItemLearn = 0;

// Steps: L "MIDI Learn" chosen from the menu of 120 Hz; C controller 70 on channel 1; U, R the Undo and Redo
// buttons. 120 Hz follows the default assignment at first: off, any channel, the controller numbered as the band.
TEST_P(LearnUndoTest, ALearnEndedWithoutAControllerChangesNothingAndOneLearnIsOneUndoStep) {
  struct Row {
    const char* steps;
    bool learned;  // else the default assignment, off
  };
  const Row rows[] = {
      {"LL", false},     {"LCL", true},     {"LCLU", false}, {"LCLUR", true},
      {"LCLUURR", true}, {"LCLURU", false}, {"LCLLL", true}, {"LCLLLU", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    CRig rig(display, GetParam());
    ASSERT_TRUE(rig.IsOpen()) << rig.effect.Error();
    const int band = rig.Param("120 Hz");
    ASSERT_GT(band, 0);
    const CAssignment start = rig.Assignment(band);
    ASSERT_TRUE(start.followsDefaults);
    for (const char step : std::string(row.steps)) {
      if (step == 'L') {
        ASSERT_TRUE(rig.ChooseFromBandMenu(band, kItemLearn)) << "the band's menu opens";
      } else if (step == 'C') {
        rig.Controller(1, 70, 100);
      } else if (step == 'U') {
        rig.Undo();
      } else {
        rig.Redo();
      }
    }
    EXPECT_EQ(rig.Calls(), "") << "no parameter moved, nothing reached the host";
    const CAssignment now = rig.Assignment(band);
    EXPECT_EQ(now.followsDefaults, !row.learned) << "the preset's own assignments only with the learned one";
    if (row.learned) {
      EXPECT_TRUE(now.enabled);
      EXPECT_EQ(now.channel, 1);
      EXPECT_EQ(now.number, 70);
    }
    // What the assignment names, and nothing else, moves the band, as a gesture of its own at the host.
    const float before = rig.Value(band);
    rig.Controller(1, band, 127);
    rig.Controller(5, 70, 127);
    EXPECT_EQ(rig.Value(band), before) << "neither the default controller nor another channel";
    EXPECT_EQ(rig.Calls(), "");
    rig.Controller(1, 70, 10);
    EXPECT_EQ(rig.Value(band) != before, row.learned);
    const std::string b = std::to_string(band);
    EXPECT_EQ(rig.Calls(), row.learned ? "b" + b + " a" + b + " e" + b : "");
  }
}

// Steps: G a drag of 1.2 kHz; H the host's automation of 10 kHz; M controller 71 on channel 1, which 10 kHz learned
// before; U, R the Undo and Redo buttons. Each undo and redo sets 1.2 kHz alone, as one gesture at the host.
TEST_P(LearnUndoTest, UndoAndRedoSetOnlyWhatTheirGestureChanged) {
  const char* const rows[] = {"GHU", "GMU", "HGU", "MGU", "GHUR", "GUHR", "GUMR", "GHMUR", "GGHUUR"};
  for (const char* steps : rows) {
    SCOPED_TRACE(steps);
    CRig rig(display, GetParam());
    ASSERT_TRUE(rig.IsOpen()) << rig.effect.Error();
    const int band = rig.Param("1.2 kHz"), other = rig.Param("10 kHz");
    ASSERT_GT(band, 0);
    ASSERT_GT(other, 0);
    ASSERT_TRUE(rig.ChooseFromBandMenu(other, kItemLearn));
    rig.Controller(1, 71, 64);
    ASSERT_TRUE(rig.ChooseFromBandMenu(other, kItemLearn));
    rig.Calls();
    const std::string b = std::to_string(band), o = std::to_string(other);
    std::vector<float> bandSteps{rig.Value(band)};  // the band's value before each gesture, and after the last
    size_t at = 0;                                  // of bandSteps, the one the band holds
    float otherValue = rig.Value(other);
    float moved = 0.3f;
    for (const char step : std::string(steps)) {
      if (step == 'G') {
        bandSteps.resize(at + 1);
        rig.Drag(band, -10);
        bandSteps.push_back(rig.Value(band));
        ++at;
        EXPECT_EQ(rig.Calls(), "b" + b + " a" + b + " e" + b) << "the drag";
      } else if (step == 'H') {
        rig.effect.Effect()->setParameter(rig.effect.Effect(), other, moved);
        rig.Idle(100);
        otherValue = rig.Value(other);
        moved += 0.2f;
        EXPECT_EQ(rig.Calls(), "") << "the host's own move";
      } else if (step == 'M') {
        rig.Controller(1, 71, 100 - static_cast<int>(bandSteps.size()) * 10);
        EXPECT_NE(rig.Value(other), otherValue) << "the controller moves 10 kHz";
        otherValue = rig.Value(other);
        EXPECT_EQ(rig.Calls(), "b" + o + " a" + o + " e" + o) << "the controller's move";
      } else {
        const bool undo = step == 'U';
        const bool possible = undo ? at > 0 : at + 1 < bandSteps.size();
        if (undo) {
          rig.Undo();
        } else {
          rig.Redo();
        }
        at = possible ? (undo ? at - 1 : at + 1) : at;
        EXPECT_EQ(rig.Calls(), possible ? "b" + b + " a" + b + " e" + b : "") << step << ": the band alone";
      }
      EXPECT_EQ(rig.Value(band), bandSteps[at]) << "after " << step;
      EXPECT_EQ(rig.Value(other), otherValue) << "after " << step << ": what the host and MIDI moved stays";
    }
    // The controller 10 kHz learned still drives it.
    rig.Controller(1, 71, 1);
    EXPECT_NE(rig.Value(other), otherValue);
  }
}

// A state the host loads (effSetChunk) reaches the host as nothing at all: no automation, no begin or end of an
// edit, with the editor open or closed; the values are the state's.
TEST_P(LearnUndoTest, AStateLoadedByTheHostSendsNoGesture) {
  CRig rig(display, GetParam());
  ASSERT_TRUE(rig.IsOpen()) << rig.effect.Error();
  Vst::AEffect* e = rig.effect.Effect();
  const std::vector<char> defaults = rig.effect.GetChunk();
  // The inputs; the outputs are the plug-in's to write.
  int32_t inputs = 0;
  while (inputs < e->numParams && rig.effect.ParamName(inputs).rfind("OUT:", 0) != 0) ++inputs;
  for (int32_t i = 1; i < inputs; ++i) e->setParameter(e, i, 0.25f);
  const std::vector<char> moved = rig.effect.GetChunk();
  std::vector<float> movedValues;
  for (int32_t i = 0; i < inputs; ++i) movedValues.push_back(e->getParameter(e, i));
  rig.Calls();
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "editor open" : "editor closed");
    if (!open) rig.effect.Dispatch(Vst::effEditClose);
    ASSERT_TRUE(rig.effect.SetChunk(defaults));
    const int band = rig.Param("120 Hz");
    EXPECT_NE(e->getParameter(e, band), movedValues[static_cast<size_t>(band)]);
    ASSERT_TRUE(rig.effect.SetChunk(moved));
    rig.Idle(200);
    EXPECT_EQ(rig.Calls(), "");
    for (int32_t i = 0; i < inputs; ++i) EXPECT_EQ(e->getParameter(e, i), movedValues[static_cast<size_t>(i)]);
  }
}

// A state the host loads is one undo step. Steps: G a drag of 1.2 kHz; H the host's automation of 10 kHz; L the
// host loads the state the plug-in started with, W the same from another thread; U, R the Undo and Redo buttons.
// Undo and redo give the state just before the load or the loaded one, whole.
TEST_P(LearnUndoTest, UndoAndRedoGiveAStateTheHostLoadedOrTheOneBeforeItWhole) {
  struct Row {
    const char* steps;
    int band;    // 0 as loaded, else the value after that many drags
    bool moved;  // 10 kHz as the host's automation left it, else as loaded
  };
  const Row rows[] = {{"GGLU", 2, false}, {"GGLUR", 0, false}, {"GGHLUU", 1, true}, {"GGHWUURR", 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    CRig rig(display, GetParam());
    ASSERT_TRUE(rig.IsOpen()) << rig.effect.Error();
    Vst::AEffect* e = rig.effect.Effect();
    const int band = rig.Param("1.2 kHz"), other = rig.Param("10 kHz");
    const std::vector<char> loaded = rig.effect.GetChunk();
    std::vector<float> bands{rig.Value(band)};
    const float otherLoaded = rig.Value(other);
    float otherMoved = otherLoaded;
    for (const char step : std::string(row.steps)) {
      if (step == 'G') {
        rig.Drag(band, bands.size() == 1 ? -10 : -20);
        bands.push_back(rig.Value(band));
      } else if (step == 'H') {
        e->setParameter(e, other, 0.7f);
        rig.Idle(100);
        otherMoved = rig.Value(other);
      } else if (step == 'L') {
        ASSERT_TRUE(rig.effect.SetChunk(loaded));
      } else if (step == 'W') {
        bool done = false;
        std::thread([&] { done = rig.effect.SetChunk(loaded); }).join();
        ASSERT_TRUE(done);
      } else if (step == 'U') {
        rig.Undo();
      } else {
        rig.Redo();
      }
      rig.Idle(100);
    }
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_NE(bands[1], bands[0]);
    EXPECT_NE(bands[2], bands[1]);
    EXPECT_EQ(rig.Value(band), bands[static_cast<size_t>(row.band)]);
    EXPECT_EQ(rig.Value(other), row.moved ? otherMoved : otherLoaded);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, LearnUndoTest, testing::ValuesIn(Builds()));

}  // namespace
}  // namespace OrvelTest
