#pragma once
// The system clipboard as an IClipboard: the window system's clipboard selection of this loaded copy of the
// library, one target per type text. What the library copied is also kept in memory while it stays loaded, so that
// its instances paste it after the selection went with the last editor, as long as nobody took the clipboard since
// (the selection is then taken back for it); once anybody copied since (another instance, build, process or
// program, or a clipboard manager it was handed to), only what the clipboard holds now is read. Waits for another
// client at most 0.2 s.
#include "core/clipboard/IClipboard.h"

namespace Orvel::System {

class CClipboard final : public IClipboard {
 public:
  // This library's clipboard, made on first use and gone when the library unloads.
  static CClipboard* GetSystemClipboard();
  // The last editor of this library gone: what the clipboard holds goes to a clipboard manager when one runs,
  // and the selection and its window are let go, so that the connection closes while everything it touched
  // (the GL libraries too) is still loaded; the copy in memory stays. GUI thread only; nothing when the clipboard
  // was never used.
  static void ReleaseSystemClipboard();

  bool Clear() override;
  bool SetData(const void* bytes, int size, const char* type) override;
  bool HasType(const char* type) override;
  Core::IConstBuffer* GetData(const char* type) override;
  Containers::IConstValueIterator<const char*>* GetTypes() override;
};

}  // namespace Orvel::System
