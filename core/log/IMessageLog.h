#pragma once
// Where parsers and loaders report problems; the caller decides what to show.

namespace Orvel::Core {

enum EMessageType { kMessageError = 0, kMessageWarning = 1, kMessageInfo = 2 };

class IMessageLog {
 public:
  // type: 0 error, 1 warning, 2 information; callers pass level 0.
  virtual void AddMessage(int type, const char* text, unsigned int level = 0) = 0;
  virtual ~IMessageLog() = default;
  virtual void Clear() = 0;
  virtual void RemoveMessages(int type) = 0;
  virtual int GetMessageCount() const = 0;
  virtual int GetMessageCount(int type) const = 0;
};

// The prefix a report writes before a message of this type: "error: ", "warning: " or "info: "
// (the empty text for an unknown type).
const char* GetMessagePrefix(int type);

}  // namespace Orvel::Core
