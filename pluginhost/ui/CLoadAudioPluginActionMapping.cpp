// Mapping hosted parameters onto the skin's mapping controls, and learning the next one the user touches.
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
  // Takes ownership of the listener at once; DeleteListener releases its own hold and posts this
  // command.
  explicit CDeleteListener(CParameterListener* listener) : mListener(listener) {}
  void Execute() override { mListener.reset(); }

 private:
  std::unique_ptr<CParameterListener> mListener;
};

// Carries a value between two parameters with different ranges by way of the position. With linear
// mappers, 5 in a hosted range of 0 to 10 gives position 0.5, which becomes 100 on a control
// ranging from 0 to 200. A side without a mapper uses its value as the position directly.
double Carry(const DataModel::Objects::IConstParamInfo& from, double value,
             const DataModel::Objects::IConstParamInfo& to) {
  const DataModel::Objects::IParamPositionMapper* source = from.GetPositionMapper();
  const DataModel::Objects::IParamPositionMapper* target = to.GetPositionMapper();
  const double position = source != nullptr ? source->ValueToPosition(value) : value;
  return target != nullptr ? target->PositionToValue(position) : position;
}

// Tests both indices, whichever plug-in the row belongs to. Callers that want only this plug-in's
// rows compare pluginPropIndex themselves.
bool IsAssigned(const CParamsMappingTable::PluginParamIndex& entry) {
  return entry.pluginPropIndex >= 0 && entry.paramIndex >= 0;
}

}  // namespace LoadAudioPluginMappingDetail

// ---- listeners

CLoadAudioPluginAction::CParamLearner::CParamLearner(CLoadAudioPluginAction& action, int index, bool learnable)
    : CParameterListener(&action.GetLoadedPlugin()->GetProcessor().GetParams().Get(index), action.mInvoker.load()),
      mAction(action),
      mIndex(index),
      mLearnable(learnable) {}

// Runs when the hosted parameter is touched. MapParameter toggles, so a second call for the same
// parameter would remove the mapping again; mLearnable prevents that by letting only unassigned
// parameters through.
void CLoadAudioPluginAction::CParamLearner::Learn() {
  // Calls posted before learning stopped still arrive; the parameter may belong to a plug-in gone since.
  if (!mLearnable || GetParam() == nullptr) return;
  mAction.mSkinData.BeginCapture();
  const bool mapped = mAction.MapParameter(mIndex);
  // After a failure the learner stays learnable, so the next touch tries again, for instance once
  // a control has been freed.
  mLearnable = !mapped;
  if (!mapped) WriteCaptured(mAction.mMessageString, "Mapping failed: no control available.");
  mAction.mSkinData.EndCapture();
}

CLoadAudioPluginAction::CMappedParameter::CMappedParameter(DataModel::Objects::ICaptureParam* param, Param* control,
                                                           System::IThreadInvoker* invoker)
    : CParameterListener(param, invoker), mControl(control) {}

// The flag is set even without a control, because OnValueChanged compares it with the control's
// own state.
void CLoadAudioPluginAction::CMappedParameter::OnCaptureBegun() {
  mCaptured = true;
  if (mControl != nullptr) mControl->BeginCapture();
}

// Moves the control to the hosted parameter's value, but only while both are captured or both are
// free. If just one of them is held, the report is dropped.
void CLoadAudioPluginAction::CMappedParameter::OnValueChanged() {
  DataModel::Objects::ICaptureParam* param = GetParam();
  // A control the user holds while the hosted parameter is free is not pulled back.
  if (param == nullptr || mControl == nullptr || mControl->IsCaptured() != mCaptured) return;
  mControl->SetValue(LoadAudioPluginMappingDetail::Carry(param->GetInfo(), param->GetValue(), mControl->GetInfo()));
}

void CLoadAudioPluginAction::CMappedParameter::OnCaptureEnded() {
  if (mControl != nullptr) mControl->EndCapture();
  mCaptured = false;
}

