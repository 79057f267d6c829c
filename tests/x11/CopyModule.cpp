// A small library for the two-copies test: loaded twice from two files, each copy must keep its own
// prefix, kinds, connection and windows.
#include <cstdint>
#include <memory>

#include "core/geometry/C2DRectangle.h"
#include "platform/runtime/CRuntimeClassRegistry.h"
#include "platform/runtime/ClassNamePrefix.h"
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
  return gWindow->GetId();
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
