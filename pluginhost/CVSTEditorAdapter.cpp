#include "pluginhost/CVSTEditorAdapter.h"

namespace Orvel::Audio::VSTHost {

CVSTEditorAdapter::CVSTEditorAdapter(Vst::AEffect* effect) : mEffect(effect) {}

CVSTEditorAdapter::~CVSTEditorAdapter() {
  Close();
}

void CVSTEditorAdapter::SetSize(Core::C2DSize size) {
  if (size == mSize) return;
  mSize = size;
  mSizeChangedEvent.Notify();
}

void CVSTEditorAdapter::UpdateFromRect() {
  Vst::ERect* rect = nullptr;
  mEffect->dispatcher(mEffect, Vst::effEditGetRect, 0, 0, &rect, 0.0f);
  if (rect == nullptr) return;
  SetSize(Core::C2DSize(rect->right - rect->left, rect->bottom - rect->top));
}

bool CVSTEditorAdapter::Open(Core::WindowId parent) {
  UpdateFromRect();
  mParent = parent;
  // The plug-in takes the window's id in the pointer.
  mEffect->dispatcher(mEffect, Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(Core::GetWindowIdValue(parent)), 0.0f);
  UpdateFromRect();
  return true;
}

void CVSTEditorAdapter::Close() {
  if (mParent != Core::WindowId::kNone) {
    mEffect->dispatcher(mEffect, Vst::effEditClose, 0, 0, nullptr, 0.0f);
    mParent = Core::WindowId::kNone;
  }
  SetSize(Core::C2DSize(0, 0));
}

void CVSTEditorAdapter::Idle() {
  mEffect->dispatcher(mEffect, Vst::effIdle, 0, 0, nullptr, 0.0f);
  mEffect->dispatcher(mEffect, Vst::effEditIdle, 0, 0, nullptr, 0.0f);
  if (mPollSize.load()) UpdateFromRect();
}

}  // namespace Orvel::Audio::VSTHost
