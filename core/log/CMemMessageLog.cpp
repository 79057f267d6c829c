/*
 * Stores messages as they arrive and counts them through a level filter; the threshold of -1, cast
 * to unsigned, is the largest value and lets every level pass.
 */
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
  Entry& entry = mEntries.emplace_back();
  entry.type = type;
  entry.text = text != nullptr ? text : "";
  entry.level = level;
}

void CMemMessageLog::Clear() {
  // Clearing alone would keep the vector's capacity; the next call asks for that memory back.
  mEntries.clear();
  mEntries.shrink_to_fit();
}

void CMemMessageLog::RemoveMessages(int type) {
  // Drops the type at every level. The rest keep their order but move up, so indexes for GetEntry
  // change.
  std::erase_if(mEntries, [type](const Entry& entry) { return entry.type == type; });
}

int CMemMessageLog::GetMessageCount() const {
  int count = 0;
  for (const Entry& entry : mEntries) count += IsShown(entry) ? 1 : 0;
  return count;
}

int CMemMessageLog::GetMessageCount(int type) const {
  int count = 0;
  for (const Entry& entry : mEntries) count += (entry.type == type && IsShown(entry)) ? 1 : 0;
  return count;
}

}  // namespace Orvel::CoreUtilities
