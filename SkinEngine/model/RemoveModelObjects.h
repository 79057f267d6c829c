#pragma once
// Takes the objects of one model back out of another that listed them (a collection item's objects out of the
// collection's model).
namespace Orvel::AppEngine {

class ISkinModel;

// Every id of other's objects is removed from model, where it still names the very object of other: an id that
// model holds for an object of its own, or does not hold at all, stays as it is. Running it twice removes nothing
// more.
void RemoveModelObjects(ISkinModel& model, ISkinModel& other);

}  // namespace Orvel::AppEngine
