#pragma once
// Parameters that count the changes of their values, so the audio thread leaves them unread while nothing moved.
#include <atomic>

namespace Orvel::Audio::Plugin {

class IParamChangeCount {
 public:
  // Raised (release) after every value that changed; load it (acquire) before reading the values.
  virtual const std::atomic<unsigned>& GetParamChangeCount() const = 0;

 protected:
  ~IParamChangeCount() = default;
};

}  // namespace Orvel::Audio::Plugin
