#pragma once
// What the skin loader needs of a model's object dictionary: objects by id, and where to report.
#include "SkinEngine/model/IDynamicObject.h"
#include "core/log/IMessageLog.h"

namespace Orvel::AppEngine {

class ISkinDynamicObjectsDictionary {
 public:
  // The object stored under id, or null (also for a null id).
  virtual Runtime::IDynamicObject* Find(const char* id) const = 0;
  // Null when the dictionary reports nowhere.
  virtual Core::IMessageLog* GetMessageLog() const = 0;
  virtual ~ISkinDynamicObjectsDictionary() = default;
};

}  // namespace Orvel::AppEngine
