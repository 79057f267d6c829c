// The skin UI data: nested edit gestures from several sources reach its own events once, and Clear cuts every
// link before it destroys anything, in a fixed order, leaving every list empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinEngine/ui/CGUISkinData.h"
#include "core/commands/TCommand.h"
#include "datamodel/objects/CCaptureParam.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/layout/ITableLayoutRow.h"
#include "gui/light/CLightWidget.h"
#include "gui/native/IChildCreate.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CGUISkinData;
using Log = std::vector<std::string>;

// Drives one CGUISkinData per test, without a window, and watches it through two channels.
// Counters attached to its capture events show when a gesture begins and ends, and recording
// subclasses write their own teardown into a shared log that is compared as a plain list. The log
// is declared before the data, so it outlives the recorders the data destroys. The counters are
// declared after the data, so they unhook while its events still exist.
struct CCaptureCounts {
  explicit CCaptureCounts(CGUISkinData& data) : mData(data) {
    data.GetCaptureBegunEvent().AddListener(&mOnBegun);
    data.GetCaptureEndedEvent().AddListener(&mOnEnded);
  }
  // The commands are members of this struct, so the events have to drop their addresses before the
  // struct ends; an event raised later would call into a dead object.
  ~CCaptureCounts() {
    mData.GetCaptureBegunEvent().RemoveAllListener(&mOnBegun);
    mData.GetCaptureEndedEvent().RemoveAllListener(&mOnEnded);
  }
  int begun = 0;
  int ended = 0;

 private:
  void Begun() { ++begun; }
  void Ended() { ++ended; }
  CGUISkinData& mData;
  // Default initialisers run before the constructor body, so both commands are complete when the
  // body hands out their addresses.
  Orvel::Core::TCommand<CCaptureCounts> mOnBegun{this, &CCaptureCounts::Begun};
  Orvel::Core::TCommand<CCaptureCounts> mOnEnded{this, &CCaptureCounts::Ended};
};

TEST(SkinData, GesturesOfSeveralSourcesNestIntoOneBeginAndOneEnd) {
  CGUISkinData data(nullptr, nullptr, nullptr);
  CCaptureCounts counts(data);
  Orvel::DataModel::Objects::CCaptureParam knob, slider;
  data.AddEditSource(&knob);
  data.AddEditSource(&slider);
  knob.BeginCapture();
  slider.BeginCapture();
  data.BeginCapture();  // a direct bracket nests too
  // The count rose 0, 1, 2, 3, and the first step alone raised the begun event. The two ends below
  // bring it back to 1, so the ended event waits for the slider's end, which reaches 0.
  EXPECT_EQ(data.GetCaptureCount(), 3);
  knob.EndCapture();
  data.EndCapture();
  EXPECT_EQ(counts.ended, 0);
  slider.EndCapture();
  EXPECT_EQ(counts.begun, 1);
  EXPECT_EQ(counts.ended, 1);
  EXPECT_FALSE(data.IsCaptured());

  data.EndCapture();  // at 0: ignored
  EXPECT_EQ(data.GetCaptureCount(), 0);
  EXPECT_EQ(counts.ended, 1);

  // Registered twice: removing it removes both, and its gestures no longer count.
  data.AddEditSource(&knob);
  data.RemoveEditSource(&knob);
  knob.BeginCapture();
  knob.EndCapture();
  EXPECT_EQ(counts.begun, 1);
  // The slider is still registered, so this gesture starts from 0 and raises a second begun event:
  // the removal above touched the knob alone.
  slider.BeginCapture();
  EXPECT_EQ(counts.begun, 2);
  slider.EndCapture();
  // The sources are declared after the data and die before it, so their links are cut here while
  // both sides still exist.
  data.Clear();
}

TEST(SkinData, ClearMidGestureEndsSilentlyAndTheRemovedSourceNoLongerArrives) {
  CGUISkinData data(nullptr, nullptr, nullptr);
  CCaptureCounts counts(data);
  Orvel::DataModel::Objects::CCaptureParam knob;
  data.AddEditSource(&knob);
  knob.BeginCapture();
  ASSERT_TRUE(data.IsCaptured());
  data.Clear();
  EXPECT_FALSE(data.IsCaptured());
  // Clear takes the count to 0 without raising the ended event, so a listener that pairs begins
  // with ends gets no end for this gesture.
  EXPECT_EQ(counts.ended, 0);
  // The late end meets a count of 0, and the new begin would raise begun to 2 if the knob's link
  // had survived Clear.
  knob.EndCapture();
  knob.BeginCapture();
  EXPECT_EQ(counts.ended, 0);
  EXPECT_EQ(counts.begun, 1);
  EXPECT_FALSE(data.IsCaptured());
  knob.EndCapture();
}

// Recording stand-ins: each writes what happens to it into the shared log.
class CRecordingCell : public Orvel::Layout::CGroupLayoutCell {
 public:
  CRecordingCell(Log& log, std::string name)
      : CGroupLayoutCell(-1, -1, 0, 0, 0, Orvel::Layout::kRow), mLog(log), mName(std::move(name)) {}
  ~CRecordingCell() override { mLog.push_back("delete " + mName); }
  // Only switching off is logged; a call with true passes straight to the base and leaves the
  // expected lists unchanged.
  void EnableLayout(bool enable) override {
    if (!enable) mLog.push_back("layout off " + mName);
    CGroupLayoutCell::EnableLayout(enable);
  }
  void DetachFromParent() override {
    mLog.push_back("detach " + mName);
    CGroupLayoutCell::DetachFromParent();
  }

