// The skin action that hosts a plug-in, with the test plug-in.
#include "tests/pluginhost/LoadPluginActionFixture.h"

#include "datamodel/timed/CCaptureParamTimerProxy.h"
#include "tests/loop/ManualTimerProvider.h"
#include "vst/params/CVSTParamAdapter.h"

namespace HostedActionTest {
namespace {

// ---- attributes and Connect

TEST_F(LoadPluginAction, AttributesGiveTheDefaultsTheListsAndThePropertyIndex) {
  // A dropped attribute and an empty one both give the default id. The index is the number that
  // ends "dsp.input_property3", here 3; a tail that is no number, as in "dsp.input_propertyX1", or
  // another id gives -1.
  const struct {
    std::vector<std::pair<std::string, std::string>> extra;
    const char* sampleRate;
    const char* maxBlock;
    int index;
  } cases[] = {
      {{{"sample_rate_param_id", "<absent>"}, {"max_block_size_param_id", "<absent>"}},
       "dsp.sample_rate",
       "dsp.max_block_size",
       3},
      {{{"sample_rate_param_id", ""}, {"max_block_size_param_id", ""}}, "dsp.sample_rate", "dsp.max_block_size", 3},
      {{{"sample_rate_param_id", "rate"}, {"plugin_property_id", "dsp.input_property0"}},
       "rate",
       "dsp.max_block_size",
       0},
      {{{"plugin_property_id", "dsp.input_propertyX1"}}, "dsp.sample_rate", "dsp.max_block_size", -1},
      {{{"plugin_property_id", "hosted"}}, "dsp.sample_rate", "dsp.max_block_size", -1},
  };
  for (const auto& c : cases) {
    CListingAction& made = Make(4, c.extra);
    EXPECT_STREQ(made.GetId(CLoadAudioPluginAction::kSampleRate).GetText(), c.sampleRate);
    EXPECT_STREQ(made.GetId(CLoadAudioPluginAction::kMaxBlockSize).GetText(), c.maxBlock);
    EXPECT_EQ(made.GetPluginPropertyIndex(), c.index);
  }

  log.Clear();
  // The empty item between the semicolons keeps its slot, so "c0;c1;;c3" makes four controls with
  // a null third one and c3 stays at index 3. The name id points to a parameter where a string is
  // needed.
  CListingAction& made = Make(0, {{"mapping_parameters_ids", "c0;c1;;c3"}, {"plugin_name_string_id", "loaded"}});
  ASSERT_EQ(made.GetMappingControlsCount(), 4);
  EXPECT_NE(made.GetMappingControl(1), nullptr);
  EXPECT_EQ(made.GetMappingControl(2), nullptr);
  EXPECT_NE(made.GetMappingControl(3), nullptr);
  Lines messages;
  for (int i = 0; i < log.GetEntryCount(); ++i) messages.emplace_back(log.GetEntry(i).text.GetText());
  // One message for the wrong type and one for an empty id, which leaves nothing before the colon.
  // Neither object is required, so Connect still succeeds.
  EXPECT_EQ(messages, (Lines{"loaded: Unknown object identifier (wrong object type).",
                             ": Unknown identifier (object does not exist)."}));
  EXPECT_TRUE(connected);
}

// Takes away "alive" and leaves the rest in place, so the failure can be put down to that one id.
TEST_F(LoadPluginAction, ConnectNeedsThePropertyTheSampleRateAndAlive) {
  model.GetObjects().Remove("alive");
  log.Clear();
  Make(0);
  EXPECT_FALSE(connected);
  ASSERT_GE(log.GetEntryCount(), 1);
  EXPECT_STREQ(log.GetEntry(0).text.GetText(), "alive: Unknown identifier (object does not exist).");
}

// Make has already connected the action once. If the second Connect added its listeners to the
// first set, one load would set the "loaded" parameter twice.
TEST_F(LoadPluginAction, TwoConnectsLeaveOneSetOfListeners) {
  CListingAction& made = Make();
  ASSERT_TRUE(made.Connect(connect));
  int sets = 0;
  CCounter counter;
  params[0].GetValueSetEvent().AddListener(&counter);
  Load();
  sets = counter.count;
  EXPECT_EQ(sets, 1);
  params[0].GetValueSetEvent().RemoveAllListener(&counter);
}

// Uses no Make: the action comes from the parsed XML, and the fixture's own action pointer stays
// null.
TEST_F(LoadPluginAction, ASkinFileDeclaresTheActionThroughTheFactory) {
  AppEngine::CSkinParser parser{&log};
  AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
  auto* made = new CListingFactory(skinWindow, data, &reports, nullptr);
  ASSERT_TRUE(factory.AddCustomActionFactory(Audio::PluginHost::kLoadPluginActionType, made, 1));
  const std::string path = (root / "skin.xml").string();
  std::ofstream(path) << "<MODEL><ACTION type='load_plugin_action' id='host' plugin_property_id='dsp.input_property3'"
                         " plugin_loaded_param_id='loaded' plugin_name_string_id='name'/></MODEL>";
  // The plug-in is in the property before the skin is parsed, so linking has to pick up a value
  // that is already there instead of waiting for a change.
  Load();
  ASSERT_TRUE(factory.ParseModel(path.c_str(), false));
  ASSERT_FALSE(made->created.empty());
  CListingAction* linked = made->created.back();
  EXPECT_NE(linked->GetLoadedPlugin(), nullptr);
  // The flags and the name are checked after the queue has run, whereas the plug-in itself is
  // there as soon as parsing ends.
  invoker.Run();
  EXPECT_EQ(params[0].GetValue(), 1.0);
  EXPECT_STREQ(strings[0].GetValue(), "Test Plugin");
  // Cleaning drops the linked action while the fixture's objects still exist; the second Run works
  // off what is left in the queue.
  factory.Clean();
  invoker.Run();
}

// ---- states

TEST_F(LoadPluginAction, StatesNoneMissingLoadedAndAClonedHolderChangesNothing) {
  Make();
  EXPECT_EQ(State(), "0,0,No Plug-in");
  // The file does not exist, so the error flag is set and the name gives way to the message.
  property.SetValue(*Restored((root / "outside" / "gone").string()));
  EXPECT_EQ(State(), "0,1,Plug-In Missing!");
  Load();
  EXPECT_EQ(State(), "1,0,Test Plugin");

  CCounter counter;
  params[0].GetValueSetEvent().AddListener(&counter);
  // Setting a clone of the held value must not count as a new plug-in: the "loaded" parameter is
  // not even set again, so the counter stays at 0.
  const std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(property.GetValue().Clone());
  property.SetValue(*clone);
  EXPECT_EQ(counter.count, 0);
  params[0].GetValueSetEvent().RemoveAllListener(&counter);

  action->RemovePlugin();
  EXPECT_EQ(State(), "0,0,No Plug-in");
}

// A state names a plug-in without loading it; the action loads it when it follows the property. One that
// cannot be had (not a plug-in, or announcing more than the host takes) leaves the slot empty, says so, and
// keeps what the state named for the next save.
TEST_F(LoadPluginAction, APlugInNamedByAStateLoadsWhenTheActionFollowsItAndARefusedOneLeavesTheSlotEmpty) {
  Make();
  const struct {
    const char* variant;
    const char* name;
    const char* state;
  } cases[] = {
      {"basic", "Named", "1,0,Test Plugin"},
      {"badmagic", "Bad", "0,1,Plug-In Missing!"},
      {"params8193", "Many", "0,1,Plug-In Missing!"},
  };
  for (const auto& c : cases) {
    // Clears the previous round's mark, so that each round proves its own load.
    fs::remove(root / "marker");
    fs::copy_file(PluginPath(c.variant), root / "home" / ".vst" / (std::string(c.name) + ".so"));
    const auto value = Restored(c.name);
    // Reading the state back must not run the library; the load is merely pending until the action
    // sees the value.
    EXPECT_FALSE(MarkerWritten()) << c.variant;
    EXPECT_TRUE(value->IsLoadPending()) << c.variant;
    property.SetValue(*value);
    // The mark appears for the two refused variants as well: their libraries are run, and what
    // they announce is turned down afterwards.
    EXPECT_TRUE(MarkerWritten()) << c.variant;
    EXPECT_EQ(State(), c.state) << c.variant;
    // The saved path is still the short name from the state, for refused plug-ins too. This local
    // hides the fixture's member of the same name.
    Serialization::CMemDataObject saved;
    ASSERT_TRUE(property.GetValue().Serialize(saved));
    char* path = nullptr;
    // ReadString allocates the text, and the caller frees it with delete[].
    ASSERT_TRUE(saved.ReadString("path", path));
    EXPECT_STREQ(path, c.name);
    delete[] path;
  }
}

// An instance one of our hosts made (told by the factory) hosts nothing: a state's plug-in stays missing and is
// kept for the next save, a chosen file is refused with the reason before its library runs, and "More Info" says
// why.
TEST_F(LoadPluginAction, AnInstanceOurHostMadeRefusesEveryPlugInAndKeepsTheStoredOne) {
  {
    // The last argument is what the factory passes on: false makes an action that may not host.
    Audio::PluginHost::CLoadAudioPluginActionFactory factory(skinWindow, data, &reports, nullptr, false);
    const Containers::CNamedAttributes none;
    const std::unique_ptr<AppEngine::ICustomAction> made(factory.Create(none));
    EXPECT_FALSE(static_cast<CLoadAudioPluginAction&>(*made).IsHostingAllowed());
  }
  Make();
  ASSERT_TRUE(action->IsHostingAllowed());
  // Make builds its action directly and not through this factory, so the setting is applied by
  // hand.
  action->SetHostingAllowed(false);
  const std::string refusal =
      "This plug-in is itself hosted by a plug-in of the same maker, and plug-ins are hosted "
      "one level deep only.";
  fs::copy_file(PluginPath("basic"), root / "home" / ".vst" / "Named.so");
  // The file is a working plug-in in a plug-in folder, so nothing but the setting can be the cause
  // of the missing state. The absent mark shows that the library was not run.
  property.SetValue(*Restored("Named"));
  EXPECT_EQ(State(), "0,1,Plug-In Missing!");
  EXPECT_FALSE(MarkerWritten());
  Serialization::CMemDataObject saved;
  ASSERT_TRUE(property.GetValue().Serialize(saved));
  char* path = nullptr;
  ASSERT_TRUE(saved.ReadString("path", path));
  EXPECT_STREQ(path, "Named");
  delete[] path;

  // With the plug-in missing there is no editor to toggle, so the call explains the failure in a
  // box.
  action->ToggleEditor();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].heading, "Error Loading Named");
  EXPECT_NE(boxes.boxes[0].body.find(refusal), std::string::npos) << boxes.boxes[0].body;

