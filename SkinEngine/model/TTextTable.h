#pragma once
// The chained hash table behind object dictionaries and dynamic objects. Its walk order is visible (message
// order, walks over a model, numbering of what is written by walking), so the scheme is fixed: h = 5h + c over
// the key's bytes taken as signed values, bucket counts from a fixed prime list, growth before an insertion that
// would exceed the bucket count, new entries at the head of their chain, walks bucket by bucket.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Orvel::AppEngine {

namespace TextTable {
inline constexpr std::uint64_t kPrimes[] = {
    53ull,        97ull,        193ull,       389ull,       769ull,        1543ull,       3079ull,
    6151ull,      12289ull,     24593ull,     49157ull,     98317ull,      196613ull,     393241ull,
    786433ull,    1572869ull,   3145739ull,   6291469ull,   12582917ull,   25165843ull,   50331653ull,
    100663319ull, 201326611ull, 402653189ull, 805306457ull, 1610612741ull, 3221225473ull, 4294967291ull};

inline std::uint64_t Hash(const char* key) {
  std::uint64_t h = 0;
  for (const char* p = key; *p != 0; ++p)
    h = 5 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(*p)));
  return h;
}

// The first listed prime not below atLeast (the largest one beyond the list).
inline std::size_t BucketsFor(std::size_t atLeast) {
  for (std::uint64_t p : kPrimes)
    if (p >= atLeast) return static_cast<std::size_t>(p);
  return static_cast<std::size_t>(kPrimes[sizeof(kPrimes) / sizeof(kPrimes[0]) - 1]);
}
}  // namespace TextTable

template <class V>
class TTextTable {
 public:
  struct Entry {
    char* key;
    V value;
    Entry* next;
  };

  // Starts at the first listed prime not below expected.
  explicit TTextTable(std::size_t expected) : mBuckets(TextTable::BucketsFor(expected), nullptr) {}
  ~TTextTable() { Clear(); }
  TTextTable(const TTextTable&) = delete;
  TTextTable& operator=(const TTextTable&) = delete;

  std::size_t GetCount() const { return mCount; }
  std::size_t GetBucketCount() const { return mBuckets.size(); }

  Entry* Find(const char* key) const {
    if (key == nullptr) return nullptr;
    for (Entry* e = mBuckets[Bucket(key)]; e != nullptr; e = e->next)
      if (std::strcmp(e->key, key) == 0) return e;
    return nullptr;
  }

  // Grows the table as an insertion would, before knowing whether the key is new: a refused insertion still
  // leaves the table at the size the insertion needed.
  void PrepareInsert() { Grow(mCount + 1); }

  // The caller makes sure the key is absent; the table adopts keyCopy (allocated with new[]).
  Entry* Insert(char* keyCopy, V value) {
    Grow(mCount + 1);
    Entry* e = new Entry{keyCopy, std::move(value), nullptr};
    Link(e);
    ++mCount;
    return e;
  }

  // Unlinks the entry of key and frees its key copy; its value is handed back.
  bool Remove(const char* key, V* removed) {
    if (key == nullptr) return false;
    for (Entry** link = &mBuckets[Bucket(key)]; *link != nullptr; link = &(*link)->next) {
      Entry* e = *link;
      if (std::strcmp(e->key, key) != 0) continue;
      *link = e->next;
      *removed = std::move(e->value);
      delete[] e->key;
      delete e;
      --mCount;
      return true;
    }
    return false;
  }

  // Hands every value to dispose in walk order, then empties the table.
  template <class F>
  void Clear(F dispose) {
    for (Entry*& head : mBuckets) {
      while (head != nullptr) {
        Entry* e = head;
        head = e->next;
        dispose(e->value);
        delete[] e->key;
        delete e;
      }
    }
    mCount = 0;
  }
  void Clear() {
    Clear([](V&) {});
  }

  Entry* First() const { return FirstFrom(0); }
  Entry* Next(const Entry* e) const {
    if (e->next != nullptr) return e->next;
    return FirstFrom(Bucket(e->key) + 1);
  }

  static char* CopyKey(const char* key) {
    const std::size_t size = std::strlen(key) + 1;
    char* copy = new char[size];
    std::memcpy(copy, key, size);
    return copy;
  }

 private:
  std::size_t Bucket(const char* key) const { return static_cast<std::size_t>(TextTable::Hash(key) % mBuckets.size()); }

  Entry* FirstFrom(std::size_t bucket) const {
    for (; bucket < mBuckets.size(); ++bucket)
      if (mBuckets[bucket] != nullptr) return mBuckets[bucket];
    return nullptr;
  }

  void Link(Entry* e) {
    Entry*& head = mBuckets[Bucket(e->key)];
    e->next = head;
    head = e;
  }

  void Grow(std::size_t count) {
    if (count <= mBuckets.size()) return;
    const std::size_t size = TextTable::BucketsFor(count);
    if (size <= mBuckets.size()) return;
    std::vector<Entry*> old(size, nullptr);
    old.swap(mBuckets);
    for (Entry* head : old) {
      while (head != nullptr) {
        Entry* e = head;
        head = e->next;
        Link(e);
      }
    }
  }

  std::vector<Entry*> mBuckets;
  std::size_t mCount = 0;
};

}  // namespace Orvel::AppEngine
