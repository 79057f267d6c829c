/*
 * Ties parameters of the hosted plug-in to control parameters of the skin through a table whose
 * slot i belongs to control i. ToggleMapping edits a copy of the table, which is then stored in
 * the mapping property. ApplyMapping builds one CMappedParameter for each valid slot of this
 * plug-in, and that listener carries captures and values on to the control. While learning, each
 * hosted parameter has a CParamLearner, which maps it through the same path. Listeners are let go
 * through DeleteListener, as calls for them may still wait in the invoker's queue.
 */
#include "pluginhost/ui/CHostedParamsMapping.h"

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "SkinEngine/ui/ISkinUI.h"
#include "gui/dialogs/CMessageBox.h"
#include "pluginhost/CParamsMappingTable.h"
#include "pluginhost/IAudioPluginPropertyValue.h"
#include "pluginhost/ui/CLoadAudioPluginAction.h"

namespace Orvel::Audio::PluginHost {

namespace LoadAudioPluginMappingDetail {

// Owns a listener that waits in the invoker's queue: run or discarded, the listener goes.
class CDeleteListener final : public Core::ICommand {
 public:
  explicit CDeleteListener(CParameterListener* listener) : mListener(listener) {}
  void Execute() override { mListener.reset(); }

 private:
  std::unique_ptr<CParameterListener> mListener;
};

// Translates through the position both parameters share, so their ranges may differ. A parameter
// without a mapper uses its value as the position: 0.25 from a source without one becomes
// target->PositionToValue(0.25), and with no mapper on either side the value passes unchanged.
double Carry(const DataModel::Objects::IConstParamInfo& from, double value,
             const DataModel::Objects::IConstParamInfo& to) {
  const DataModel::Objects::IParamPositionMapper* source = from.GetPositionMapper();
  const DataModel::Objects::IParamPositionMapper* target = to.GetPositionMapper();
  const double position = source != nullptr ? source->ValueToPosition(value) : value;
  return target != nullptr ? target->PositionToValue(position) : position;
}

bool IsAssigned(const CParamsMappingTable::PluginParamIndex& entry) {
  return entry.pluginPropIndex >= 0 && entry.paramIndex >= 0;
}

}  // namespace LoadAudioPluginMappingDetail

using LoadAudioPluginActionDetail::WriteCaptured;

CHostedParamsMapping::CHostedParamsMapping(CLoadAudioPluginAction& action, LoadPluginSkinObjects& skin,
                                           AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                                           const std::vector<Core::CCharString>& mappingEnabledIds)
    : mAction(action),
      mSkin(skin),
      mSkinWindow(skinWindow),
      mSkinData(skinData),
      mMappingEnabledIds(mappingEnabledIds) {}

CHostedParamsMapping::~CHostedParamsMapping() = default;

// ---- listeners

CHostedParamsMapping::CParamLearner::CParamLearner(CHostedParamsMapping& mapping, int index, bool learnable)
    : CParameterListener(&mapping.mAction.GetLoadedPlugin()->GetProcessor().GetParams().Get(index),
                         mapping.mSkin.invoker.load()),
      mMapping(mapping),
      mIndex(index),
      mLearnable(learnable) {}

void CHostedParamsMapping::CParamLearner::Learn() {
  // Calls posted before learning stopped still arrive; the parameter may belong to a plug-in gone since.
  if (!mLearnable || GetParam() == nullptr) return;
  mMapping.mSkinData.BeginCapture();
  const bool mapped = mMapping.MapParameter(mIndex);
  // MapParameter toggles, so a second call for a mapped parameter would remove it again; clearing
  // mLearnable on success prevents that. After a failure the parameter stays learnable and the
  // next call tries again.
  mLearnable = !mapped;
  if (!mapped) WriteCaptured(mMapping.mSkin.messageString, "Mapping failed: no control available.");
  mMapping.mSkinData.EndCapture();
}

CHostedParamsMapping::CMappedParameter::CMappedParameter(DataModel::Objects::ICaptureParam* param, Param* control,
                                                         System::IThreadInvoker* invoker)
    : CParameterListener(param, invoker), mControl(control) {}

void CHostedParamsMapping::CMappedParameter::OnCaptureBegun() {
  mCaptured = true;
  if (mControl != nullptr) mControl->BeginCapture();
}

// With mCaptured false and the control captured, the user holds it and the value is dropped; when
// both are captured or both free, it passes.
void CHostedParamsMapping::CMappedParameter::OnValueChanged() {
  DataModel::Objects::ICaptureParam* param = GetParam();
  // A control the user holds while the hosted parameter is free is not pulled back.
  if (param == nullptr || mControl == nullptr || mControl->IsCaptured() != mCaptured) return;
  mControl->SetValue(LoadAudioPluginMappingDetail::Carry(param->GetInfo(), param->GetValue(), mControl->GetInfo()));
}

void CHostedParamsMapping::CMappedParameter::OnCaptureEnded() {
  if (mControl != nullptr) mControl->EndCapture();
  mCaptured = false;
}

void CHostedParamsMapping::CMappedParameter::Disconnect() {
  // Events are cut off before the capture is given back; a control left captured here would have
  // nobody to release it. Clearing mControl makes late calls do nothing.
  CParameterListener::Disconnect();
  if (mControl != nullptr && mCaptured) OnCaptureEnded();
  mControl = nullptr;
}

// Takes ownership of the listener. It is disconnected at once, but with an invoker the delete is
// queued there, since calls posted earlier may still refer to the object; without one it is
// deleted immediately.
void CHostedParamsMapping::DeleteListener(CParameterListener* listener) {
  listener->Disconnect();
  if (System::IThreadInvoker* invoker = mSkin.invoker.load()) {
    invoker->InvokeAsync(new LoadAudioPluginMappingDetail::CDeleteListener(listener), true);
  } else {
    delete listener;
  }
}

// ---- the table

const CParamsMappingTable* CHostedParamsMapping::GetMappingTable() const {
  if (mSkin.mappingProperty == nullptr) return nullptr;
  return static_cast<const CParamsMappingTable*>(
      mSkin.mappingProperty->GetValue().GetInterface(CParamsMappingTable::ClassId));
}

// Removes the mapping of paramIndex if there is one, else puts it in the first free slot; -1
// removes all mappings of this plug-in property. Returns false only when no slot is left. With
// slot 0 holding (own, 3) and slot 1 unassigned, calling with 5 fills slot 1, and calling with 3
// resets slot 0.
bool CHostedParamsMapping::ToggleMapping(CParamsMappingTable& table, int paramIndex) {
  const int own = mSkin.pluginPropertyIndex;
  if (paramIndex == -1) {
    // Slots are reset and not erased, as erasing one would shift the later ones to other controls.
    for (int i = 0; i < table.GetCount(); ++i)
      if (table.Get(i).pluginPropIndex == own) table.Get(i).Reset();
    return true;
  }
  bool removed = false;
  int free = -1;
  // The search runs on after a free slot is found, because the parameter may be mapped further
  // down and must then be removed, not mapped twice.
  for (int i = 0; i < table.GetCount(); ++i) {
    CParamsMappingTable::PluginParamIndex& entry = table.Get(i);
    if (entry.pluginPropIndex == own && entry.paramIndex == paramIndex) {
      entry.Reset();
      removed = true;
    } else if (entry.pluginPropIndex != own && free == -1 && entry.IsUnassigned()) {
      free = i;
    }
  }
  if (removed) return true;
  const int controls = GetMappingControlsCount();
  if (free == -1) {
    // The table grows only as far as there are controls: with 8 controls and 3 taken slots it
    // gains slot 3, with 8 taken slots the call fails.
    if (table.GetCount() >= controls) return false;
    table.Append();
    free = table.GetCount() - 1;
  }
  table.Get(free) = CParamsMappingTable::PluginParamIndex(own, paramIndex);
  Plugin::IAudioPlugin* plugin = mAction.GetLoadedPlugin();
  Param* control = free < controls ? mSkin.mappingParams[static_cast<size_t>(free)] : nullptr;
  // The control takes the hosted parameter's present value at once, so the two agree from the
  // start.
  if (control != nullptr && plugin != nullptr && paramIndex >= 0 &&
      plugin->GetProcessor().GetParams().GetCount() > paramIndex) {
    const DataModel::Objects::ICaptureParam& hosted = plugin->GetProcessor().GetParams().Get(paramIndex);
    WriteCaptured(control,
                  LoadAudioPluginMappingDetail::Carry(hosted.GetInfo(), hosted.GetValue(), control->GetInfo()));
    if (mSkin.messageString != nullptr) {
      Core::CCharString text(hosted.GetInfo().GetName());
      text.Append(" mapped to ");
      text.Append(control->GetInfo().GetName());
      WriteCaptured(mSkin.messageString, text.GetText());
    }
  }
  return true;
}

bool CHostedParamsMapping::MapParameter(int paramIndex) {
  if (mSkin.mappingProperty == nullptr) return false;
  mSkin.mappingProperty->BeginCapture();
  const CParamsMappingTable* current = GetMappingTable();
  CParamsMappingTable working = current != nullptr ? CParamsMappingTable(*current) : CParamsMappingTable();
  const bool result = ToggleMapping(working, paramIndex);
  // The property keeps a clone; its change event applies the mapping.
  if (result) mSkin.mappingProperty->SetValue(working);
  mSkin.mappingProperty->EndCapture();
  return result;
}

void CHostedParamsMapping::MapParameterCommand(int paramIndex) {
  // MapParameter also fails without a mapping property, where the alert's reason would be wrong;
  // hence the test first.
  if (mSkin.mappingProperty != nullptr && !MapParameter(paramIndex)) {
    GUI::GUIUtils::ShowAlert(mSkinWindow.GetOwnerWindow(),
                             "Could not map parameter: all controls are already assigned.", "Parameter Mapping Failed",
                             GUI::EMessageKind::kError);
  }
}

void CHostedParamsMapping::MapAllParameters() {
  if (mSkin.mappingProperty == nullptr) return;
  mSkin.mappingProperty->BeginCapture();
  const CParamsMappingTable* current = GetMappingTable();
  CParamsMappingTable working = current != nullptr ? CParamsMappingTable(*current) : CParamsMappingTable();
  // Starting with no mappings of its own makes each toggle below an assignment; a parameter still
  // mapped would be removed instead.
  ToggleMapping(working, -1);
  Plugin::IAudioPlugin* plugin = mAction.GetLoadedPlugin();
  if (mSkin.pluginProperty != nullptr && mSkin.pluginPropertyIndex != -1 && mAction.GetPropertyValue() != nullptr &&
      plugin != nullptr) {
    const int count = plugin->GetProcessor().GetParams().GetCount();
    for (int i = 0; i < count; ++i) {
      // No slot becomes free in this loop, so the first failure ends it. With 10 parameters and 8
      // controls, none taken by others, 0 to 7 are mapped, 8 fails and the user is told once.
      if (ToggleMapping(working, i)) continue;
      if (mSkin.messageString != nullptr) {
        WriteCaptured(mSkin.messageString, "Not enough controls for all parameters.");
      } else {
        GUI::GUIUtils::ShowAlert(mSkinWindow.GetOwnerWindow(),
                                 "All parameters could not be mapped: not enough controls available.",
                                 "Not Enough Controls for All Parameters", GUI::EMessageKind::kWarning);
      }
      break;
    }
  }
  mSkin.mappingProperty->SetValue(working);
  mSkin.mappingProperty->EndCapture();
}

// ---- mapped parameters

void CHostedParamsMapping::ClearMappedParameters() {
  using LoadAudioPluginMappingDetail::IsAssigned;
  // The mappings are about to go, so learning opens for all; ApplyMapping closes it again for
  // those it maps.
  for (auto& learner : mLearners) learner->SetLearnable(true);
  for (auto& mapped : mMapped) DeleteListener(mapped.release());
  mMapped.clear();
  if (mSkin.mappingProperty == nullptr) return;
  const CParamsMappingTable* table = GetMappingTable();
  // Slots held by another plug-in property count as assigned too, so their names and enabled flags
  // are left alone.
  const auto assigned = [table](size_t i) {
    return table != nullptr && static_cast<int>(i) < table->GetCount() && IsAssigned(table->Get(static_cast<int>(i)));
  };
  for (size_t i = 0; i < mSkin.mappingNames.size(); ++i) {
    if (mSkin.mappingNames[i] != nullptr && !assigned(i))
      WriteCaptured(mSkin.mappingNames[i], mSkin.mappingNames[i]->GetInfo().GetDefaultText());
  }
  for (size_t i = 0; i < mSkin.mappingEnabled.size(); ++i) {
    if (mSkin.mappingEnabled[i] != nullptr && !assigned(i)) WriteCaptured(mSkin.mappingEnabled[i], 0.0);
  }
}

void CHostedParamsMapping::ApplyMapping() {
  ClearMappedParameters();
  Plugin::IAudioPlugin* plugin = mAction.GetLoadedPlugin();
  IAudioPluginPropertyValue* value = mAction.GetPropertyValue();
  const CParamsMappingTable* table = GetMappingTable();
  if (mSkin.pluginProperty == nullptr || mSkin.mappingProperty == nullptr || mSkin.pluginPropertyIndex == -1 ||
      value == nullptr || value->GetPlugin() == nullptr || plugin == nullptr || table == nullptr)
    return;
  Containers::IVector<DataModel::Objects::ICaptureParam>& params = plugin->GetProcessor().GetParams();
  const int controls = GetMappingControlsCount();
  for (int i = 0; i < controls && i < table->GetCount(); ++i) {
    const CParamsMappingTable::PluginParamIndex& entry = table->Get(i);
    const int p = entry.paramIndex;
    Param* control = mSkin.mappingParams[static_cast<size_t>(i)];
    if (entry.pluginPropIndex != mSkin.pluginPropertyIndex || p < 0 || p >= params.GetCount() || control == nullptr)
      continue;
    DataModel::Objects::ICaptureParam& hosted = params.Get(p);
    auto mapped = std::make_unique<CMappedParameter>(&hosted, control, mSkin.invoker.load());
    // A capture begun before the listener existed is taken over by hand; otherwise its end would
    // release a control this listener never captured.
    if (hosted.IsCaptured()) {
      mapped->SetCaptured(true);
      control->BeginCapture();
    }
    mMapped.push_back(std::move(mapped));
    for (auto& learner : mLearners)
      if (learner->GetIndex() == p) learner->SetLearnable(false);
    if (static_cast<size_t>(i) < mSkin.mappingNames.size())
      WriteCaptured(mSkin.mappingNames[static_cast<size_t>(i)], hosted.GetInfo().GetName());
    if (static_cast<size_t>(i) < mMappingEnabledIds.size() && mMappingEnabledIds[static_cast<size_t>(i)].Length() > 0)
      WriteCaptured(mSkin.mappingEnabled[static_cast<size_t>(i)], 1.0);
  }
}

// ---- learning

void CHostedParamsMapping::StartLearning() {
  if (!mLearners.empty() || mSkin.pluginProperty == nullptr || mSkin.mappingProperty == nullptr ||
      mSkin.pluginPropertyIndex == -1 || mAction.GetPropertyValue() == nullptr)
    return;
  Plugin::IAudioPlugin* plugin = mAction.GetLoadedPlugin();
  if (plugin == nullptr) return;
  const int count = plugin->GetProcessor().GetParams().GetCount();
  // A mapped parameter gets a learner too, but a closed one, since learning it would toggle its
  // mapping off; ClearMappedParameters can open it later. With 4 parameters and number 2 mapped,
  // learners 0, 1 and 3 are open.
  std::vector<bool> assigned(static_cast<size_t>(count), false);
  if (const CParamsMappingTable* table = GetMappingTable()) {
    for (int i = 0; i < table->GetCount(); ++i) {
      const CParamsMappingTable::PluginParamIndex& entry = table->Get(i);
      if (entry.pluginPropIndex == mSkin.pluginPropertyIndex && entry.paramIndex >= 0 && entry.paramIndex < count)
        assigned[static_cast<size_t>(entry.paramIndex)] = true;
    }
  }
  for (int i = 0; i < count; ++i)
    mLearners.push_back(std::make_unique<CParamLearner>(*this, i, !assigned[static_cast<size_t>(i)]));
}

void CHostedParamsMapping::StopLearning() {
  for (auto& learner : mLearners) DeleteListener(learner.release());
  mLearners.clear();
}

void CHostedParamsMapping::ToggleLearnMode() {
  // The flag turns even when StartLearning returns early, so it tells the mode chosen and not that
  // learners exist.
  mLearnMode = !mLearnMode;
  if (mLearnMode) {
    StartLearning();
  } else {
    StopLearning();
  }
}

}  // namespace Orvel::Audio::PluginHost
