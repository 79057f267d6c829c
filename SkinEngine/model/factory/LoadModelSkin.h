#pragma once
// A model file read into a model with a parser and factory of its own, both gone when the call returns.
namespace Orvel::Core {
class IMessageLog;
}

namespace Orvel::AppEngine {

class ISkinModel;

// Pre-parse and parse; false when the parse failed (its messages are in the log, which may be null).
bool LoadModelSkin(const char* path, ISkinModel& model, Core::IMessageLog* log);

}  // namespace Orvel::AppEngine
