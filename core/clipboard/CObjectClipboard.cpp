/*
 * Puts objects on a clipboard as XML text and takes them back. The entry's type text carries a
 * fixed prefix, a kind and a subtype, so queries can pick entries by name; the document holds the
 * object under "Data" and, when known, its class id under "DataType". Pasting goes from the type
 * list through GetClipboardSubtype to a matching entry, and only then to parsing its payload.
 * Without a clipboard each operation fails.
 */
#include "core/clipboard/CObjectClipboard.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/runtime/CObjectsFactory.h"
#include "core/xml/CXmlDataObject.h"

namespace Orvel::Serialization {

namespace ObjectClipboardDetail {

constexpr char kPrefix[] = "_CorvaneAudio_-[";
constexpr std::size_t kPrefixLength = sizeof(kPrefix) - 1;

// A null interfaceId accepts any subtype of the kind. Otherwise the subtype may be the interface
// id itself, or a class registered with a factory for that interface.
bool Matches(const char* type, const char* interfaceId, const char* kind) {
  const char* subtype = GetClipboardSubtype(type, kind);
  if (!subtype) return false;
  if (!interfaceId) return true;
  return std::strcmp(subtype, interfaceId) == 0 || Runtime::IsObjectFactoryRegistered(subtype, interfaceId);
}

// The first type that matches, walking the clipboard's list in order.
bool FindFirstMatch(System::IClipboard& clipboard, const char* interfaceId, const char* kind, std::string& found) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> types(clipboard.GetTypes());
  if (!types) return false;
  for (types->First(); !types->IsDone(); types->Next()) {
    if (Matches(types->Current(), interfaceId, kind)) {
      found = types->Current();
      return true;
    }
  }
  return false;
}

// The payload of type parsed into document. Our payloads end in a NUL; anything larger than a
// document may be is refused before parsing.
bool LoadPayload(System::IClipboard& clipboard, const char* type, CXmlDataObject& document) {
  std::unique_ptr<Core::IConstBuffer> buffer(clipboard.GetData(type));
  if (!buffer || !buffer->GetData() || buffer->GetSize() <= 0) return false;
  const auto size = static_cast<unsigned long>(buffer->GetSize());
  if (size > CXmlDataObject::kMaxBytes) return false;
  const char* text = reinterpret_cast<const char*>(buffer->GetData());
  const void* end = std::memchr(text, 0, size);
  // Text without a NUL is refused. With one, only the bytes before the first NUL are parsed: a
  // 5-byte "<a/>" with its NUL gives a length of 4.
  if (!end) return false;
  return document.LoadFromBuffer(text, static_cast<unsigned long>(static_cast<const char*>(end) - text));
}

// The "DataType" a payload names, "" when it has none or does not parse.
std::string ReadDataType(System::IClipboard& clipboard, const char* type) {
  CXmlDataObject document("Root", 0);
  if (!LoadPayload(clipboard, type, document)) return std::string();
  char* text = nullptr;
  // ReadString hands over a new[] text, copied and freed below.
  if (!document.ReadString("DataType", text) || !text) return std::string();
  std::string dataType(text);
  delete[] text;
  return dataType;
}

}  // namespace ObjectClipboardDetail

// Returns a pointer into type, so it lives only as long as that text. After the prefix,
// "Preset]-CItem" gives "CItem" for the kind "Preset" or for a null kind, which accepts any. The
// first "]-" ends the kind, so a kind must not contain those characters.
const char* GetClipboardSubtype(const char* type, const char* kind) {
  using ObjectClipboardDetail::kPrefix;
  using ObjectClipboardDetail::kPrefixLength;
  if (!type || std::strncmp(type, kPrefix, kPrefixLength) != 0) return nullptr;
  const char* kindStart = type + kPrefixLength;
  const char* kindEnd = std::strstr(kindStart, "]-");
  if (!kindEnd) return nullptr;
  if (kind) {
    const std::size_t length = std::strlen(kind);
    // Lengths are compared first, so the kind "Pre" does not match an entry of kind "Preset".
    if (static_cast<std::size_t>(kindEnd - kindStart) != length || std::strncmp(kindStart, kind, length) != 0)
      return nullptr;
  }
  return kindEnd + 2;
}

bool IsClipboardType(const char* type, const char* kind) {
  return GetClipboardSubtype(type, kind) != nullptr;
}

bool CObjectClipboard::Clear() {
  return mClipboard && mClipboard->Clear();
}

