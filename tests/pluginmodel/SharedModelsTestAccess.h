#pragma once
// What the tests read of the shared models: how many plug-in instances use a file's model.
#include <string>

#include "plugin/model/SharedModelsTable.h"

namespace Orvel::Audio::Plugin {

struct SharedModelsTestAccess {
  // The uses of path's model (0 when none).
  static int GetUseCount(const std::string& path) {
    const auto found = SharedModels::Internal::Table().find(path);
    return found != SharedModels::Internal::Table().end() ? found->second.count : 0;
  }
};

}  // namespace Orvel::Audio::Plugin
