#pragma once
// One model's exposed objects seen from another model, under "<source name>.<id>" (just "<id>" when the source
// has no name). Exposing shares the objects on one thread; mirroring puts a thread proxy in front of each so that
// the target's thread reads and writes them while they live on the source's thread.
namespace Orvel::AppEngine {

class ISkinModel;
class ISkinModelExposure;

// Same thread: each exposed object of the source whose name the registry requests (any request, no registry: all)
// is added to the target's objects, not owned. The source must outlive the target. True when every add succeeded.
bool ExposeModelObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure);

// On the target's thread: one thread proxy per exposed parameter, curve, surface, string or custom property of the
// source that the registry requests, owned by the target; actions, collections and the like are left out. Each
// proxy connects and disconnects on the source's thread and waits for it, so that thread must run (or its invoker
// run the call in place) while the target gains or loses them. True when every add succeeded.
bool MirrorModelObjects(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure);

}  // namespace Orvel::AppEngine
