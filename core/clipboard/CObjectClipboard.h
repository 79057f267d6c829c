#pragma once
// Objects through any IClipboard. An entry's type is "_CorvaneAudio_-[" kind "]-" subtype; its payload
// the compact "ClipboardData" document plus its NUL, read by every build and process of ours.
// Payloads come from any program: they are size-checked before they are parsed.
#include "core/clipboard/IClipboard.h"
#include "core/clipboard/IObjectClipboard.h"

namespace Orvel::Serialization {

// The subtype within type (a pointer into it) when the type is one of ours and, kind given, of that
// kind; else null.
const char* GetClipboardSubtype(const char* type, const char* kind);
bool IsClipboardType(const char* type, const char* kind);

class CObjectClipboard final : public IObjectClipboard {
 public:
  explicit CObjectClipboard(System::IClipboard* clipboard) : mClipboard(clipboard) {}

  bool Clear() override;
  bool CopyObject(const ITypeSerializable& object, const char* subtype, const char* kind) override;
  bool Copy(const ISerialize& object, const char* subtype, const char* kind) override;
  bool HasData(const char* interfaceId, const char* kind) override;
  bool CanPaste(const char* interfaceId, const char* kind) override;
  bool PasteInto(IDeSerialize& target, const char* interfaceId, const char* kind) override;
  void* PasteNew(const char* interfaceId, const char* kind) override;

 private:
  bool CopyWithClass(const ISerialize& object, const char* subtype, const char* kind, const char* classId);

  System::IClipboard* mClipboard;  // not owned
};

}  // namespace Orvel::Serialization