bool CObjectClipboard::CopyObject(const ITypeSerializable& object, const char* subtype, const char* kind) {
  return CopyWithClass(object, subtype, kind, object.GetClassId());
}

bool CObjectClipboard::Copy(const ISerialize& object, const char* subtype, const char* kind) {
  return CopyWithClass(object, subtype, kind, nullptr);
}

// The caller's subtype wins over the class id in the type text; with neither, the type ends in
// "]-" and its subtype is empty. The document is complete before SetData runs, so a failure in
// writing leaves the clipboard as it was.
bool CObjectClipboard::CopyWithClass(const ISerialize& object, const char* subtype, const char* kind,
                                     const char* classId) {
  if (!mClipboard) return false;
  std::string type = ObjectClipboardDetail::kPrefix;
  type += kind ? kind : "";
  type += "]-";
  if (subtype) {
    type += subtype;
  } else if (classId) {
    type += classId;
  }
  CXmlDataObject document("ClipboardData", 0);
  // Objects that came through Copy have no class id, so their payload carries no "DataType" and
  // PasteNew cannot create an object from it.
  if (classId && !document.WriteString("DataType", classId)) return false;
  if (!document.WriteObject("Data", object)) return false;
  char* text = nullptr;
  if (!document.SaveToString(text) || !text) return false;
  const std::unique_ptr<char[]> owned(text);
  const std::size_t length = std::strlen(text);
  // The same limit as in LoadPayload, counted with the NUL, so nothing is stored that pasting
  // would refuse for its size.
  if (length + 1 > CXmlDataObject::kMaxBytes) return false;
  // The length includes the closing NUL because LoadPayload refuses a payload without one.
  return mClipboard->SetData(text, static_cast<int>(length + 1), type.c_str());
}

bool CObjectClipboard::HasData(const char* interfaceId, const char* kind) {
  std::string type;
  return mClipboard && ObjectClipboardDetail::FindFirstMatch(*mClipboard, interfaceId, kind, type);
}

bool CObjectClipboard::CanPaste(const char* interfaceId, const char* kind) {
  if (!mClipboard || !interfaceId) return false;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> types(mClipboard->GetTypes());
  if (!types) return false;
  // The first entry that can be pasted answers, whatever entries came before it.
  for (types->First(); !types->IsDone(); types->Next()) {
    // A copy of its own, because subtype points into this text and is used through the rest of the
    // step.
    const std::string type = types->Current();
    const char* subtype = GetClipboardSubtype(type.c_str(), kind);
    if (!subtype) continue;
    // Here the subtype is itself a class that can be created, so the payload need not be read.
    if (Runtime::IsObjectFactoryRegistered(subtype, interfaceId)) return true;
    // A subtype equal to the interface id does not say which class was copied. Only then is the
    // payload parsed for its "DataType", which costs far more than comparing names.
    if (std::strcmp(subtype, interfaceId) != 0) continue;
    const std::string dataType = ObjectClipboardDetail::ReadDataType(*mClipboard, type.c_str());
    if (!dataType.empty() && Runtime::IsObjectFactoryRegistered(dataType.c_str(), interfaceId)) return true;
  }
  return false;
}

// Takes the first matching entry and tries no other if its payload fails to load. A null
// interfaceId takes the first entry of the kind.
bool CObjectClipboard::PasteInto(IDeSerialize& target, const char* interfaceId, const char* kind) {
  std::string type;
  if (!mClipboard || !ObjectClipboardDetail::FindFirstMatch(*mClipboard, interfaceId, kind, type)) return false;
  CXmlDataObject document("Root", 0);
  if (!ObjectClipboardDetail::LoadPayload(*mClipboard, type.c_str(), document)) return false;
  return document.ReadObject("Data", target);
}

// Creates the object from the class id in "DataType" alone; the contents under "Data" are read by
// PasteInto. Null comes back when no entry matches or the payload names no class.
void* CObjectClipboard::PasteNew(const char* interfaceId, const char* kind) {
  std::string type;
  if (!mClipboard || !interfaceId || !ObjectClipboardDetail::FindFirstMatch(*mClipboard, interfaceId, kind, type))
    return nullptr;
  const std::string dataType = ObjectClipboardDetail::ReadDataType(*mClipboard, type.c_str());
  if (dataType.empty()) return nullptr;
  return Runtime::CreateObject(dataType.c_str(), interfaceId);
}

}  // namespace Orvel::Serialization
