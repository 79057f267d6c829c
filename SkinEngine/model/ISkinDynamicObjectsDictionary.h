#pragma once
// A model's object dictionary as the skin loader sees it: objects by id, where to report, and the announcements
// of additions and removals.
#include "SkinEngine/model/IDynamicObjectsDictionary.h"
#include "core/events/TArgEventProvider.h"
#include "core/log/IMessageLog.h"

namespace Orvel::AppEngine {

class ISkinDynamicObjectsDictionary : public virtual Runtime::IDynamicObjectsDictionary {
 public:
  struct Entry {
    // Valid only during the event's call.
    const char* id;
    Runtime::IDynamicObject* object;
  };

  // Returns the previous log.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // Null when the dictionary reports nowhere.
  virtual Core::IMessageLog* GetMessageLog() const = 0;
  virtual Core::TIArgEventProvider<Entry&>& GetAddedEvent() = 0;
  virtual Core::TIArgEventProvider<Entry&>& GetRemovedEvent() = 0;
};

}  // namespace Orvel::AppEngine
