#pragma once
// Room for a fixed count of objects, built only as they are filled: the part of a large room that no burst ever
// reaches is never written, so it costs the process no resident pages and a new instance no page faults. Filling
// builds a slot over whatever it held; the objects' destructors must do nothing that matters (they never run).
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Orvel::Core {

template <class T>
class TFillRoom {
 public:
  explicit TFillRoom(int capacity)
      : mCapacity(capacity > 0 ? capacity : 0),
        // Default-initialised bytes: nothing writes the room until a slot is filled.
        mBytes(new unsigned char[static_cast<std::size_t>(mCapacity) * sizeof(T)]) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the room's bytes come from plain new");
  }
  TFillRoom(const TFillRoom&) = delete;
  TFillRoom& operator=(const TFillRoom&) = delete;

  int GetCapacity() const { return mCapacity; }

  template <class... Args>
  T& Fill(int index, Args&&... args) {
    return *new (Slot(index)) T(std::forward<Args>(args)...);
  }
  // Only slots filled since the room was made.
  T& operator[](int index) { return *std::launder(reinterpret_cast<T*>(Slot(index))); }
  const T& operator[](int index) const { return *std::launder(reinterpret_cast<const T*>(Slot(index))); }

 private:
  unsigned char* Slot(int index) const { return mBytes.get() + static_cast<std::size_t>(index) * sizeof(T); }

  int mCapacity;
  std::unique_ptr<unsigned char[]> mBytes;
};

}  // namespace Orvel::Core
