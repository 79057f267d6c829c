// The editor's state under the orders hosts call it in: loads from the GUI thread and from a worker, saves,
// opens, closes and idle calls, boxes that wait, skin switches and user edits, each save compared with what
// applying the loads in order and the edits after them gives. Random sequences, seeded; a failure prints its seed
// and step (also under ThreadSanitizer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SkinEngine/model/CSkinModelState.h"
#include "SkinEngine/model/FindSkinModelObject.h"
#include "core/serialization/CMemDataObject.h"
#include "core/undo/CIncrementalMemDataObject.h"
#include "gui/dialogs/CMessageBox.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/DialogWindows.h"
#include "gui/dialogs/FileDialogRequest.h"
#include "gui/dialogs/IDialogResponder.h"
#include "platform/runloop/CModalFiber.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

#include "tests/editor/EditorDataFolder.h"
#include "tests/x11/XServerSupport.h"

// Under ThreadSanitizer the sanitizer takes the fiber a waiting box parks on for a thread of its own, and the
// editor's lock, held across that wait and taken again by a save of the host's on the same thread's own stack, for
// a lock of two threads: there the host's thread saves only while no box waits (a worker saves meanwhile).
#if defined(__SANITIZE_THREAD__)
#define ORVEL_STATE_ORDERS_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVEL_STATE_ORDERS_TSAN 1
#endif
#endif

#ifdef ORVEL_STATE_ORDERS_TSAN
// The cycle the sanitizer finds among the run loop's call lock, the editor's lock and the library's run loop lock
// is the GUI thread's alone (a posted call takes the editor's lock, an open the run loop, the last editor's end
// drops the loop and its calls), so it cannot deadlock. So is the one between the hand-off's call lock and the
// editor's lock while a box waits inside a reload: the box's loop runs the next posted application, which takes the
// editor's lock again, on the same thread (the sanitizer takes the fiber for another).
extern "C" [[gnu::visibility("default"), gnu::used]] const char* __tsan_default_suppressions() {
  return "deadlock:Orvel::Audio::Plugin::CEditorRunLoop::DropIfUnused\n"
         "deadlock:Orvel::Audio::Plugin::CEditorState::ApplyPending\n";
}
#endif

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CSkinModel;
using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Serialization::CMemDataObject;
namespace Dialogs = Orvel::GUI::Dialogs;

// Boxes wait, as a person's do, until the test answers them: inside a host's call each idle call is one round.
class CWaitingBoxes final : public Orvel::GUI::IMessageBoxView, public Dialogs::IDialogResponder {
 public:
  CWaitingBoxes() {
    Dialogs::InstallDialogWindows();
    mPreviousView = Dialogs::GetMessageBoxView();
    mPreviousResponder = Dialogs::GetDialogResponder();
    Dialogs::SetMessageBoxView(this);
    Dialogs::SetDialogResponder(this);
  }
  CWaitingBoxes(const CWaitingBoxes&) = delete;
  CWaitingBoxes& operator=(const CWaitingBoxes&) = delete;
  ~CWaitingBoxes() override {
    Dialogs::SetMessageBoxView(mPreviousView);
    Dialogs::SetDialogResponder(mPreviousResponder);
  }
  bool Run(const Orvel::GUI::CMessageBoxModel& /*model*/, Orvel::GUI::CModalAnswer& answer) override {
    ++raised;
    waiting = true;
    Orvel::GUI::CRunLoop* loop = Orvel::GUI::CRunLoop::GetCurrent();
    if (loop != nullptr) Orvel::GUI::WindowSystem::RunModalLoop(*loop, [&] { return answerNow; });
    waiting = false;
    answerNow = false;
    answer.End(Orvel::GUI::CModalAnswer::kFirstButton);
    return true;
  }
  EFileAnswer TakeFileDialogAnswer(const Dialogs::CFileDialogRequest& /*request*/, std::string& /*path*/) override {
    return EFileAnswer::kCancel;
  }
  bool TakeMessageBoxAnswer(const Orvel::GUI::CMessageBoxModel& /*box*/, int& /*button*/) override { return false; }

  std::atomic<bool> waiting{false};
  bool answerNow = false;
  int raised = 0;

 private:
  Orvel::GUI::IMessageBoxView* mPreviousView = nullptr;
  Dialogs::IDialogResponder* mPreviousResponder = nullptr;
};

// What a save's "GUI" holds that the orders can change.
struct CSaved {
  bool useDefault = true;
  std::string skinFile;
  std::map<std::string, double> params;
  std::map<std::string, std::string> strings;
  // Expected only: the skin's values were reset (a full state without a skin part from a host thread, a skin open):
  // every other value saved is its object's default.
  bool reset = false;