  fs::copy_file(PluginPath("basic"), root / "outside" / "Fresh.so");
  // This first call only lists the menu, so that ItemIndex can find the item. The answers for menu
  // and file dialog are queued before the second call, because both are asked for inside it.
  action->Execute();
  scripted.AnswerMenuItem(ItemIndex("Load VST..."));
  boxes.QueueFilePath((root / "outside" / "Fresh.so").string());
  action->Execute();
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].heading, "Error Loading the Plug-In");
  EXPECT_EQ(boxes.boxes[1].body, "Could not load \"Fresh\"\n\n" + refusal);
  EXPECT_FALSE(MarkerWritten()) << "the refused library was run";
  // A refused choice leaves the slot as it was, still naming the earlier missing plug-in.
  EXPECT_EQ(State(), "0,1,Plug-In Missing!");
}

// ---- the editor window

TEST_F(LoadPluginAction, EditorWindowKeepsItsPlaceAcrossPluginsAndGoesWithTheLastOne) {
  Make();
  Load();
  action->ShowEditor(true, true);
  CPluginEditorWindow* window = action->GetEditorWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsCreated());
  EXPECT_EQ(params[3].GetValue(), 1.0);
  EXPECT_STREQ(window->GetTitle(), "Hosted: Test Plugin");
  // Kept for comparing addresses after the next load, not for use.
  Orvel::Audio::Plugin::IPluginEditor* first = window->GetEditor();

  // A move by the user is written back and not applied again.
  hPos.SetValue(120);
  // The route from parameters to window: setting h and v moves it once the events have been
  // pumped.
  vPos.SetValue(90);
  PumpFor(5);
  EXPECT_EQ(window->GetPosition(), Core::C2DPoint(120, 90));
  // The opposite route: moving the window itself has to end up in h and v.
  window->SetPosition(Core::C2DPoint(200, 150));
  PumpFor(5);
  EXPECT_EQ(hPos.GetValue(), 200);
  EXPECT_EQ(vPos.GetValue(), 150);

  // A second plug-in: the same window, the new editor, the stored place.
  Load("chunk");
  // The window object is reused, so its pointer must be unchanged while the editor inside it is a
  // different one.
  EXPECT_EQ(action->GetEditorWindow(), window);
  EXPECT_NE(window->GetEditor(), first);
  EXPECT_TRUE(window->IsCreated());
  EXPECT_EQ(window->GetPosition(), Core::C2DPoint(200, 150));

  // "No Plug-in": the window goes, the place is forgotten.
  action->RemovePlugin();
  // Removing the plug-in, unlike replacing it, destroys the window and puts kNoPosition back, so a
  // later plug-in does not inherit the place.
  EXPECT_EQ(action->GetEditorWindow(), nullptr);
  EXPECT_EQ(hPos.GetValue(), CLoadAudioPluginAction::kNoPosition);
  EXPECT_EQ(vPos.GetValue(), CLoadAudioPluginAction::kNoPosition);
  EXPECT_EQ(params[3].GetValue(), 0.0);
}

