#pragma once
// Values made once per key and process and read by every caller after: tables that instances of one size share.
// A value lives as long as the library, so callers may keep pointing into it; hosts create instances from several
// threads at once, so the first maker of a key holds the others off until it is made.
#include <map>
#include <memory>
#include <mutex>

namespace Orvel::Containers {

// `make(key)` returns the T for a key not seen before. Each call site (each `Make` type) has a table of its own.
template <typename T, typename Make>
const T& SharedPerKey(int key, Make&& make) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<const T>> values;
  const std::scoped_lock hold(lock);
  std::unique_ptr<const T>& entry = values[key];
  if (!entry) entry = std::make_unique<const T>(make(key));
  return *entry;
}

}  // namespace Orvel::Containers
