#pragma once
// The message log used everywhere: keeps every message in memory, in the order it came.
#include <vector>

#include "core/log/IMessageLog.h"
#include "core/string/CCharString.h"

namespace Orvel::CoreUtilities {

class CMemMessageLog : public virtual Orvel::Core::IMessageLog {
 public:
  struct Entry {
    int type = 0;
    Orvel::Core::CCharString text;
    unsigned int level = 0;
  };

  CMemMessageLog() = default;
  ~CMemMessageLog() override = default;

  void AddMessage(int type, const char* text, unsigned int level = 0) override;
  void Clear() override;
  void RemoveMessages(int type) override;
  int GetMessageCount() const override;
  int GetMessageCount(int type) const override;

  // Entries in order, for readers that list them.
  int GetEntryCount() const { return static_cast<int>(mEntries.size()); }
  const Entry& GetEntry(int index) const { return mEntries[index]; }

 private:
  bool IsShown(const Entry& entry) const { return entry.level <= static_cast<unsigned int>(mThreshold); }

  int mThreshold = -1;  // every level
  // Grows geometrically: a broken skin may log tens of thousands of messages.
  std::vector<Entry> mEntries;
};

}  // namespace Orvel::CoreUtilities