  bool operator==(const CSaved& other) const {
    return useDefault == other.useDefault && skinFile == other.skinFile && params == other.params &&
           strings == other.strings;
  }
  // What a save must hold.
  bool Matches(const CSaved& saved) const {
    if (!reset) return saved == *this;
    if (saved.useDefault != useDefault || saved.skinFile != skinFile) return false;
    for (const auto& [name, value] : saved.params)
      if (value != (params.count(name) != 0 ? params.at(name) : 0.0)) return false;
    for (const auto& [name, value] : saved.strings)
      if (value != (strings.count(name) != 0 ? strings.at(name) : std::string())) return false;
    for (const auto& entry : params)
      if (saved.params.count(entry.first) == 0) return false;
    for (const auto& entry : strings)
      if (saved.strings.count(entry.first) == 0) return false;
    return true;
  }
  std::string Text() const {
    std::ostringstream out;
    if (reset) out << "reset, then ";
    out << (useDefault ? "global" : skinFile) << " {";
    for (const auto& [name, value] : params) out << " " << name << "=" << value;
    for (const auto& [name, value] : strings) out << " " << name << "='" << value << "'";
    out << " }";
    return out.str();
  }
};

class CStatePart final : public Orvel::Serialization::IDeSerialize {
 public:
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    return reader.ReadObject("state", state);
  }
  CSkinModel::CState state;
};

CSaved Read(const CMemDataObject& gui) {
  CSaved saved;
  gui.ReadBool("useDefault", saved.useDefault);
  char* file = nullptr;
  if (gui.ReadString("skinFile", file) && file != nullptr) saved.skinFile = file;
  delete[] file;
  CStatePart part;
  gui.ReadObject("skin", part);
  for (const auto& entry : part.state.mParams) saved.params[entry.mName.GetText()] = entry.mValue;
  for (const auto& entry : part.state.mStrings)
    saved.strings[entry.mName.GetText()] = entry.mValue.GetText() != nullptr ? entry.mValue.GetText() : "";
  return saved;
}

// The editor's part of a state.
enum class EPart {
  kWhole,
  // No "skin" in it.
  kNoSkin,
  // No "GUI" in the engine's state: the editor reads an empty object.
  kNone
};

// A full state of the editor: its skin choice, the values of every skin's objects.
void WriteState(const CSaved& state, CMemDataObject& gui, EPart which = EPart::kWhole) {
  if (which == EPart::kNone) return;
  gui.WriteInt("version", 1);
  gui.WriteBool("useDefault", state.useDefault);
  if (!state.useDefault) gui.WriteString("skinFile", state.skinFile.c_str());
  gui.WriteBool("changedSincePresetLoaded", false);
  if (which == EPart::kNoSkin) return;
  CSkinModel::CState skin;
  for (const auto& [name, value] : state.params) skin.mParams.emplace_back(name.c_str(), value);
  for (const auto& [name, value] : state.strings) skin.mStrings.emplace_back(name.c_str(), value.c_str());
  skin.SortEntries();
  struct CSkinPart final : public Orvel::Serialization::ISerialize {
    explicit CSkinPart(const CSkinModel::CState& state) : state(state) {}
    bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
      writer.WriteInt("version", 2);
      return writer.WriteObject("state", state);
    }
    const CSkinModel::CState& state;
  } part(skin);
  gui.WriteObject("skin", part);
}

class EditorStateOrders : public CEditorDataFolder {
 protected:
  void SetUp() override {
    CEditorDataFolder::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The global skin has a and s, the preset skin b and c, the warning skin a and c and a box when it opens.
    const std::string param = "' max='100' persistent='true'/>";
    Write("/data/Skins/global.xml", "<SKIN width='110' height='50'><PARAM id='a" + param + "<PARAM id='b" + param +
                                        "<STRING id='s' persistent='true'/></SKIN>");
    Write("/data/Skins/preset.xml",
          "<SKIN width='120' height='50'><PARAM id='b" + param + "<PARAM id='c" + param + "</SKIN>");
    Write("/data/Skins/warn.xml", "<SKIN width='130' height='50'><SCRIPT src='none.js'/><PARAM id='a" + param +
                                      "<PARAM id='c" + param + "</SKIN>");
  }
};

// The host's GUI thread as a host drives it: its calls run on a fiber that a box parks, each idle call resumes it.
struct CHostThread {
  CHostThread(CAudioPluginSkinGUI& editor, Window host) : editor(editor), host(host) {}
  CAudioPluginSkinGUI& editor;
  Window host;
  Orvel::GUI::CModalFiber fiber;

