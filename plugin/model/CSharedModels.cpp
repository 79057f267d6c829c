#include "plugin/model/CSharedModels.h"

#include <map>
#include <memory>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/factory/LoadModelSkin.h"
#include "core/log/CMemMessageLog.h"
#include "core/loop/CMessageLoop.h"
#include "plugin/model/SharedModelsTable.h"

namespace Orvel::Audio::Plugin::SharedModels {

namespace Internal {

std::map<std::string, Entry>& Table() {
  static std::map<std::string, Entry> table;
  return table;
}

}  // namespace Internal

using Internal::Entry;

AppEngine::CSkinModel* Acquire(const std::string& path, System::CMessageLoopThread& thread, bool& created) {
  created = false;
  auto found = Internal::Table().find(path);
  if (found != Internal::Table().end()) {
    ++found->second.count;
    return found->second.model.get();
  }
  // The log outlives the model it is given to.
  CoreUtilities::CMemMessageLog log;
  auto model = std::make_unique<AppEngine::CSkinModel>(thread.GetTimerSerializer(), &thread, nullptr);
  model->SetMessageLog(&log);
  AppEngine::LoadModelSkin(path.c_str(), *model, &log);
  // Timers registered by the load start a whole period from now.
  thread.GetTimerSerializer()->ResetCounters();
  if (log.GetMessageCount(Core::kMessageError) > 0) return nullptr;
  model->SetMessageLog(nullptr);
  created = true;
  Entry& entry = Internal::Table()[path];
  entry.model = std::move(model);
  return entry.model.get();
}

void Release(const std::string& path) {
  auto found = Internal::Table().find(path);
  if (found == Internal::Table().end()) return;
  if (--found->second.count > 0) return;
  // The model leaves the table before it is deleted: its end may not find itself there.
  std::unique_ptr<AppEngine::CSkinModel> model = std::move(found->second.model);
  Internal::Table().erase(found);
  model.reset();
}

}  // namespace Orvel::Audio::Plugin::SharedModels