// With "alive" at 0 the window is made but stays hidden. Raising it to 1 shows the window without
// another call to ShowEditor.
TEST_F(LoadPluginAction, AliveAtZeroKeepsTheEditorHiddenUntilItRuns) {
  Make();
  Load();
  alive.SetValue(0);
  action->ShowEditor(true, true);
  ASSERT_NE(action->GetEditorWindow(), nullptr);
  EXPECT_FALSE(action->GetEditorWindow()->IsVisible());
  alive.SetValue(1);
  EXPECT_TRUE(action->GetEditorWindow()->IsVisible());
}

// ---- undo tracking

TEST_F(LoadPluginAction, OverlappingHostedGesturesEndInOneBracketedReport) {
  Make();
  Load();
  CCounter begun;
  data.GetCaptureBegunEvent().AddListener(&begun);
  // Begins all three captures before ending any, so the gestures overlap, and does so on another
  // thread as a plug-in might.
  const auto gestures = [this](bool change) {
    std::thread other([this, change] {
      for (int i = 0; i < 3; ++i) Hosted(i).BeginCapture();
      // Picks a value on the other side of 0.5, so that every call is a real change.
      if (change) Hosted(1).SetValue(Hosted(1).GetValue() > 0.5 ? 0.25 : 0.75);
      for (int i = 0; i < 3; ++i) Hosted(i).EndCapture();
    });
    // Joining first means that all the thread's posts are queued before the counts are checked.
    other.join();
  };
  // With tracking on, a change gives one begin event and two reports, and a gesture that changes
  // nothing gives none. With tracking off, the change is reported once without a begin event.
  const struct {
    bool tracking;
    bool change;
    int brackets;
    int reports;
  } cases[] = {{true, true, 1, 2}, {true, false, 0, 0}, {false, true, 0, 1}};
  for (const auto& c : cases) {
    params[4].SetValue(c.tracking ? 1 : 0);
    begun.count = 0;
    reports.count = 0;
    gestures(c.change);
    EXPECT_EQ(begun.count, 0) << "nothing runs before the skin's queue";
    invoker.Run();
    EXPECT_EQ(begun.count, c.brackets) << c.tracking << c.change;
    EXPECT_EQ(reports.count, c.reports) << c.tracking << c.change;
    // Three begins and three ends must balance; a gesture left open would keep the next bracket
    // from closing.
    EXPECT_EQ(action->GetGestureCount(), 0);
  }
  data.GetCaptureBegunEvent().RemoveAllListener(&begun);
}

