#include "pluginhost/CVSTEditorAdapter.h"

#include "pluginhost/OwnHosting.h"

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

void CVSTEditorAdapter::RequestSize(Core::C2DSize size) {
  if (std::this_thread::get_id() == mThread.load(std::memory_order_relaxed)) {
    SetSize(size);
    return;
  }
  // Our windows are resized only on their own thread: a plug-in's thread doing it races their drawing.
  const uint64_t packed =
      (static_cast<uint64_t>(static_cast<uint32_t>(size.width)) << 32) | static_cast<uint32_t>(size.height);
  mRequestedSize.store(packed, std::memory_order_relaxed);
  mSizeRequested.store(true, std::memory_order_release);
}

void CVSTEditorAdapter::ApplyRequestedSize() {
  if (!mSizeRequested.exchange(false, std::memory_order_acquire)) return;
  const uint64_t packed = mRequestedSize.load(std::memory_order_relaxed);
  SetSize(Core::C2DSize(static_cast<int32_t>(static_cast<uint32_t>(packed >> 32)),
                        static_cast<int32_t>(static_cast<uint32_t>(packed))));
}

void CVSTEditorAdapter::UpdateFromRect() {
  Vst::ERect* rect = nullptr;
  mEffect->dispatcher(mEffect, Vst::effEditGetRect, 0, 0, &rect, 0.0f);
  if (rect == nullptr) return;
  SetSize(Core::C2DSize(rect->right - rect->left, rect->bottom - rect->top));
}

// The editor of a host in between is where its user loads plug-ins: open, idle and close run inside our hosting.
bool CVSTEditorAdapter::Open(Core::WindowId parent) {
  const COwnHostingScope hosting;
  TakeThread();
  ApplyRequestedSize();
  UpdateFromRect();
  mParent = parent;
  // The plug-in takes the window's id in the pointer.
  mEffect->dispatcher(mEffect, Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(Core::GetWindowIdValue(parent)), 0.0f);
  UpdateFromRect();
  return true;
}

void CVSTEditorAdapter::Close() {
  const COwnHostingScope hosting;
  TakeThread();
  if (mParent != Core::WindowId::kNone) {
    mEffect->dispatcher(mEffect, Vst::effEditClose, 0, 0, nullptr, 0.0f);
    mParent = Core::WindowId::kNone;
  }
  // A closed editor has no size to follow.
  mSizeRequested.store(false, std::memory_order_relaxed);
  SetSize(Core::C2DSize(0, 0));
}

void CVSTEditorAdapter::Idle() {
  const COwnHostingScope hosting;
  TakeThread();
  mEffect->dispatcher(mEffect, Vst::effIdle, 0, 0, nullptr, 0.0f);
  mEffect->dispatcher(mEffect, Vst::effEditIdle, 0, 0, nullptr, 0.0f);
  ApplyRequestedSize();
  if (mPollSize.load()) UpdateFromRect();
}

}  // namespace Orvel::Audio::VSTHost
