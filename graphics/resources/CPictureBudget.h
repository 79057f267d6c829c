#pragma once
// What the pictures of one skin may take decoded (the skin's figure: SkinEngine/ui/SkinBudgets.h). Each picture the
// skin is given counts once, by its key in the image cache, whether the cache decoded it for this skin or already
// held it for another; past the limit a picture is refused, and the first file refused is kept for the skin's one
// warning. GUI thread, one skin build at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Orvel::Graphics {

class CPictureBudget {
 public:
  // Without a limit, only the cache's own bound refuses.
  explicit CPictureBudget(std::size_t limit = SIZE_MAX) : mLimit(limit) {}

  // True when key is counted already, or when bytes fit and are counted now under it.
  bool Charge(const std::string& key, std::size_t bytes);
  // Gives back what key was charged (a picture that failed to decode after it was admitted).
  void Refund(const std::string& key);
  // Counts a refusal, and remembers path when it is the first.
  void NoteRefused(const std::string& path);

  std::size_t GetUsed() const { return mUsed; }
  std::size_t GetLimit() const { return mLimit; }
  void SetLimit(std::size_t bytes) { mLimit = bytes; }
  bool HasRefused() const { return mRefusedCount > 0; }
  std::size_t GetRefusedCount() const { return mRefusedCount; }
  const std::string& GetFirstRefused() const { return mFirstRefused; }
  // Nothing counted or refused; the limit stays.
  void Reset();

 private:
  std::unordered_map<std::string, std::size_t> mCharged;
  std::size_t mUsed = 0;
  std::size_t mLimit;
  std::string mFirstRefused;
  std::size_t mRefusedCount = 0;
};

}  // namespace Orvel::Graphics