// ---- the menu

TEST_F(LoadPluginAction, MenusOfTheThreeStates) {
  // Takes the slot through empty, missing and loaded. The entries about a plug-in, "More Info" and
  // "No Plug-in", are absent from the empty slot's menu.
  Make();
  action->Execute();
  EXPECT_EQ(action->lines, (Lines{"Load VST...", "Paste -", "---", "Track Undo *"}));

  property.SetValue(*Restored((root / "outside" / "gone").string()));
  action->Execute();
  EXPECT_EQ(action->lines,
            (Lines{"More Info", "Bypass -", "---", "Load VST...", "Paste -", "No Plug-in", "---", "Track Undo *"}));

  Load();
  // Switched on before listing, so that the checked mark and the bypass parameter can be compared.
  action->ToggleBypass();
  action->Execute();
  EXPECT_EQ(action->lines, (Lines{"Show Editor",
                                  "Bypass *",
                                  "Presets",
                                  "  Program 0",
                                  "  Program 1",
                                  "Copy",
                                  "Center Editor",
                                  "---",
                                  "Load VST...",
                                  "Paste -",
                                  "No Plug-in",
                                  "---",
                                  "Params Map",
                                  "  Map All Params",
                                  "  Learn Mode (Off)",
                                  "  Reset All Assignments",
                                  "  ---",
                                  "  Param0",
                                  "  Param1",
                                  "  Param2",
                                  "Track Undo *"}));
  EXPECT_EQ(params[2].GetValue(), 1.0);

  // No mapping property, or a property that is no numbered input: no "Params Map".
  for (auto extra : {std::vector<std::pair<std::string, std::string>>{{"param_mapping_property_id", "<absent>"}},
                     std::vector<std::pair<std::string, std::string>>{{"plugin_property_id", "hosted"}}}) {
    Make(4, extra);
    property.SetValue(*Loaded());
    // Both properties get a plug-in, because the second case follows "hosted" and the first still
    // follows "dsp.input_property3".
    other.SetValue(*Loaded());
    action->Execute();
    EXPECT_EQ(ItemIndex("Params Map"), -1);
    EXPECT_NE(ItemIndex("Track Undo"), -1);
  }
}

