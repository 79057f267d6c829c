/*
 * Runs the about box and the two settings dialogs. Each dialog edits local copies of the skin
 * path, MIDI assignments and flags, which are written back only when the runner reports that the
 * user accepted. The preset dialog writes to the running controller and skin loader, the global
 * one to the stored defaults. The modal parts go through mRunner, so they can be run by something
 * other than this class. Each dialog's own state is kept in a stream between openings, and the
 * about box falls back from a skinned window to plain text.
 */
#include "plugin/editor/CEditorSettingsCommands.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "SkinEngine/parser/SkinParsingReport.h"
#include "SkinEngine/ui/CGUISkinAboutDialog.h"
#include "core/files/FileSystem.h"
#include "core/undo/IHistoryManager.h"
#include "dsp/info/CFilterProductInfo.h"
#include "gui/dialogs/CMessageBox.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CEditorSkinLoader.h"
#include "plugin/editor/CEditorState.h"
#include "plugin/editor/CPluginSettingsDialog.h"
#include "plugin/midi/CConstMIDICCMessageTimerProxy.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "plugin/midicontroller/IMIDIController.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/settings/IAudioPluginDefaultSettings.h"

namespace Orvel::Audio::Plugin {

namespace {

constexpr const char* kAboutMaker = "Corvane Audio";
constexpr const char* kAboutNoProduct = "This Plug-in";

// The engine's input parameters seen read-only; empty without them.
class CSettingsParamsView final : public SettingsParams {
 public:
  // The parameters are not owned and may be null, in which case the count is 0 and no index is
  // valid for Get.
  explicit CSettingsParamsView(IConnectedParams* params) : mParams(params) {}
  int GetCount() const override { return mParams != nullptr ? mParams->GetCount() : 0; }
  const DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>& Get(int index) const override {
    // The cast selects the const overload of Get, which gives the read-only view this interface
    // returns.
    return static_cast<const IConnectedParams*>(mParams)->Get(index);
  }