// The base class disconnects first, so that new reports stop before the control is released. A
// capture still open is then ended here, since the hosted parameter's own end report will no
// longer come; without this the control would stay captured. Clearing mControl turns calls that
// arrive late into no-ops.
void CLoadAudioPluginAction::CMappedParameter::Disconnect() {
  CParameterListener::Disconnect();
  if (mControl != nullptr && mCaptured) OnCaptureEnded();
  mControl = nullptr;
}

// Takes ownership of the listener. It is disconnected at once, but calls already posted to the GUI
// thread may still refer to it, so with an invoker the deletion goes through the same queue.
// Without an invoker it is deleted on the spot.
void CLoadAudioPluginAction::DeleteListener(CParameterListener* listener) {
  listener->Disconnect();
  if (System::IThreadInvoker* invoker = mInvoker.load()) {
    invoker->InvokeAsync(new LoadAudioPluginMappingDetail::CDeleteListener(listener), true);
  } else {
    delete listener;
  }
}

// ---- the table

const CParamsMappingTable* CLoadAudioPluginAction::GetMappingTable() const {
  // The result points into the property's value and is null when there is no mapping property.
  // Callers that want to change the table work on a copy and write it back with SetValue.
  if (mMappingProperty == nullptr) return nullptr;
  return static_cast<const CParamsMappingTable*>(
      mMappingProperty->GetValue().GetInterface(CParamsMappingTable::ClassId));
}

// Row i of the table belongs to mapping control i, and the rows are shared by all plug-in
// properties, told apart by pluginPropIndex. Assigns paramIndex to a free row, or removes it if
// this plug-in already has it; -1 clears this plug-in's rows. Returns false only when no row is
// free and the table already has as many rows as there are controls. Changes just the table passed
// in, though a new assignment also writes the control's value and the message.
bool CLoadAudioPluginAction::ToggleMapping(CParamsMappingTable& table, int paramIndex) {
  const int own = mPluginPropertyIndex;
  if (paramIndex == -1) {
    // Rows are reset in place rather than erased, since erasing would shift later rows onto other
    // controls, including those of other plug-ins.
    for (int i = 0; i < table.GetCount(); ++i)
      if (table.Get(i).pluginPropIndex == own) table.Get(i).Reset();
    return true;
  }
  // One pass looks for both the existing assignment and the first free row. It runs to the end
  // even after a match, so duplicates of the same assignment are all removed.
  bool removed = false;
  int free = -1;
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
  // With 4 controls and 2 rows, both taken, a third row is appended and free becomes 2, the third
  // control. With 4 rows taken the call fails and the table is unchanged.
  if (free == -1) {
    if (table.GetCount() >= controls) return false;
    table.Append();
    free = table.GetCount() - 1;
  }
  table.Get(free) = CParamsMappingTable::PluginParamIndex(own, paramIndex);
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  // A table longer than the list of controls can yield a free row that has no control. The
  // assignment is still stored, but there is no value to carry over.
  Param* control = free < controls ? mMappingParams[static_cast<size_t>(free)] : nullptr;
  if (control != nullptr && plugin != nullptr && paramIndex >= 0 &&
      plugin->GetProcessor().GetParams().GetCount() > paramIndex) {
    const DataModel::Objects::ICaptureParam& hosted = plugin->GetProcessor().GetParams().Get(paramIndex);
    // The control takes the hosted parameter's present value at once, instead of waiting for the
    // next change report.
    WriteCaptured(control,
                  LoadAudioPluginMappingDetail::Carry(hosted.GetInfo(), hosted.GetValue(), control->GetInfo()));
    if (mMessageString != nullptr) {
      Core::CCharString text(hosted.GetInfo().GetName());
      text.Append(" mapped to ");
      text.Append(control->GetInfo().GetName());
      WriteCaptured(mMessageString, text.GetText());
    }
  }
  return true;
}