TEST_F(LoadPluginAction, EmptyPresetsAndParamsAreDisabledAndSuffixesNameTheControls) {
  Make(8);
  Load("mono");
  // Nine entries for eight controls. Parameter 1 is held by entry 0, which is control "Ctl 0".
  // Parameter 2 appears in entries 1 and 2, and the later one is shown. Parameter 0 sits in entry
  // 8, beyond the last control, so it is shown by number as "Assign # 8". Entry 3 belongs to input
  // 5 and shows nowhere.
  SetTable({{3, 1}, {3, 2}, {3, 2}, {5, 0}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {3, 0}});
  action->Execute();
  const int map = ItemIndex("Params Map");
  ASSERT_NE(map, -1);
  // Skips five lines: "Params Map" itself, its three commands and the separator. The next three
  // lines are the parameters.
  const Lines items(action->lines.begin() + map + 5, action->lines.begin() + map + 8);
  EXPECT_EQ(items, (Lines{"  Param0 (Assign # 8) *", "  Param1 (Ctl 0) *", "  Param2 (Ctl 2) *"}));

  // A plug-in with no programs and no parameters keeps both entries in the menu but disabled, and
  // neither has a submenu.
  Load("bare");
  action->Execute();
  EXPECT_EQ(action->lines[ItemIndex("Presets")], "Presets -");
  EXPECT_EQ(action->lines[ItemIndex("Params Map")], "Params Map -");
}

TEST_F(LoadPluginAction, LoadVstPicksAFileAndShellChoicesMayBeCancelled) {
  Make();
  action->Execute();
  // The index belongs to the empty slot's menu. It can be reused below because cancelled and
  // failed choices leave the slot empty; a missing plug-in would put "More Info" in front.
  const int loadItem = ItemIndex("Load VST...");
  // A cancelled file choice, then a shell whose choice is cancelled: nothing changes.
  scripted.AnswerMenuItem(loadItem);
  boxes.QueueFileCancel();
  action->Execute();
  scripted.AnswerMenuItem(loadItem);
  boxes.QueueFilePath(PluginPath("shell"));
  // The shell's list is answered first and then given up with button 1.
  scripted.AnswerMenuPath({1});
  scripted.AnswerButton(1);
  action->Execute();
  EXPECT_EQ(boxes.fileDialogTitles, (Lines{"Open VST Plug-In (64-bit)", "Open VST Plug-In (64-bit)"}));
  EXPECT_EQ(action->GetLoadedPlugin(), nullptr);
  // The property must hold no plug-in value at all, which is stricter than having none loaded.
  EXPECT_EQ(property.GetValue().GetInterface(Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId), nullptr);

  // A library that lists nothing: the load alert, word for word.
  scripted.AnswerMenuItem(loadItem);
  boxes.QueueFilePath(PluginPath("noeffect"));
  action->Execute();
  // Exactly one box also shows that the two cancelled choices before it raised none.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].heading, "Error Loading the Plug-In");
  EXPECT_EQ(boxes.boxes[0].body,
            "Could not load \"noeffect\"\n\nPlease check that this is a compatible 64-bit VST plug-in.");

  // A file outside every plug-in folder, picked by the user: loaded, and trusted from now on.
  const fs::path picked = root / "outside" / "picked.so";
  fs::copy_file(PluginPath("basic"), picked);
  scripted.AnswerMenuItem(loadItem);
  boxes.QueueFilePath(picked.string());
  action->Execute();
  ASSERT_NE(action->GetLoadedPlugin(), nullptr);
  EXPECT_TRUE(Audio::Plugin::CPickedFiles::GetShared().Contains(Audio::Plugin::EPickedKind::kPlugin, picked.c_str()));
  EXPECT_EQ(params[3].GetValue(), 1.0) << "the editor shows after the choice";
}

// ---- copy and paste