  void Idle() {
    if (fiber.IsPending())
      fiber.Resume();
    else
      fiber.Run([this] { editor.Idle(); });
  }
  void Open() {
    if (!fiber.IsPending()) fiber.Run([this] { editor.Open(AsHostWindow(host)); });
  }
  // Closes and loads cancel what waits first, as the effect does.
  void Close() {
    fiber.Cancel();
    editor.Close();
  }
  void Load(const CSaved& state, EPart part = EPart::kWhole) {
    fiber.Cancel();
    CMemDataObject gui;
    WriteState(state, gui, part);
    editor.DeSerialize(gui);
  }
};

TEST_F(EditorStateOrders, EverySaveHoldsTheLoadsInPostingOrderWithTheEditsAfterThem) {
  const char* env = std::getenv("ORVEL_STATE_ORDERS_SEED");
  const unsigned firstSeed = env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 1u;
  const int runs = env != nullptr ? 1 : 2;
  constexpr int kSteps = 3000;
  for (unsigned seed = firstSeed; seed < firstSeed + static_cast<unsigned>(runs); ++seed) {
    CWaitingBoxes boxes;
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    CHostThread gui(editor, host);
    std::mt19937 random(seed);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto value = [&] { return static_cast<double>(random() % 101); };
    // What every save must hold: the last state loaded, then the user's edits.
    CSaved expected;
    expected.params = {{"a", 0}, {"b", 0}, {"c", 0}};
    expected.strings = {{"s", ""}};
    {
      CMemDataObject first;
      WriteState(expected, first);
      editor.DeSerialize(first);
    }
    gui.Open();
    std::string last;
    int loads = 0, whileBoxWaited = 0, saves = 0, skinless = 0, savesWhileBoxWaited = 0;
    double longestWorkerSave = 0;
    for (int step = 0; step < kSteps; ++step) {
      const int what = static_cast<int>(random() % 100);
      const bool open = editor.GetSkinWindow().IsOpen();
      std::ostringstream label;
      if (what < 18 || (what < 28 && boxes.waiting && chance(30)) || (what < 28 && !boxes.waiting)) {
        CSaved state;
        const int skin = static_cast<int>(random() % 4);
        state.useDefault = skin == 0;
        if (skin == 1) state.skinFile = "Skins/preset.xml";
        if (skin >= 2) state.skinFile = chance(50) ? "Skins/warn.xml" : "Skins/preset.xml";
        state.params = {{"a", value()}, {"b", value()}, {"c", value()}};
        state.strings = {{"s", "t" + std::to_string(random() % 1000)}};
        const bool worker = what >= 18;
        // A state without a skin part: from a host thread with a skin open (or opening, a box waiting) it resets
        // the skin's values, else it leaves them; without "GUI" the skin choice stays too.
        const EPart part = chance(85) ? EPart::kWhole : (chance(50) ? EPart::kNoSkin : EPart::kNone);
        const bool resets = worker && (boxes.waiting || editor.GetSkinWindow().IsCreated());
        ++loads;
        if (boxes.waiting) ++whileBoxWaited;
        if (part != EPart::kWhole) ++skinless;
        label << (worker ? "worker" : "gui") << " load " << state.Text()
              << (part == EPart::kNoSkin ? " without a skin part"
                  : part == EPart::kNone ? " without GUI"
                                         : "")
              << (boxes.waiting ? " while a box waits" : "");
        if (worker) {
          std::atomic<bool> done{false};
          std::thread thread([&] {
            CMemDataObject doc;
            WriteState(state, doc, part);
            editor.DeSerialize(doc);
            done = true;
          });
          // The GUI thread goes on meanwhile, as hosts' do.
          while (!done) {
            gui.Idle();
            usleep(200);
          }
          thread.join();
        } else {
          gui.Load(state, part);
        }
        if (part == EPart::kWhole) {
          expected = state;
        } else {
          if (part == EPart::kNoSkin) {
            expected.useDefault = state.useDefault;
            expected.skinFile = state.skinFile;
          }
          if (resets) {
            expected.reset = true;
            expected.params.clear();
            expected.strings.clear();
          }
        }
      } else if (what < 45) {
        const bool boxWaits = boxes.waiting;
#ifdef ORVEL_STATE_ORDERS_TSAN
        const bool worker = what >= 40 || boxWaits;
#else
        const bool worker = what >= 40;
#endif
        label << (worker ? "worker" : "gui") << " save" << (boxWaits ? " while a box waits" : "");
        CMemDataObject doc;
        if (worker) {
          // Never waits for the box nor for the GUI thread, which goes on meanwhile.
          std::atomic<bool> done{false};
          double took = 0;
          std::thread thread([&] {
            const auto start = std::chrono::steady_clock::now();
            editor.Serialize(doc);
            took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            done = true;
          });
          const auto start = std::chrono::steady_clock::now();
          while (!done) {
            // A save stuck behind the box is freed after a while, to fail rather than hang.
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) boxes.answerNow = true;
            gui.Idle();
            usleep(200);
          }
          thread.join();
          if (boxWaits) {
            ++savesWhileBoxWaited;
            longestWorkerSave = std::max(longestWorkerSave, took);
          }
          ASSERT_LT(took, 0.2) << "seed " << seed << ", step " << step << " after " << last;
        } else {
          editor.Serialize(doc);
        }
        ++saves;
        const CSaved saved = Read(doc);
        ASSERT_TRUE(expected.Matches(saved)) << "seed " << seed << ", step " << step << " after " << last
                                             << "\n  saved    " << saved.Text() << "\n  expected " << expected.Text();
      } else if (what < 70) {
        label << "idle";
        gui.Idle();
      } else if (what < 76) {
        label << (open ? "close" : "open");
        if (open || editor.GetIsolationView().IsCreated())
          gui.Close();
        else
          gui.Open();
      } else if (what < 86) {
        label << "answer";
        if (boxes.waiting) {
          boxes.answerNow = true;
          gui.Idle();
        }
      } else {
        // The user turns a knob of the open skin: after what is applied, so it stays.
        const char* names[] = {"a", "b", "c"};
        const char* name = names[random() % 3];
        const double to = value();
        label << "edit " << name << "=" << to;
        auto& objects = editor.GetSkinWindow().GetSkinData().GetSkinModel().GetObjects();
        auto* param = Orvel::AppEngine::FindSkinModelObject<Orvel::AppEngine::SkinObject::Param>(&objects, name, false);
        if (open && !boxes.waiting && param != nullptr && editor.GetPendingStateCount() == 0) {
          param->SetValue(to);
          expected.params[name] = to;
        }
      }
      last = label.str();
      ASSERT_LE(editor.GetPendingStateCount(), 1) << "seed " << seed << ", step " << step;
    }
    std::printf(
        "seed %u: %d loads (%d while a box waited, %d without a skin part), %d saves compared (%d from a worker while "
        "a box waited, the longest %.1f ms), %d boxes\n",
        seed, loads, whileBoxWaited, skinless, saves, savesWhileBoxWaited, longestWorkerSave * 1000, boxes.raised);
    gui.Close();
    CMemDataObject doc;
    editor.Serialize(doc);
    EXPECT_TRUE(expected.Matches(Read(doc)))
        << "seed " << seed << " at the end: " << Read(doc).Text() << ", expected " << expected.Text();
  }
}