// Reads, changes and writes back the table inside one capture of the property. A failed toggle
// leaves the property's value as it was, and the capture is ended on both paths.
bool CLoadAudioPluginAction::MapParameter(int paramIndex) {
  if (mMappingProperty == nullptr) return false;
  mMappingProperty->BeginCapture();
  const CParamsMappingTable* current = GetMappingTable();
  CParamsMappingTable working = current != nullptr ? CParamsMappingTable(*current) : CParamsMappingTable();
  const bool result = ToggleMapping(working, paramIndex);
  // The property keeps a clone; its change event applies the mapping.
  if (result) mMappingProperty->SetValue(working);
  mMappingProperty->EndCapture();
  return result;
}

void CLoadAudioPluginAction::MapParameterCommand(int paramIndex) {
  // Without a mapping property nothing happens and no alert is shown. Past that check MapParameter
  // fails only for want of a control, which is what the alert says; a reset with -1 succeeds in
  // any case.
  if (mMappingProperty != nullptr && !MapParameter(paramIndex)) {
    GUI::GUIUtils::ShowAlert(&mSkinWindow, "Could not map parameter: all controls are already assigned.",
                             "Parameter Mapping Failed", GUI::EMessageKind::kError);
  }
}

void CLoadAudioPluginAction::MapAllParameters() {
  if (mMappingProperty == nullptr) return;
  mMappingProperty->BeginCapture();
  const CParamsMappingTable* current = GetMappingTable();
  CParamsMappingTable working = current != nullptr ? CParamsMappingTable(*current) : CParamsMappingTable();
  // This plug-in's rows are cleared first, so that the toggles below add assignments. Without it,
  // parameters that were already mapped would be unmapped.
  ToggleMapping(working, -1);
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (mPluginProperty != nullptr && mPluginPropertyIndex != -1 && GetPropertyValue() != nullptr && plugin != nullptr) {
    const int count = plugin->GetProcessor().GetParams().GetCount();
    for (int i = 0; i < count; ++i) {
      // Stops at the first parameter that finds no control. With 3 free controls and 5 parameters,
      // 0 to 2 are mapped, 3 fails, and 4 is not tried.
      if (ToggleMapping(working, i)) continue;
      if (mMessageString != nullptr) {
        WriteCaptured(mMessageString, "Not enough controls for all parameters.");
      } else {
        GUI::GUIUtils::ShowAlert(&mSkinWindow, "All parameters could not be mapped: not enough controls available.",
                                 "Not Enough Controls for All Parameters", GUI::EMessageKind::kWarning);
      }
      break;
    }
  }
  // The table is stored even if it is only partly filled, or if no plug-in is loaded and just the
  // clearing took place.
  mMappingProperty->SetValue(working);
  mMappingProperty->EndCapture();
}

// ---- mapped parameters

void CLoadAudioPluginAction::ClearMappedParameters() {
  using LoadAudioPluginMappingDetail::IsAssigned;
  // All learners become learnable again; ApplyMapping then turns off those whose parameters are
  // still mapped.
  for (auto& learner : mLearners) learner->SetLearnable(true);
  // DeleteListener takes over each released pointer, leaving empty entries that clear() then
  // drops.
  for (auto& mapped : mMapped) DeleteListener(mapped.release());
  mMapped.clear();
  if (mMappingProperty == nullptr) return;
  const CParamsMappingTable* table = GetMappingTable();
  const auto assigned = [table](size_t i) {
    return table != nullptr && static_cast<int>(i) < table->GetCount() && IsAssigned(table->Get(static_cast<int>(i)));
  };
  // Only unassigned rows fall back to the default name. Rows assigned to another plug-in index
  // keep their text, so clearing here does not wipe names that belong to another plug-in.
  for (size_t i = 0; i < mMappingNames.size(); ++i) {
    if (mMappingNames[i] != nullptr && !assigned(i))
      WriteCaptured(mMappingNames[i], mMappingNames[i]->GetInfo().GetDefaultText());
  }
  for (size_t i = 0; i < mMappingEnabled.size(); ++i) {
    if (mMappingEnabled[i] != nullptr && !assigned(i)) WriteCaptured(mMappingEnabled[i], 0.0);
  }
}

