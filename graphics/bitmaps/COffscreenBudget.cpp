/*
 * One atomic counter tracks the bytes in use, and each reservation remembers its amount so that it
 * returns exactly what it took.
 */
#include "graphics/bitmaps/COffscreenBudget.h"

namespace Orvel::Graphics {

COffscreenBudget& COffscreenBudget::Get() {
  static COffscreenBudget budget;
  return budget;
}

bool COffscreenBudget::TryReserve(std::size_t bytes) {
  std::size_t used = mUsed.load(std::memory_order_relaxed);
  do {
    // Subtracting from the limit avoids overflow in used + bytes: with 200 of 256 MiB used, 100
    // more fails because 200 > 156.
    if (bytes > GetLimit() || used > GetLimit() - bytes) return false;
  } while (!mUsed.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  return true;
}

void COffscreenBudget::Release(std::size_t bytes) {
  mUsed.fetch_sub(bytes, std::memory_order_relaxed);
}

bool COffscreenReservation::Reserve(std::size_t bytes) {
  Reset();
  if (!COffscreenBudget::Get().TryReserve(bytes)) return false;
  mBytes = bytes;
  return true;
}

void COffscreenReservation::Reset() {
  if (mBytes == 0) return;
  COffscreenBudget::Get().Release(mBytes);
  mBytes = 0;
}

}  // namespace Orvel::Graphics
