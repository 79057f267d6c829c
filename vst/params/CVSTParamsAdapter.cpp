/*
 * Makes one adapter per parameter info and points them all at the collection's raised mark, so a
 * single check finds a change in any of them. The writable collection adds a shared change counter
 * once its base has made the adapters.
 */
#include "vst/params/CVSTParamsAdapter.h"

namespace OrvelExt::VSTPlugin {

CVSTParamAdapters::CVSTParamAdapters(Vst::CEffectBase* effect,
                                     const Orvel::Containers::IConstVector<IConstParamInfo>& infos,
                                     Orvel::Containers::IVector<Orvel::Audio::Plugin::IMIDICCSetting>* settings,
                                     int firstIndex) {
  const int n = infos.GetCount();
  mAdapters.reserve(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    // Settings may be null or shorter than infos: with 3 infos and 2 settings, the third adapter
    // gets a null setting.
    Orvel::Audio::Plugin::IMIDICCSetting* setting = settings && i < settings->GetCount() ? &settings->Get(i) : nullptr;
    mAdapters.push_back(std::make_unique<CVSTParamAdapter>(effect, infos.Get(i), setting, firstIndex + i));
    // The adapters keep these addresses, so they must not outlive the collection.
    mAdapters.back()->SetRaisedMark(&mRaised, &mSharedMark);
  }
}

CVSTParamsAdapter::CVSTParamsAdapter(Vst::CEffectBase* effect,
                                     const Orvel::Containers::IConstVector<IConstParamInfo>& infos,
                                     Orvel::Containers::IVector<Orvel::Audio::Plugin::IMIDICCSetting>* settings,
                                     int firstIndex)
    : CVSTParamAdapters(effect, infos, settings, firstIndex) {
  for (int i = 0; i < Count(); ++i) At(i).SetChangeCount(&mChangeCount);
}

void SetHostReportsEnabled(CVSTParamAdapters& adapters, bool enabled) {
  for (int i = 0; i < adapters.Count(); ++i) adapters.At(i).SetHostReportsEnabled(enabled);
}

}  // namespace OrvelExt::VSTPlugin
