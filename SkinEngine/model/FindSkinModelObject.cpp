/*
 * Looks an id up in a dictionary and asks the object found for the interface of the wanted kind.
 * Either step can fail with null, and Report then words the matching error for the dictionary's
 * log.
 */
#include "SkinEngine/model/FindSkinModelObject.h"

#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

namespace {

// The id goes into the text as it is, never as a format.
void Report(const ISkinDynamicObjectsDictionary* dictionary, bool report, const char* id, const char* tail1,
            const char* word, const char* tail2) {
  // Without a dictionary there is no log either, so such a failure stays silent even with report
  // set.
  Core::IMessageLog* log = dictionary != nullptr ? dictionary->GetMessageLog() : nullptr;
  if (log == nullptr || !report) return;
  Core::CCharString message(id);
  message.Append(tail1);
  if (word != nullptr) {
    message.Append(word);
    message.Append(tail2);
  }
  log->AddMessage(Core::kMessageError, message.GetText(), 0);
}

}  // namespace

const void* FindSkinModelInterface(const ISkinDynamicObjectsDictionary* dictionary, const char* id,
                                   ESkinObjectKind kind, bool report) {
  // A null id never reaches Find; it is handled as an unknown one.
  const Runtime::IDynamicObject* object = (dictionary != nullptr && id != nullptr) ? dictionary->Find(id) : nullptr;
  if (object == nullptr) {
    Report(dictionary, report, id, ": Unknown identifier (object does not exist).", nullptr, nullptr);
    return nullptr;
  }
  const SkinObjectKindInfo& info = GetSkinObjectKindInfo(kind);
  // The untyped pointer is cast back by FindSkinModelObject, whose Interface selects the kind.
  const void* iface = object->GetInterface(info.interfaceId);
  if (iface == nullptr) Report(dictionary, report, id, ": Unknown ", info.word, " identifier (wrong object type).");
  return iface;
}

}  // namespace Orvel::AppEngine
