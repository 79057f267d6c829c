#include "SkinEngine/ui/CGUISkinData.h"

#include <algorithm>
#include <unordered_set>

#include "graphics/fonts/DefaultFonts.h"
#include "gui/layout/ILayoutCell.h"
#include "gui/layout/ITableLayoutRow.h"
#include "gui/light/ILightWidget.h"
#include "gui/native/IChildCreate.h"

namespace Orvel::AppEngine {

namespace GUISkinDataClear {

// Runs destroy on each distinct entry, last to first: an object listed twice is destroyed once.
template <class T, class Destroy>
void DestroyDistinct(std::vector<T*>& list, Destroy destroy) {
  std::vector<T*> taken;
  taken.swap(list);
  std::unordered_set<T*> done;
  for (auto it = taken.rbegin(); it != taken.rend(); ++it)
    if (*it != nullptr && done.insert(*it).second) destroy(*it);
}

}  // namespace GUISkinDataClear

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : mModel(timerProvider, threadInvoker, log) {}

CGUISkinData::~CGUISkinData() {
  Clear();
}

void CGUISkinData::BeginCapture() {
  if (mCaptureCount++ == 0) mCaptureBegun.Notify();
}

void CGUISkinData::EndCapture() {
  if (mCaptureCount <= 0) return;
  if (--mCaptureCount == 0) mCaptureEnded.Notify();
}

void CGUISkinData::AddFontFile(const char* path) {
  mFontFiles.emplace_back(path != nullptr ? path : "");
}

void CGUISkinData::AddEditSource(const Core::IConstCapture* source) {
  if (source == nullptr) return;
  mEditSources.push_back(source);
  source->GetCaptureBegunEvent().AddListener(&mBeginCommand);
  source->GetCaptureEndedEvent().AddListener(&mEndCommand);
}

void CGUISkinData::RemoveEditSource(const Core::IConstCapture* source) {
  if (source == nullptr) return;
  std::erase(mEditSources, source);
  source->GetCaptureBegunEvent().RemoveAllListener(&mBeginCommand);
  source->GetCaptureEndedEvent().RemoveAllListener(&mEndCommand);
}

void CGUISkinData::ForEachNativeWidget(const std::function<void(GUI::IChildCreate*)>& command) const {
  for (GUI::IChildCreate* widget : mNativeWidgets)
    if (widget != nullptr) command(widget);
}

void CGUISkinData::Disconnect() {
  // Layout stops first: the model's collections let their items go next, and each item leaving a container that
  // still lays out would lay out all the items that remain.
  for (auto it = mLayoutCells.rbegin(); it != mLayoutCells.rend(); ++it)
    if (*it != nullptr) (*it)->EnableLayout(false);
  mModel.Disconnect();
  for (auto it = mLayoutCells.rbegin(); it != mLayoutCells.rend(); ++it)
    if (*it != nullptr) (*it)->DetachFromParent();
  for (auto it = mLightWidgets.rbegin(); it != mLightWidgets.rend(); ++it)
    if (*it != nullptr) (*it)->SetParent(nullptr, 1);
  // A command may add another one while it runs: the list is taken first.
  std::vector<Core::ICommand*> commands;
  commands.swap(mDisconnectCommands);
  for (Core::ICommand* command : commands) {
    if (command == nullptr) continue;
    command->Execute();
    delete command;
  }
}

void CGUISkinData::Clear() {
  for (const Core::IConstCapture* source : mEditSources) {
    source->GetCaptureBegunEvent().RemoveAllListener(&mBeginCommand);
    source->GetCaptureEndedEvent().RemoveAllListener(&mEndCommand);
  }
  mEditSources.clear();
  mCaptureCount = 0;
  Disconnect();
  mModel.Clear();
  // Cells and rows go before the widgets they arrange, native widgets before light ones.
  using GUISkinDataClear::DestroyDistinct;
  DestroyDistinct(mLayoutCells, [](Layout::ILayoutCell* cell) { delete cell; });
  DestroyDistinct(mTableRows, [](Layout::ITableLayoutRow* row) { row->Remove(); });
  DestroyDistinct(mNativeWidgets, [](GUI::IChildCreate* widget) { delete widget; });
  DestroyDistinct(mLightWidgets, [](GUI::ILightWidget* widget) { delete widget; });
  std::vector<std::string> fonts;
  fonts.swap(mFontFiles);
  for (const std::string& path : fonts) Graphics::UnloadFontFile(path.c_str());
}

}  // namespace Orvel::AppEngine
