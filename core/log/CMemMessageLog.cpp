#include "core/log/CMemMessageLog.h"

namespace Orvel::Core {

const char* GetMessagePrefix(int type) {
  switch (type) {
    case kMessageError:
      return "error: ";
    case kMessageWarning:
      return "warning: ";
    case kMessageInfo:
      return "info: ";
    default:
      return "";
  }
}

}  // namespace Orvel::Core

namespace Orvel::CoreUtilities {

void CMemMessageLog::AddMessage(int type, const char* text, unsigned int level) {
  const int index = mEntries.GetCount();
  mEntries.SetSize(index + 1, false);
  Entry& entry = mEntries[index];
  entry.type = type;
  entry.text = text != nullptr ? text : "";
  entry.level = level;
}

void CMemMessageLog::Clear() {
  for (int i = 0; i < mEntries.GetCount(); ++i) mEntries[i] = Entry();
  mEntries.SetSize(0, true);
}

void CMemMessageLog::RemoveMessages(int type) {
  int kept = 0;
  for (int i = 0; i < mEntries.GetCount(); ++i) {
    if (mEntries[i].type == type) continue;
    if (kept != i) mEntries[kept] = mEntries[i];
    ++kept;
  }
  for (int i = kept; i < mEntries.GetCount(); ++i) mEntries[i] = Entry();
  mEntries.SetSize(kept, true);
}

int CMemMessageLog::GetMessageCount() const {
  int count = 0;
  for (int i = 0; i < mEntries.GetCount(); ++i) count += IsShown(mEntries[i]) ? 1 : 0;
  return count;
}

int CMemMessageLog::GetMessageCount(int type) const {
  int count = 0;
  for (int i = 0; i < mEntries.GetCount(); ++i) count += (mEntries[i].type == type && IsShown(mEntries[i])) ? 1 : 0;
  return count;
}

}  // namespace Orvel::CoreUtilities
