/*
 * Keeps a tally of bytes by key: Charge counts a key once, however often it is asked for, and
 * Refund takes back the amount recorded.
 */
#include "graphics/resources/CPictureBudget.h"

namespace Orvel::Graphics {

bool CPictureBudget::Charge(const std::string& key, std::size_t bytes) {
  if (mCharged.contains(key)) return true;
  // Subtracts because mUsed + bytes could wrap.
  if (bytes > mLimit || mUsed > mLimit - bytes) return false;
  mCharged.emplace(key, bytes);
  mUsed += bytes;
  return true;
}

void CPictureBudget::Refund(const std::string& key) {
  const auto it = mCharged.find(key);
  if (it == mCharged.end()) return;
  mUsed -= it->second;
  mCharged.erase(it);
}

void CPictureBudget::NoteRefused(const std::string& path) {
  if (mRefusedCount++ == 0) mFirstRefused = path;
}

void CPictureBudget::Reset() {
  mCharged.clear();
  mUsed = 0;
  mFirstRefused.clear();
  mRefusedCount = 0;
}

}  // namespace Orvel::Graphics
