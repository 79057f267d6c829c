#pragma once
// A skin UI data and a skin window for tests and tools that read skins before the real window exists: the
// data keeps a real skin model and counts what it is handed (and owns it), the window is a plain native widget
// that records what the skin's root tells it.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "SkinEngine/ui/ISkinWindow.h"
#include "core/commands/ICommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/drawers/I2DGraphics.h"
#include "gui/layout/ILayoutCell.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/CIsolationWidget.h"

namespace OrvelTest {

class CFakeSkinUI : public virtual Orvel::AppEngine::ISkinUI {
 public:
  explicit CFakeSkinUI(Orvel::Core::IMessageLog* log = nullptr) : mModel(nullptr, nullptr, log) {}
  // In the real skin data's order: links cut, the model's objects, cells, native widgets (each distinct one once,
  // newest first), light widgets.
  ~CFakeSkinUI() override {
    Disconnect();
    // Cells leave their groups first, so that each is deleted once.
    for (auto it = mCells.rbegin(); it != mCells.rend(); ++it) (*it)->DetachFromParent();
    mModel.Clear();
    while (!mCells.empty()) mCells.pop_back();
    std::unordered_set<Orvel::GUI::IChildCreate*> done;
    for (auto it = nativeWidgets.rbegin(); it != nativeWidgets.rend(); ++it) {
      if (*it != nullptr && done.insert(*it).second) delete *it;
    }
    nativeWidgets.clear();
    while (!mLight.empty()) mLight.pop_back();
  }

  Orvel::Core::IEventProvider& GetCaptureBegunEvent() const override { return mBegun; }
  Orvel::Core::IEventProvider& GetCaptureEndedEvent() const override { return mEnded; }
  bool IsCaptured() const override { return mCaptures > 0; }
  void BeginCapture() override {
    if (mCaptures++ == 0) mBegun.Notify();
  }
  void EndCapture() override {
    if (mCaptures <= 0) return;
    if (--mCaptures == 0) mEnded.Notify();
  }
  // As the real skin data: the model's objects first, then the skin's own commands.
  void Disconnect() override {
    mModel.Disconnect();
    // Light widgets leave their containers, which own them until then.
    for (auto it = mLight.rbegin(); it != mLight.rend(); ++it) (*it)->SetParent(nullptr, 1);
    for (auto& command : mDisconnects) command->Execute();
    mDisconnects.clear();
  }

  void AddFontFile(const char* path) override { fontFiles.emplace_back(path != nullptr ? path : ""); }
  void AddNativeWidget(Orvel::GUI::IChildCreate* widget) override { nativeWidgets.push_back(widget); }
  void AddLightWidget(Orvel::GUI::ILightWidget* widget) override { mLight.emplace_back(widget); }
  void AddLayoutCell(Orvel::Layout::ILayoutCell* cell) override { mCells.emplace_back(cell); }
  void AddTableRow(Orvel::Layout::ITableLayoutRow* row) override { tableRows.push_back(row); }
  void AddDisconnectCommand(Orvel::Core::ICommand* command) override { mDisconnects.emplace_back(command); }
  void AddEditSource(const Orvel::Core::IConstCapture* source) override { editSources.push_back(source); }
  void RemoveEditSource(const Orvel::Core::IConstCapture* source) override { std::erase(editSources, source); }
  int GetRefreshMode() const override { return mRefreshMode; }
  void SetRefreshMode(int mode) override { mRefreshMode = mode; }
  Orvel::AppEngine::ISkinModel& GetSkinModel() override { return mModel; }
  const Orvel::AppEngine::ISkinModel& GetSkinModel() const override { return mModel; }
  Orvel::AppEngine::CSkinModel& GetModel() { return mModel; }
  // What the skin built, in the order it was handed over.
  const std::vector<std::unique_ptr<Orvel::GUI::ILightWidget>>& GetLightWidgets() const { return mLight; }

  std::vector<std::string> fontFiles;
  std::vector<Orvel::GUI::IChildCreate*> nativeWidgets;  // owned
  std::vector<Orvel::Layout::ITableLayoutRow*> tableRows;
  std::vector<const Orvel::Core::IConstCapture*> editSources;

 private:
  Orvel::AppEngine::CSkinModel mModel;
  mutable Orvel::Core::CEventProvider mBegun;
  mutable Orvel::Core::CEventProvider mEnded;
  int mCaptures = 0;
  int mRefreshMode = 0;
  std::vector<std::unique_ptr<Orvel::Core::ICommand>> mDisconnects;
  std::vector<std::unique_ptr<Orvel::Layout::ILayoutCell>> mCells;
  std::vector<std::unique_ptr<Orvel::GUI::ILightWidget>> mLight;
};

class CFakeSkinWindow : public Orvel::GUI::CCustomWidget, public virtual Orvel::AppEngine::ISkinWindow {
 public:
  explicit CFakeSkinWindow(Orvel::Core::IMessageLog* log = nullptr) : mSkinUI(log) {}

  void SetAuthor(const char* text) override { author = text != nullptr ? text : ""; }
  void SetComment(const char* text) override { comment = text != nullptr ? text : ""; }
  void SetName(const char* text) override { name = text != nullptr ? text : ""; }
  void SetLanguageVersion(const char* text) override { languageVersion = text != nullptr ? text : ""; }
  void SetEngineVersion(const char* text) override { engineVersion = text != nullptr ? text : ""; }
  void SetShowInfo(bool show) override { showInfo = show; }
  void SetShowWarnings(bool show) override { showWarnings = show; }
  Orvel::AppEngine::ISkinUI& GetSkinUI() override { return mSkinUI; }
  const Orvel::AppEngine::ISkinUI& GetSkinUI() const override { return mSkinUI; }
  CFakeSkinUI& GetFakeSkinUI() { return mSkinUI; }
  void SetRefreshMode(int mode) override { mSkinUI.SetRefreshMode(mode); }
  bool IsOpen() const override { return false; }
  Orvel::Core::IEventProvider& GetOpenedEvent() override { return mOpened; }
  void SetBackgroundGraphics(Orvel::Graphics::I2DGraphics* graphics) override { mBackground.reset(graphics); }
  void SetRightClickAction(const Orvel::DataModel::Objects::IConstAction* action) override {
    rightClickAction = action;
  }

  std::string author, comment, name, languageVersion, engineVersion;
  bool showInfo = false;
  bool showWarnings = true;
  const Orvel::DataModel::Objects::IConstAction* rightClickAction = nullptr;

 private:
  CFakeSkinUI mSkinUI;
  Orvel::Core::CEventProvider mOpened;
  std::unique_ptr<Orvel::Graphics::I2DGraphics> mBackground;
};

}  // namespace OrvelTest