// Rebuilds the listeners from the stored table. The old ones go first, even when a check below
// ends the call, so none stays tied to a plug-in that is no longer there.
void CLoadAudioPluginAction::ApplyMapping() {
  ClearMappedParameters();
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  IAudioPluginPropertyValue* value = GetPropertyValue();
  const CParamsMappingTable* table = GetMappingTable();
  if (mPluginProperty == nullptr || mMappingProperty == nullptr || mPluginPropertyIndex == -1 || value == nullptr ||
      value->GetPlugin() == nullptr || plugin == nullptr || table == nullptr)
    return;
  Containers::IVector<DataModel::Objects::ICaptureParam>& params = plugin->GetProcessor().GetParams();
  const int controls = GetMappingControlsCount();
  for (int i = 0; i < controls && i < table->GetCount(); ++i) {
    const CParamsMappingTable::PluginParamIndex& entry = table->Get(i);
    const int p = entry.paramIndex;
    Param* control = mMappingParams[static_cast<size_t>(i)];
    // Skips rows of other plug-ins, empty rows and parameter indices beyond the loaded plug-in's
    // count, which a stored table may still hold.
    if (entry.pluginPropIndex != mPluginPropertyIndex || p < 0 || p >= params.GetCount() || control == nullptr)
      continue;
    DataModel::Objects::ICaptureParam& hosted = params.Get(p);
    auto mapped = std::make_unique<CMappedParameter>(&hosted, control, mInvoker.load());
    // The begin report of a gesture already under way was missed, so the state is copied and the
    // control captured here. The later end report then finds a matching capture to close.
    if (hosted.IsCaptured()) {
      mapped->SetCaptured(true);
      control->BeginCapture();
    }
    mMapped.push_back(std::move(mapped));
    for (auto& learner : mLearners)
      if (learner->GetIndex() == p) learner->SetLearnable(false);
    if (static_cast<size_t>(i) < mMappingNames.size())
      WriteCaptured(mMappingNames[static_cast<size_t>(i)], hosted.GetInfo().GetName());
    if (static_cast<size_t>(i) < mMappingEnabledIds.size() && mMappingEnabledIds[static_cast<size_t>(i)].Length() > 0)
      WriteCaptured(mMappingEnabled[static_cast<size_t>(i)], 1.0);
  }
}

// ---- learning

void CLoadAudioPluginAction::StartLearning() {
  // Learners that already exist are kept, so a second call does not attach two to one parameter.
  if (!mLearners.empty() || mPluginProperty == nullptr || mMappingProperty == nullptr || mPluginPropertyIndex == -1 ||
      GetPropertyValue() == nullptr)
    return;
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  const int count = plugin->GetProcessor().GetParams().GetCount();
  std::vector<bool> assigned(static_cast<size_t>(count), false);
  if (const CParamsMappingTable* table = GetMappingTable()) {
    for (int i = 0; i < table->GetCount(); ++i) {
      const CParamsMappingTable::PluginParamIndex& entry = table->Get(i);
      if (entry.pluginPropIndex == mPluginPropertyIndex && entry.paramIndex >= 0 && entry.paramIndex < count)
        assigned[static_cast<size_t>(entry.paramIndex)] = true;
    }
  }
  // Assigned parameters get a learner too, switched off, so that ClearMappedParameters can make it
  // learnable once the assignment is removed.
  for (int i = 0; i < count; ++i)
    mLearners.push_back(std::make_unique<CParamLearner>(*this, i, !assigned[static_cast<size_t>(i)]));
}

void CLoadAudioPluginAction::StopLearning() {
  for (auto& learner : mLearners) DeleteListener(learner.release());
  mLearners.clear();
}

void CLoadAudioPluginAction::ToggleLearnMode() {
  // The mode changes even when StartLearning finds no plug-in and creates no learners.
  mLearnMode = !mLearnMode;
  if (mLearnMode) {
    StartLearning();
  } else {
    StopLearning();
  }
}

}  // namespace Orvel::Audio::PluginHost