TEST_F(LoadPluginAction, PastedPathsPassTheGateOfRestoredOnes) {
  Make();
  const fs::path outside = root / "outside" / "foreign.so";
  fs::copy_file(PluginPath("basic"), outside);
  const fs::path fifo = root / "outside" / "fifo.so";
  // Opening a FIFO for reading blocks until a writer appears, so a gate that tried to open this
  // path would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Begins with the text of the plug-in folder but leads out of it: from home/.vst, two steps up
  // reach root, and the rest names the file in outside.
  const std::string dotted = (root / "home" / ".vst" / ".." / "..").string() + "/outside/foreign.so";
  for (const std::string& path : {outside.string(), fifo.string(), dotted}) {
    // What another program could put on the clipboard.
    Serialization::CMemDataObject stored;
    stored.WriteString("type", "vst");
    // Drops the three characters of ".so", since a stored path carries no extension.
    stored.WriteString("path", path.substr(0, path.size() - 3).c_str());
    stored.WriteInt("pluginID", 0);
    stored.WriteBool("savedState", false);
    CVSTAudioPluginPropertyValue value;
    value.DeSerialize(stored);
    // Writes to the same clipboard that Make gave the action, so the paste reads exactly this
    // object.
    Serialization::CObjectClipboard objects(&clipboard);
    objects.Clear();
    ASSERT_TRUE(objects.CopyObject(value, Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId, "AudioPlugin"));
    ASSERT_TRUE(action->CanPastePlugin());
    // Emptied for each path, so that one box is expected every time.
    boxes.boxes.clear();
    action->PastePlugin();
    EXPECT_EQ(State(), "0,1,Plug-In Missing!") << path;
    // No mark means that the paste was refused before the library ran.
    EXPECT_FALSE(MarkerWritten()) << path;
    ASSERT_EQ(boxes.boxes.size(), 1u) << path;
    EXPECT_EQ(boxes.boxes[0].heading, "Error Loading " + fs::path(path).stem().string());
  }
}

TEST_F(LoadPluginAction, CopyInOneActionPasteInAnotherGivesTheSameHostedState) {
  Make();
  // Chosen in "Load VST...": trusted when pasted.
  action->LoadPluginFile(PluginPath("basic").c_str(), 0);
  // Set before copying, so the clipboard has to carry the parameter's state along with the path.
  Hosted(1).SetValue(0.625);
  action->CopyPlugin();
  action->RemovePlugin();
  ASSERT_EQ(action->GetLoadedPlugin(), nullptr);
  // Replaces the action with a new one. The clipboard belongs to the fixture and outlives the
  // change.
  Make();
  action->PastePlugin();
  ASSERT_NE(action->GetLoadedPlugin(), nullptr);
  EXPECT_NEAR(Hosted(1).GetValue(), 0.625, 1e-6);
}

// ---- mapping

TEST_F(LoadPluginAction, ToggleMappingTable) {
  Make(4);
  Load();
  // Input 3 is the action's own, input 5 someone else's and left alone. Toggling a mapped
  // parameter frees its entry; an unmapped one takes the first free entry, as {3, 2} does in the
  // second case. With none free, the table grows up to the number of controls: three entries
  // become four, but four of four fails and changes nothing. Parameter -1 frees all entries of
  // input 3.
  const struct {
    std::vector<std::pair<int, int>> before;
    int param;
    bool result;
    std::vector<std::pair<int, int>> after;
  } cases[] = {
      {{{3, 1}}, 1, true, {{-1, -1}}},
      {{{5, 0}, {-1, -1}, {5, 1}}, 2, true, {{5, 0}, {3, 2}, {5, 1}}},
      {{{5, 0}, {5, 1}, {5, 2}}, 2, true, {{5, 0}, {5, 1}, {5, 2}, {3, 2}}},
      {{{5, 0}, {5, 1}, {5, 2}, {5, 3}}, 2, false, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
      {{{3, 0}, {5, 1}, {3, 2}}, -1, true, {{-1, -1}, {5, 1}, {-1, -1}}},
  };
  for (const auto& c : cases) {
    CParamsMappingTable table(static_cast<int>(c.before.size()));
    for (size_t i = 0; i < c.before.size(); ++i)
      table.Get(static_cast<int>(i)) = CParamsMappingTable::PluginParamIndex(c.before[i].first, c.before[i].second);
    // Works on the local table, so the mapping property is untouched until SetTable below.
    EXPECT_EQ(action->ToggleMapping(table, c.param), c.result);
    std::vector<std::pair<int, int>> after;
    for (int i = 0; i < table.GetCount(); ++i)
      after.emplace_back(table.Get(i).pluginPropIndex, table.Get(i).paramIndex);
    EXPECT_EQ(after, c.after);
  }
  SetTable({{5, 0}, {5, 1}, {5, 2}, {5, 3}});
  // The command wraps the same toggle for the user: with all four entries taken by input 5, the
  // failure becomes a box.
  action->MapParameterCommand(1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].heading, "Parameter Mapping Failed");
  EXPECT_EQ(boxes.boxes[0].body, "Could not map parameter: all controls are already assigned.");
}

