#pragma once
// The bookkeeping of one skin window's (or collection item's) user interface: the skin's model and everything
// its elements created, cut loose and destroyed in one pass when the skin closes. Edit gestures of the skin's
// controls nest into one count; the capture events report only the outermost gesture. GUI thread only.
#include <functional>
#include <string>
#include <vector>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"

namespace Orvel::AppEngine {

class CGUISkinData : public virtual ISkinUI {
 public:
  // Nothing given is owned; each may be null.
  CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
  CGUISkinData(const CGUISkinData&) = delete;
  CGUISkinData& operator=(const CGUISkinData&) = delete;
  // Clears first.
  ~CGUISkinData() override;

  // ICapture
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegun; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEnded; }
  bool IsCaptured() const override { return mCaptureCount > 0; }
  void BeginCapture() override;
  // An end without a begin is ignored.
  void EndCapture() override;

  // Cuts every link between the skin and the rest of the system; the objects stay alive.
  void Disconnect() override;

  void AddFontFile(const char* path) override;
  void AddNativeWidget(GUI::IChildCreate* widget) override { mNativeWidgets.push_back(widget); }
  void AddLightWidget(GUI::ILightWidget* widget) override { mLightWidgets.push_back(widget); }
  void AddLayoutCell(Layout::ILayoutCell* cell) override { mLayoutCells.push_back(cell); }
  void AddTableRow(Layout::ITableLayoutRow* row) override { mTableRows.push_back(row); }
  void AddDisconnectCommand(Core::ICommand* command) override { mDisconnectCommands.push_back(command); }
  void AddEditSource(const Core::IConstCapture* source) override;
  // Every entry of the source goes, and its events lose both commands even when it was not listed.
  void RemoveEditSource(const Core::IConstCapture* source) override;
  int GetRefreshMode() const override { return mRefreshMode; }
  void SetRefreshMode(int mode) override { mRefreshMode = mode; }
  ISkinModel& GetSkinModel() override { return mModel; }
  const ISkinModel& GetSkinModel() const override { return mModel; }

  CSkinModel& GetModel() { return mModel; }
  const CSkinModel& GetModel() const { return mModel; }
  int GetCaptureCount() const { return mCaptureCount; }
  void ForEachNativeWidget(const std::function<void(GUI::IChildCreate*)>& command) const;
  // Destroys everything the skin created, links first: the data is ready for the next skin. No capture event.
  void Clear();

 private:
  friend struct CGUISkinDataTestAccess;
  CSkinModel mModel;
  int mRefreshMode = 0;
  std::vector<GUI::IChildCreate*> mNativeWidgets;
  std::vector<GUI::ILightWidget*> mLightWidgets;
  std::vector<Layout::ILayoutCell*> mLayoutCells;
  std::vector<Layout::ITableLayoutRow*> mTableRows;
  std::vector<std::string> mFontFiles;
  std::vector<const Core::IConstCapture*> mEditSources;
  std::vector<Core::ICommand*> mDisconnectCommands;
  int mCaptureCount = 0;
  mutable Core::CEventProvider mCaptureBegun;
  mutable Core::CEventProvider mCaptureEnded;
  Core::TCommand<CGUISkinData> mBeginCommand{this, &CGUISkinData::BeginCapture};
  Core::TCommand<CGUISkinData> mEndCommand{this, &CGUISkinData::EndCapture};
};

}  // namespace Orvel::AppEngine