// An undo step (a partial state: what changed between two snapshots) loaded while a full state waits for the GUI
// thread is read over that state, never dropped and never read over what the skin showed before.
TEST_F(EditorStateOrders, AnUndoStepLoadedWhileAStateWaitsIsReadOverIt) {
  using Orvel::Serialization::CIncrementalMemDataObject;
  CWaitingBoxes boxes;
  for (const bool closeFirst : {false, true}) {
    SCOPED_TRACE(closeFirst);
    CAudioPluginSkinGUI editor;
    editor.SetConnections(&connections);
    CHostThread gui(editor, host);
    CSaved first;
    first.params = {{"a", 1}, {"b", 2}, {"c", 3}};
    first.strings = {{"s", "x"}};
    gui.Open();
    gui.Load(first);
    for (int i = 0; i < 10; ++i) gui.Idle();
    // The step: "b" from 2 to 7, as the history builds it from two snapshots.
    CIncrementalMemDataObject before(nullptr, false);
    editor.Serialize(before);
    auto& objects = editor.GetSkinWindow().GetSkinData().GetSkinModel().GetObjects();
    auto* b = Orvel::AppEngine::FindSkinModelObject<Orvel::AppEngine::SkinObject::Param>(&objects, "b", false);
    ASSERT_NE(b, nullptr);
    b->SetValue(7);
    CIncrementalMemDataObject after(&before, false);
    editor.Serialize(after);
    CIncrementalMemDataObject step(nullptr, true);
    ASSERT_TRUE(CIncrementalMemDataObject::BuildDifference(before, after, step));
    b->SetValue(2);
    CSaved second;
    second.params = {{"a", 10}, {"b", 20}, {"c", 30}};
    second.strings = {{"s", "y"}};
    gui.Load(second);
    if (closeFirst) gui.Close();
    editor.DeSerialize(step);
    EXPECT_EQ(editor.GetPendingStateCount(), closeFirst ? 0 : 1);
    CSaved expected = second;
    expected.params["b"] = 7;
    CMemDataObject saved;
    editor.Serialize(saved);
    EXPECT_EQ(Read(saved).Text(), expected.Text()) << "at once";
    for (int i = 0; i < 10; ++i) gui.Idle();
    CMemDataObject later;
    editor.Serialize(later);
    EXPECT_EQ(Read(later).Text(), expected.Text()) << "applied";
    gui.Close();
  }
}

}  // namespace
}  // namespace OrvelTest
