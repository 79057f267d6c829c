// A small library for the two-copies test: loaded twice from two files, each copy must keep its own
// prefix, kinds, connection and windows.
#include <cstdint>
#include <memory>
#include <string>

#include "core/clipboard/CObjectClipboard.h"
#include "core/geometry/C2DRectangle.h"
#include "core/serialization/IDataStream.h"
#include "platform/runtime/CRuntimeClassRegistry.h"
#include "platform/runtime/ClassNamePrefix.h"
#include "platform/windowing/CClipboard.h"
#include "platform/x11/CXClipboard.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"

using namespace Orvel::GUI;

namespace {
std::unique_ptr<X11::CXWindow> gWindow;
}

#define COPY_EXPORT extern "C" __attribute__((visibility("default")))

COPY_EXPORT const char* CopyPrefix() {
  return PlatformGUIUtils::MakeClassNamePrefix().c_str();
}

COPY_EXPORT int CopyMakeKinds() {
  CRuntimeClassRegistry& registry = CRuntimeClassRegistry::GetInstance();
  const CRuntimeClass* view = registry.FindOrMake("View");
  registry.FindOrMake("CWidget", view);
  registry.FindOrMake("CWindow");
  return registry.GetCount();
}

COPY_EXPORT const void* CopyFindKind(const char* fullName) {
  return CRuntimeClassRegistry::GetInstance().Find(fullName);
}

COPY_EXPORT unsigned long CopyOpenWindow(int x, int y) {
  gWindow = X11::CXWindow::Create(0, Orvel::Core::C2DRectangle(x, y, 20, 20), "CWindow");
  if (!gWindow) return 0;
  gWindow->Show(true);
  return gWindow->GetXId();
}

COPY_EXPORT int CopyDrawAndPush(std::uint32_t pixel) {
  if (!gWindow || !gWindow->GetPixels()) return 0;
  for (int y = 0; y < 20; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(gWindow->GetPixels() + y * gWindow->GetStride());
    for (int x = 0; x < 20; ++x) row[x] = pixel;
  }
  const Orvel::Core::C2DRectangle all(0, 0, 20, 20);
  return gWindow->Push(&all, 1) ? 1 : 0;
}

COPY_EXPORT void CopyCloseWindow() {
  gWindow.reset();
}

COPY_EXPORT int CopyUserCount() {
  return X11::CXLibraryConnection::Get().GetUserCount();
}

// The clipboard of this copy: a stand-in preset (a version and filler text of any length) copied and
// pasted through the system clipboard as the editor does.
namespace {

class CClipPayload final : public Orvel::Serialization::ITypeSerializable {
 public:
  static constexpr const char* ClassId = "{3C0DE5A1-7E57-4C11-B0A2-C11B0A2D0001}";
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    return writer.WriteInt("version", mVersion) && writer.WriteString("pad", mPad.c_str());
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    char* pad = nullptr;
    int version = 0;
    if (!reader.ReadInt("version", version) || !reader.ReadString("pad", pad) || !pad) return false;
    mVersion = version;
    mPad = pad;
    delete[] pad;
    return true;
  }
  const char* GetClassId() const override { return ClassId; }

  int mVersion = 0;
  std::string mPad;
};

Orvel::Serialization::CObjectClipboard SystemObjects() {
  return Orvel::Serialization::CObjectClipboard(Orvel::System::CClipboard::GetSystemClipboard());
}

}  // namespace

COPY_EXPORT const char* CopyClipboardClassId() {
  return CClipPayload::ClassId;
}

COPY_EXPORT void CopyUseDisplay(const char* name) {
  X11::CXLibraryConnection::Get().SetDisplayName(name);
}

COPY_EXPORT int CopyClipboardCopy(const char* kind, int version, int padBytes) {
  CClipPayload payload;
  payload.mVersion = version;
  payload.mPad.assign(static_cast<std::size_t>(padBytes), 'p');
  Orvel::Serialization::CObjectClipboard objects = SystemObjects();
  return objects.Clear() && objects.CopyObject(payload, nullptr, kind) ? 1 : 0;
}

COPY_EXPORT int CopyClipboardHasType(const char* type) {
  return Orvel::System::CClipboard::GetSystemClipboard()->HasType(type) ? 1 : 0;
}

COPY_EXPORT int CopyClipboardHasData(const char* kind) {
  return SystemObjects().HasData(nullptr, kind) ? 1 : 0;
}

// 1 and the pasted version and filler length, or 0 leaving them as they were.
COPY_EXPORT int CopyClipboardPaste(const char* kind, int* version, int* padBytes) {
  CClipPayload target;
  if (!SystemObjects().PasteInto(target, nullptr, kind)) return 0;
  *version = target.mVersion;
  *padBytes = static_cast<int>(target.mPad.size());
  return 1;
}

COPY_EXPORT int CopyClipboardOwns() {
  return X11::CXClipboard::Get().OwnsSelection() ? 1 : 0;
}

// As the last editor of this copy closing: the selection and the connection go, the copy in memory stays.
COPY_EXPORT void CopyClipboardRelease() {
  Orvel::System::CClipboard::ReleaseSystemClipboard();
}