TEST_F(LoadPluginAction, MapAllShortOfControlsKeepsWhatFitAndReportsOnce) {
  for (bool withMessage : {true, false}) {
    // Two controls for three parameters. The message goes to the skin's message string if the
    // attribute names one, otherwise to a box.
    Make(2, withMessage ? std::vector<std::pair<std::string, std::string>>{}
                        : std::vector<std::pair<std::string, std::string>>{{"message_string_id", "<absent>"}});
    Load();
    boxes.boxes.clear();
    strings[2].SetValue("");
    action->MapAllParameters();
    // The first two parameters keep their places although the third did not fit.
    EXPECT_EQ(Table(), (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}}));
    if (withMessage) {
      EXPECT_STREQ(strings[2].GetValue(), "Not enough controls for all parameters.");
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].heading, "Not Enough Controls for All Parameters");
      EXPECT_EQ(boxes.boxes[0].body, "All parameters could not be mapped: not enough controls available.");
    }
    EXPECT_STREQ(names[0].GetValue(), "Param0");
    EXPECT_EQ(enabled[1].GetValue(), 1.0);
    // An empty table resets the mapping; otherwise the second round would start with both controls
    // taken.
    mapping.SetValue(CParamsMappingTable());
  }
}

TEST_F(LoadPluginAction, LearningMapsTheFirstTouchAndIgnoresTheSecond) {
  Make(4);
  Load();
  action->ToggleLearnMode();
  // One learner for each of the plug-in's three parameters.
  ASSERT_EQ(action->GetLearnersCount(), 3);
  // The touch comes from another thread and is merely posted, so the mapping appears after Run.
  std::thread([this] {
    Hosted(2).BeginCapture();
    Hosted(2).EndCapture();
  }).join();
  invoker.Run();
  EXPECT_EQ(Table(), (std::vector<std::pair<int, int>>{{3, 2}}));
  EXPECT_STREQ(strings[2].GetValue(), "Param2 mapped to Ctl 0");
  // Parameter 2 is already mapped. Were this touch to toggle it like the first, the entry would be
  // freed again.
  std::thread([this] { Hosted(2).SetValue(0.5); }).join();
  invoker.Run();
  EXPECT_EQ(Table(), (std::vector<std::pair<int, int>>{{3, 2}}));

  // Unloading turns learning off; a touch posted before then maps nothing of the next plug-in.
  std::thread([this] { Hosted(0).BeginCapture(); }).join();
  // Removed before Run, so the posted touch is still in the queue when its plug-in is gone.
  action->RemovePlugin();
  EXPECT_EQ(action->GetLearnersCount(), 0);
  EXPECT_FALSE(action->IsLearning());
  Load();
  invoker.Run();
  // The entry was freed when the plug-in went, but the table keeps its length of one. The old
  // touch has not filled it again.
  EXPECT_EQ(Table(), (std::vector<std::pair<int, int>>{{-1, -1}}));
  // What is posted for the learners goes with the skin's queue when it closes.
  action->ToggleLearnMode();
  std::thread([this] { Hosted(0).BeginCapture(); }).join();
  action->RemovePlugin();
  // Here the posts are dropped without being run, after their plug-in has already been unloaded.
  invoker.Discard();
}

TEST_F(LoadPluginAction, MappedControlFollowsItsHostedParameterUnlessTheUserHoldsIt) {
  Make(4);
  Load();
  // The table is empty, so parameter 1 takes the first control, number 0. Control 1 stays free and
  // keeps its default label.
  ASSERT_TRUE(action->MapParameter(1));
  EXPECT_STREQ(names[0].GetValue(), "Param1");
  EXPECT_EQ(enabled[0].GetValue(), 1.0);
  EXPECT_STREQ(names[1].GetValue(), "Knob 1");
  Hosted(1).SetValue(0.25);
  invoker.Run();
  // The hosted 0.25 is scaled to the control's range of 0 to 10, which gives 2.5.
  EXPECT_DOUBLE_EQ(controls[0].GetValue(), 2.5);

  controls[0].BeginCapture();  // the user holds it
  Hosted(1).SetValue(0.5);
  invoker.Run();
  // Still 2.5 and not 5: while the user holds the control, the plug-in's changes do not move it.
  EXPECT_DOUBLE_EQ(controls[0].GetValue(), 2.5);
  controls[0].EndCapture();

  // A gesture in the plug-in is passed on to the control as a capture, once the queue has run.
  Hosted(1).BeginCapture();
  invoker.Run();
  EXPECT_TRUE(controls[0].IsCaptured());
  // The value and the end of the gesture wait in the queue together. Afterwards the control has to
  // show 7.5 and be released.
  Hosted(1).SetValue(0.75);
  Hosted(1).EndCapture();
  invoker.Run();
  EXPECT_DOUBLE_EQ(controls[0].GetValue(), 7.5);
  EXPECT_FALSE(controls[0].IsCaptured());

  // Entries beyond the controls or the parameters drive nothing.
  SetTable({{3, 1}, {3, 7}, {-1, -1}, {-1, -1}, {3, 2}});
  EXPECT_EQ(action->GetMappedCount(), 1);

  action->RemovePlugin();
  // Without a plug-in the control goes back to its default label and its enabled flag is cleared.
  EXPECT_STREQ(names[0].GetValue(), "Knob 0");
  EXPECT_EQ(enabled[0].GetValue(), 0.0);
  EXPECT_EQ(action->GetMappedCount(), 0);
}

