#include "SkinEngine/model/RemoveModelObjects.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/model/ISkinModel.h"

namespace Orvel::AppEngine {

void RemoveModelObjects(ISkinModel& model, ISkinModel& other) {
  ISkinDynamicObjectsDictionary& objects = other.GetObjects();
  // Gathered first: removing may change the dictionary being walked when both are one model.
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> entries;
  const std::unique_ptr<Containers::IConstValueIterator<Runtime::IDynamicObject*>> values(objects.GetIterator());
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.GetIdIterator());
  if (values == nullptr || ids == nullptr) return;
  for (values->First(), ids->First(); !values->IsDone() && !ids->IsDone(); values->Next(), ids->Next()) {
    entries.emplace_back(ids->Current() != nullptr ? ids->Current() : "", values->Current());
  }
  for (const auto& [id, object] : entries) {
    // An id the other model could not claim (taken by another object) is not its to remove.
    if (model.GetObjects().Find(id.c_str()) == object) model.RemoveObject(id.c_str());
  }
}

}  // namespace Orvel::AppEngine
