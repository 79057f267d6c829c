#include "SkinEngine/model/factory/LoadModelSkin.h"

#include "SkinEngine/model/factory/CSkinModelFactory.h"
#include "SkinEngine/parser/CSkinParser.h"

namespace Orvel::AppEngine {

bool LoadModelSkin(const char* path, ISkinModel& model, Core::IMessageLog* log) {
  CSkinParser parser(log);
  bool result;
  {
    // The factory goes before the parser its handlers are registered in.
    CSkinModelFactory factory(log, &parser, &model, nullptr, nullptr);
    result = factory.ParseModel(path, true);
  }
  return result;
}

}  // namespace Orvel::AppEngine
