#include "SkinEngine/model/RemoveModelObjects.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SkinEngine/model/ISkinModel.h"

namespace Orvel::AppEngine {

void RemoveModelObjects(ISkinModel& model, ISkinModel& other) {
  ISkinDynamicObjectsDictionary& objects = other.GetObjects();
  // Gathered first: removing may change the dictionary being walked when both are one model, and only then are
  // the ids copied. Otherwise removing from model leaves other's ids in place, so its own texts serve however
  // long they are.
  const bool same = &model == &other;
  std::vector<std::string> copies;
  std::vector<std::pair<const char*, Runtime::IDynamicObject*>> entries;
  const std::unique_ptr<Containers::IConstValueIterator<Runtime::IDynamicObject*>> values(objects.GetIterator());
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.GetIdIterator());
  if (values == nullptr || ids == nullptr) return;
  for (values->First(), ids->First(); !values->IsDone() && !ids->IsDone(); values->Next(), ids->Next()) {
    entries.emplace_back(ids->Current() != nullptr ? ids->Current() : "", values->Current());
    if (same) copies.emplace_back(entries.back().first);
  }
  for (std::size_t i = 0; i < copies.size(); ++i) entries[i].first = copies[i].c_str();
  for (const auto& [id, object] : entries) {
    // An id the other model could not claim (taken by another object) is not its to remove.
    if (model.GetObjects().Find(id) == object) model.RemoveObject(id);
  }
}

}  // namespace Orvel::AppEngine