 private:
  IConnectedParams* mParams;
};

// Stands in when the connections have no output parameters, since the dialog takes a reference and
// cannot be given null.
class CNoSettingsParams final : public SettingsParams {
 public:
  int GetCount() const override { return 0; }
  const DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>& Get(int) const override {
    // With a count of 0 no index is valid, and there is no object a reference could be returned
    // to.
    std::abort();
  }
};

std::string SettingsText(const char* text) {
  return text != nullptr ? text : "";
}

// A product named "Foo" gives "Foo Global Settings"; without product info the title stands alone.
std::string SettingsTitle(const DSP::IConstFilterProductInfo* product, const char* title) {
  if (product == nullptr) return title;
  return SettingsText(product->GetName()) + " " + title;
}

// The about box's skin while it opens, and whether its parse reported an error or a warning (a missing picture).
const GUI::IWidget* gOpeningAboutSkin = nullptr;
// The report function is a free function without an object, so RunSkinAboutBox tells it which skin
// to watch, and learns the verdict, through these two variables. They mean something only while
// that method creates the box.
bool gAboutSkinFaulty = false;

// The toolkit's report box, noting reports about the opening about box.
void ShowAboutSkinReport(AppEngine::ESkinReportKind kind, GUI::IWidget* parent, const char* text, const char* title) {
  // Only errors and warnings from the watched skin count. Reports from other skins are still shown
  // below but do not affect the about box.
  if (parent != nullptr && parent == gOpeningAboutSkin &&
      (kind == AppEngine::ESkinReportKind::kError || kind == AppEngine::ESkinReportKind::kWarning))
    gAboutSkinFaulty = true;
  // Kinds other than error and warning are shown as information.
  GUI::EMessageKind shown = GUI::EMessageKind::kInformation;
  if (kind == AppEngine::ESkinReportKind::kError) shown = GUI::EMessageKind::kError;
  if (kind == AppEngine::ESkinReportKind::kWarning) shown = GUI::EMessageKind::kWarning;
  GUI::GUIUtils::ShowAlert(parent != nullptr ? parent->GetOwnerWindow() : nullptr, text, title, shown);
}

}  // namespace

std::string CEditorSettingsCommands::GetAboutTitle() const {
  const DSP::IConstFilterProductInfo* product = mConnections.GetProductInfo();
  return std::string("About ") + (product != nullptr ? SettingsText(product->GetName()) : kAboutNoProduct);
}

// Product "Foo" with version "1.2" starts the text as "Foo (v1.2)". Each later part brings its own
// leading line break, so an absent one leaves no gap.
std::string CEditorSettingsCommands::GetAboutText() const {
  const DSP::IConstFilterProductInfo* product = mConnections.GetProductInfo();
  std::string text;
  if (product != nullptr)
    text = SettingsText(product->GetName()) + " (v" + SettingsText(product->GetVersion()) + ")";
  else
    text = kAboutNoProduct;
  // Appended piece by piece: the chain of temporaries trips a false out-of-bounds warning of the compiler.
  text.append("\nby ").append(kAboutMaker).append(" (").append(ORVEL_WEBSITE).append(")");
  // Ends the maker's line; the break that starts the next part then leaves one blank line between
  // product and skin.
  text += "\n";
  const std::string name = SettingsText(mSkinWindow.GetName());
  const std::string author = SettingsText(mSkinWindow.GetAuthor());
  const std::string comment = SettingsText(mSkinWindow.GetComment());
  if (!name.empty()) text += "\nSkin: " + name;
  if (!author.empty()) text += "\nSkin design: " + author;
  if (!comment.empty()) text += "\nSkin comment: " + comment;
  // Not conditional like the skin lines above, so there is a skin section even for a skin without
  // name, author or comment.
  text += "\nSkinning engine version: " + SettingsText(mSkinWindow.GetEngineVersion());
  if (product != nullptr) text += "\n\nCopyright " + SettingsText(product->GetCopyright());
  return text;
}

// False tells ShowAbout to use the text box instead, either because the window could not be
// created or because its skin was faulty. True is returned only after the box has run and closed.
bool CEditorSettingsCommands::RunSkinAboutBox(AppEngine::CGUISkinAboutDialog& box) {
  gOpeningAboutSkin = &box.GetSkinWindow();
  gAboutSkinFaulty = false;
  // The noting function is in place only during CreateInWidget, where the skin is parsed. The
  // usual message boxes are put back before the result is looked at, so the early return cannot
  // leave it installed.
  AppEngine::SetSkinMessageBoxShower(&ShowAboutSkinReport);
  const bool created = box.CreateInWidget(mIsolation);
  AppEngine::InstallSkinMessageBoxes();
  // The box belongs to the caller and dies soon after, so its address must not stay behind.
  gOpeningAboutSkin = nullptr;
  if (!created) return false;
  // A box with pictures missing is no about box: the text box says it all, after the skin's own report.
  if (gAboutSkinFaulty) {
    // The window exists by now and has to be closed before the text box takes its place.
    box.Close();
    return false;
  }
  GUI::CenterWindow(box);
  // Key from the start, so that Escape reaches it.
  box.ShowOnTop();
  // The qualified name calls CWindow's own RunModal, whatever the dialog class declares under that
  // name.
  box.GUI::CWindow::RunModal();
  return true;
}

void CEditorSettingsCommands::ShowAbout() {
  const IAudioPluginDataPath* data = mConnections.GetDataPath();
  const char* skin = data != nullptr ? data->GetAboutSkinFilePath() : nullptr;
  // A null path, an empty one and a file that does not exist all lead to the text box.
  if (skin != nullptr && skin[0] != '\0' && System::FileExists(skin)) {
    AppEngine::CGUISkinAboutDialog box(skin);
    // Kept hidden until RunSkinAboutBox has created and centred it, so it does not flash up in the
    // wrong place.
    box.Show(false);
    if (const DSP::IConstFilterProductInfo* product = mConnections.GetProductInfo()) {
      box.SetProductInfo(*product);
      const std::string name = SettingsText(mSkinWindow.GetName());
      const std::string author = SettingsText(mSkinWindow.GetAuthor());
      box.SetSkinVariable("SKIN_NAME", name.empty() ? "No Name" : name.c_str());
      box.SetSkinVariable("SKIN_AUTHOR", author.empty() ? "Unknown" : author.c_str());
      box.SetSkinVariable("SKIN_ENGINE_VERSION", mSkinWindow.GetEngineVersion());
    }
    if (mRunner->RunSkinAboutBox(box)) return;
  }
  const std::string title = GetAboutTitle();
  const std::string text = GetAboutText();
  GUI::GUIUtils::ShowInfoMessageBox(mIsolation.GetOwnerWindow(), text.c_str(), title.c_str());
}

// False means either a cancelled dialog or one that could not be created; the callers treat both
// as nothing to apply.
bool CEditorSettingsCommands::RunSettingsDialog(CPluginSettingsDialog& dialog,
                                                const Serialization::IReadDataStream& state) {
  dialog.Show(false);
  if (!dialog.CreateInWidget(mIsolation)) return false;
  GUI::CenterWindow(dialog);
  // The saved state goes in after the window is created and before it is shown, so the user sees
  // the dialog as it was left.
  dialog.DeSerialize(state);
  dialog.ShowOnTop();
  return dialog.DoModal();
}

// Does nothing unless all four services are there, because accepting the dialog writes to each of
// them.
void CEditorSettingsCommands::ShowPresetSettings() {
  IMIDIController* midi = mConnections.GetMIDIController();
  IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  Core::TIValue<bool>* inputDefaults = mConnections.GetMIDIInputDefault();
  Core::TIValue<bool>* outputDefaults = mConnections.GetMIDIOutputDefault();
  if (midi == nullptr || settings == nullptr || inputDefaults == nullptr || outputDefaults == nullptr) return;

  CConstMIDICCMessageTimerProxy message(&midi->GetLastMessage(), mSkinWindow.GetTimerProvider());
  DataModel::Objects::CCaptureText skinPath(mSkinLoader.GetSkinPath());
  const CSettingsParamsView inputParams(mConnections.GetInputParams());
  const CNoSettingsParams noParams;
  const SettingsParams* outputParams = mConnections.GetOutputParams();
  CMIDICCSettings inputSettings;
  CMIDICCSettings outputSettings;
  // The dialog edits clones, so cancelling leaves the controller's running assignments as they
  // were.
  CloneMIDICCSettings(inputSettings, midi->GetInputSettings());
  CloneMIDICCSettings(outputSettings, midi->GetOutputSettings());
  BoolValue useGlobalSkin(mSkinLoader.IsUsingGlobalSkin());
  BoolValue inputUseGlobal(inputDefaults->GetValue());
  BoolValue outputUseGlobal(outputDefaults->GetValue());

  // The null is the refresh rate, which belongs to the global settings; the three flags that
  // follow belong to the preset. ShowGlobalSettings passes the opposite.
  CPluginSettingsDialog dialog(message, skinPath, inputParams, inputSettings,
                               outputParams != nullptr ? *outputParams : noParams, outputSettings, nullptr,
                               &useGlobalSkin, &inputUseGlobal, &outputUseGlobal);
  const std::string title = SettingsTitle(mConnections.GetProductInfo(), "Current Preset Settings");
  dialog.SetTitle(title.c_str());
  if (mRunner->RunSettingsDialog(dialog, mPresetSettingsState)) {
    // With the flag set the stored defaults win, and edits made to the input copy are dropped. The
    // output below is decided on its own, so one side can follow the defaults while the other
    // keeps its own assignments.
    if (inputUseGlobal.GetValue())
      settings->GetInputCCSettings(midi->GetInputSettings());
    else
      CopyMIDICCSettings(inputSettings, midi->GetInputSettings());
    if (outputUseGlobal.GetValue())
      settings->GetOutputCCSettings(midi->GetOutputSettings());
    else
      CopyMIDICCSettings(outputSettings, midi->GetOutputSettings());
    inputDefaults->SetValue(inputUseGlobal.GetValue());
    outputDefaults->SetValue(outputUseGlobal.GetValue());
    // Has to come before the path is chosen, because IsUsingGlobalSkin is asked again just below.
    mSkinLoader.SetUsingGlobalSkin(useGlobalSkin.GetValue());
    // Taken as a copy before the path changes, to tell afterwards whether a reload is needed.
    const std::string previous = mSkinLoader.GetSkinPath();
    if (mSkinLoader.IsUsingGlobalSkin())
      mSkinLoader.TakeGlobalSkinPath();
    else
      mSkinLoader.SetSkinPath(skinPath.GetValue());
    // A path that did not change keeps the running skin; a new one loads (through the fall-back chain).
    if (previous != mSkinLoader.GetSkinPath() && mIsolation.IsCreated()) mSkinLoader.LoadSkin();
    // Set on each accepted dialog, even if the user edited nothing.
    mState.SetChangedSincePresetLoaded(true);
    // Stored after the assignments, flags and skin, so that one undo step takes them all back
    // together.
    if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->Store();
    mState.NotifySettingsChanged();
  }
  // Done after a cancelled dialog too, so the next opening finds it as it was left. The stream is
  // emptied first so that the old state is not kept in front of the new.
  mPresetSettingsState.Clear();
  dialog.Serialize(mPresetSettingsState);
}

void CEditorSettingsCommands::ShowGlobalSettings() {
  IMIDIController* midi = mConnections.GetMIDIController();
  IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  if (midi == nullptr || settings == nullptr) return;

  CConstMIDICCMessageTimerProxy message(&midi->GetLastMessage(), mSkinWindow.GetTimerProvider());
  // GetSkinFile hands over an array the caller frees. It is held to the end of the method, so the
  // text made from it can refer to it without harm.
  std::unique_ptr<char[]> global(settings->GetSkinFile());
  DataModel::Objects::CCaptureText skinPath(global.get());
  const CSettingsParamsView inputParams(mConnections.GetInputParams());
  const CNoSettingsParams noParams;
  const SettingsParams* outputParams = mConnections.GetOutputParams();
  // Sized by the parameter counts, because here the settings are filled from the stored defaults
  // and not cloned from the controller.
  CMIDICCSettings inputSettings(inputParams.GetCount());
  CMIDICCSettings outputSettings(outputParams != nullptr ? outputParams->GetCount() : 0);
  settings->GetInputCCSettings(inputSettings);
  settings->GetOutputCCSettings(outputSettings);
  DoubleValue refreshRate(settings->GetOutputRefreshRate());

  CPluginSettingsDialog dialog(message, skinPath, inputParams, inputSettings,
                               outputParams != nullptr ? *outputParams : noParams, outputSettings, &refreshRate,
                               nullptr, nullptr, nullptr);
  const std::string title = SettingsTitle(mConnections.GetProductInfo(), "Global Settings");
  dialog.SetTitle(title.c_str());
  if (mRunner->RunSettingsDialog(dialog, mGlobalSettingsState)) {
    // The preset's own assignments stay as they are, also when they follow the defaults: they take the new
    // defaults when the preset's settings are applied again.
    settings->SetInputCCSettings(inputSettings);
    settings->SetOutputCCSettings(outputSettings);
    settings->SetSkinFile(skinPath.GetValue());
    settings->SetOutputRefreshRate(refreshRate.GetValue());
    // Save comes after all the setters, so that what is written holds every accepted value.
    settings->Save();
    // An empty global skin stands for the factory skin.
    std::string wanted = skinPath.GetValue();
    if (wanted.empty()) wanted = mSkinLoader.GetFactorySkinPath();
    // Reloads only if the running preset follows the global skin and the path differs. If the
    // global path is empty and the factory skin is already running, wanted equals the current path
    // and nothing reloads.
    if (mSkinLoader.IsUsingGlobalSkin() && wanted != mSkinLoader.GetSkinPath() && mIsolation.IsCreated()) {
      mSkinLoader.SetSkinPath(wanted.c_str());
      mSkinLoader.LoadSkin();
      // Only the skin change touches the running preset, so the mark and the undo step belong
      // inside this branch; other global changes leave both alone.
      mState.SetChangedSincePresetLoaded(true);
      if (Serialization::IHistoryManager* history = mConnections.GetHistoryManager()) history->Store();
    }
  }
  mGlobalSettingsState.Clear();
  dialog.Serialize(mGlobalSettingsState);
}

}  // namespace Orvel::Audio::Plugin