 private:
  Log& mLog;
  std::string mName;
};

class CRecordingRow : public Orvel::Layout::ITableLayoutRow {
 public:
  CRecordingRow(Log& log, std::string name) : mLog(log), mName(std::move(name)) {}
  // The test's rows are locals, so Remove just records the call, and the list of rows must not
  // delete them.
  void Remove() override { mLog.push_back("remove " + mName); }

 private:
  Log& mLog;
  std::string mName;
};

class CRecordingNative : public Orvel::GUI::IChildCreate {
 public:
  CRecordingNative(Log& log, std::string name) : mLog(log), mName(std::move(name)) {}
  ~CRecordingNative() override { mLog.push_back("delete " + mName); }
  bool CreateInWidget(Orvel::GUI::IWidget&) override { return false; }

 private:
  Log& mLog;
  std::string mName;
};

class CRecordingLight : public Orvel::GUI::CLightWidget {
 public:
  CRecordingLight(Log& log, std::string name) : mLog(log), mName(std::move(name)) {}
  ~CRecordingLight() override { mLog.push_back("delete " + mName); }
  Orvel::Graphics::I2DGraphics* GetGraphics() override { return nullptr; }
  // A null parent is the cut the test looks for; setting a real parent leaves no entry.
  void SetParent(Orvel::GUI::ILightWidget* parent, int owned) override {
    if (parent == nullptr) mLog.push_back("unparent " + mName);
    CLightWidget::SetParent(parent, owned);
  }

 private:
  Log& mLog;
  std::string mName;
};

class CRecordingCommand : public Orvel::Core::ICommand {
 public:
  CRecordingCommand(Log& log, std::string name) : mLog(log), mName(std::move(name)) {}
  ~CRecordingCommand() override { mLog.push_back("delete " + mName); }
  void Execute() override { mLog.push_back("run " + mName); }

 private:
  Log& mLog;
  std::string mName;
};

TEST(SkinData, ClearCutsTheLinksFirstThenDestroysCellsRowsNativeAndLightWidgets) {
  Log log;
  CGUISkinData data(nullptr, nullptr, nullptr);
  Orvel::DataModel::Objects::CCaptureParam knob;
  data.AddEditSource(&knob);
  data.AddLayoutCell(new CRecordingCell(log, "cell1"));
  data.AddLayoutCell(new CRecordingCell(log, "cell2"));
  CRecordingRow row1(log, "row1"), row2(log, "row2");
  data.AddTableRow(&row1);
  data.AddTableRow(&row2);
  data.AddTableRow(&row2);  // listed twice: removed once
  auto* native = new CRecordingNative(log, "native1");
  data.AddNativeWidget(native);
  data.AddNativeWidget(native);  // listed twice: deleted once
  data.AddNativeWidget(new CRecordingNative(log, "native2"));
  data.AddNativeWidget(nullptr);
  data.AddLightWidget(new CRecordingLight(log, "light1"));
  data.AddLightWidget(nullptr);
  data.AddDisconnectCommand(new CRecordingCommand(log, "cmd1"));
  data.AddDisconnectCommand(new CRecordingCommand(log, "cmd2"));
  data.AddFontFile("/nowhere/font.ttf");
  int visited = 0;
  data.ForEachNativeWidget([&](Orvel::GUI::IChildCreate*) { ++visited; });
  // The visit goes over list entries, not distinct widgets: native1 twice, native2 and one null
  // are four entries, of which three are visited.
  EXPECT_EQ(visited, 3) << "null entries skipped";

  data.Clear();
  // Cells, rows and native widgets go last added first, while the commands run in the order they
  // were added, each deleted right after its run. Both layouts are off before the first cell is
  // detached. The null entries leave no trace.
  EXPECT_EQ(log, (Log{"layout off cell2", "layout off cell1", "detach cell2", "detach cell1", "unparent light1",
                      "run cmd1", "delete cmd1", "run cmd2", "delete cmd2", "delete cell2", "delete cell1",
                      "remove row2", "remove row1", "delete native2", "delete native1", "delete light1"}));
  visited = 0;
  data.ForEachNativeWidget([&](Orvel::GUI::IChildCreate*) { ++visited; });
  EXPECT_EQ(visited, 0);
  log.clear();
  data.Clear();  // empty: nothing runs twice
  EXPECT_TRUE(log.empty());
  knob.BeginCapture();
  EXPECT_FALSE(data.IsCaptured()) << "the sources' listeners went with Clear";
  knob.EndCapture();
}

TEST(SkinData, DisconnectRunsEachCommandOnceAndKeepsTheObjects) {
  Log log;
  CGUISkinData data(nullptr, nullptr, nullptr);
  data.AddLayoutCell(new CRecordingCell(log, "cell"));
  data.AddDisconnectCommand(new CRecordingCommand(log, "cmd"));
  data.Disconnect();
  data.Disconnect();
  // The command is gone after the first call, but the cell stays listed, so the second call
  // switches it off and detaches it again.
  EXPECT_EQ(log, (Log{"layout off cell", "detach cell", "run cmd", "delete cmd", "layout off cell", "detach cell"}));
  log.clear();
  data.Clear();
  // Clear repeats the cutting steps before it deletes, so the last entry alone is compared.
  EXPECT_EQ(log.back(), "delete cell");
}

}  // namespace
}  // namespace OrvelTest
