#include "vst/editor/VSTPlugEditor.h"

#include <algorithm>

#include "plugin/gui/IPluginGUI.h"

namespace OrvelExt::VSTPlugin {

namespace {

int16_t ToShort(int v) {
  return static_cast<int16_t>(std::clamp(v, 0, 32767));
}

}  // namespace

VSTPlugEditor::VSTPlugEditor(Vst::CEffectBase* effect, Orvel::Audio::Plugin::IPluginGUI* editor, void* placeholder)
    : CEditorBase(effect), mEditor(editor), mPlaceholder(placeholder) {
  if (mEditor) {
    mSizeSubscription = new Orvel::Core::TCommand<VSTPlugEditor>(this, &VSTPlugEditor::OnGUISizeChanged);
    mEditor->GetSizeChangedEvent().AddListener(mSizeSubscription);
  }
}

VSTPlugEditor::~VSTPlugEditor() {
  if (mEditor && mSizeSubscription)
    mEditor->GetSizeChangedEvent().RemoveListener(mSizeSubscription, true);
  else
    delete mSizeSubscription;
  mSizeSubscription = nullptr;
  mEditor = nullptr;
}

bool VSTPlugEditor::getRect(Vst::ERect** rect) {
  if (!rect) return false;
  // Opened once, so the size is the skin's; the host's own open then re-parents the views. Never again after.
  if (!mOpened && mEditor) {
    if (mPlaceholder)
      mOpened = mEditor->Open(mPlaceholder);
    else
      mOpened = mEditor->OpenHidden();
  }
  int width = 0, height = 0;
  if (mEditor) mEditor->GetSize(width, height);
  mRect = {0, 0, ToShort(height), ToShort(width)};
  *rect = &mRect;
  return true;
}

bool VSTPlugEditor::open(void* parent) {
  mSystemWindow = parent;
  if (!mEditor || !mEditor->Open(parent)) return false;
  mEditor->Show(true);
  mOpened = true;
  mInHostWindow = true;
  return true;
}

void VSTPlugEditor::close() {
  // The host may destroy its window right after: no size request may reach it from now on.
  mInHostWindow = false;
  if (mEditor) mEditor->Close();
}

void VSTPlugEditor::idle() {
  if (mEditor) mEditor->Idle();
}

void VSTPlugEditor::OnGUISizeChanged() {
  if (!mInHostWindow || !mEditor) return;
  int width = 0, height = 0;
  mEditor->GetSize(width, height);
  mEffect->sizeWindow(width, height);
}

}  // namespace OrvelExt::VSTPlugin