TEST_F(LoadPluginAction, AControlLearnedBehindAnEngineParameterFollowsTheRestOfTheFirstGesture) {
  // The control as a skin has it: the engine's parameter, whose marks arrive later and coalesced on the engine's
  // timer, seen through the skin's timer proxy, whose gestures are the skin's edits.
  DataModel::Objects::CParamInfo info;
  info.SetName("Engine");
  info.SetMax(10);
  OrvelExt::VSTPlugin::CVSTParamAdapter engine(nullptr, info, nullptr, 0);
  LoopTest::CManualTimerProvider timers;
  DataModel::Objects::CCaptureParamTimerProxy proxy(engine, timers);
  // The model gets the proxy and not the engine parameter, so the action's captures and values
  // pass through it as a skin's would.
  model.AddParam("engine", &proxy, 1, 0);
  data.AddEditSource(&proxy);
  CCounter editsEnded;
  data.GetCaptureEndedEvent().AddListener(&editsEnded);
  // One turn of the GUI thread, in the order the data travels: the action handles the plug-in's
  // posts, the engine parameter delivers its pending marks, and the proxy is ticked last to see
  // them.
  auto tick = [&] {
    invoker.Run();
    engine.DeliverPendingEvents();
    timers.TickAll();
  };
  // Replaces the list of controls, so "engine" is the single control that learning can choose.
  Make(1, {{"mapping_parameters_ids", "engine"}});
  Load();
  action->ToggleLearnMode();

  // The capture is left open on purpose: the mapping is made in the middle of a gesture, and the
  // control has to join it.
  std::thread([this] { Hosted(2).BeginCapture(); }).join();
  tick();
  ASSERT_EQ(Table(), (std::vector<std::pair<int, int>>{{3, 2}}));
  EXPECT_TRUE(proxy.IsCaptured());
  // A baseline, so that the checks below count edits completed after the learning step and none
  // from before.
  const int endedAtLearn = editsEnded.count;
  // Each step comes from its own thread, joined before the tick, so the values arrive in order. A
  // hosted 0.2 must give 2 on the proxy and on the engine parameter alike.
  for (double value : {0.2, 0.4, 0.6, 0.8}) {
    SCOPED_TRACE(value);
    std::thread([this, value] { Hosted(2).SetValue(value); }).join();
    tick();
    EXPECT_TRUE(proxy.IsCaptured()) << "still the first gesture";
    EXPECT_NEAR(proxy.GetValue(), 10 * value, 1e-5) << "the control follows every step";
    EXPECT_NEAR(engine.GetValue(), 10 * value, 1e-5);
  }
  EXPECT_EQ(editsEnded.count, endedAtLearn) << "no edit completes mid-gesture";
  // The end of the plug-in's gesture releases both layers and completes one edit for the whole run
  // of values.
  std::thread([this] { Hosted(2).EndCapture(); }).join();
  tick();
  EXPECT_FALSE(proxy.IsCaptured());
  EXPECT_FALSE(engine.IsCaptured());
  EXPECT_EQ(editsEnded.count, endedAtLearn + 1) << "one edit, completed with the gesture";
  // The counter, the proxy and the engine parameter are locals that die before TearDown, so
  // listener, edit source and action are detached here while they still exist.
  data.GetCaptureEndedEvent().RemoveAllListener(&editsEnded);
  data.RemoveEditSource(&proxy);
  action->Disconnect();
  action.reset();
}

}  // namespace
}  // namespace HostedActionTest
