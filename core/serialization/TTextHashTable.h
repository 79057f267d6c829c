#pragma once
// Chained hash table keyed by NUL-terminated byte texts (case-sensitive). Its iteration order is
// visible to callers (numbering of saved items, attribute walks), so the scheme is fixed: hash
// h = 5*h + c over the key bytes, 193 buckets at first, growth along a prime list once the entry
// count would exceed the bucket count, new entries at the head of their chain, iteration bucket
// by bucket in ascending order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Orvel::Serialization {

namespace HashTableDetail {
inline constexpr std::uint64_t kPrimes[] = {
    53ull,        97ull,        193ull,       389ull,       769ull,        1543ull,       3079ull,
    6151ull,      12289ull,     24593ull,     49157ull,     98317ull,      196613ull,     393241ull,
    786433ull,    1572869ull,   3145739ull,   6291469ull,   12582917ull,   25165843ull,   50331653ull,
    100663319ull, 201326611ull, 402653189ull, 805306457ull, 1610612741ull, 3221225473ull, 4294967291ull};

inline std::uint64_t Hash(const char* key) {
  std::uint64_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p) h = 5 * h + *p;
  return h;
}

inline std::uint64_t NextPrime(std::uint64_t atLeast) {
  for (std::uint64_t p : kPrimes)
    if (p >= atLeast) return p;
  return kPrimes[sizeof(kPrimes) / sizeof(kPrimes[0]) - 1];
}
}  // namespace HashTableDetail

template <class V>
class TTextHashTable {
 public:
  struct Entry {
    char* key;
    V value;
    Entry* next;
  };

  TTextHashTable() : mBuckets(193, nullptr) {}
  ~TTextHashTable() { Clear(); }
  TTextHashTable(const TTextHashTable&) = delete;
  TTextHashTable& operator=(const TTextHashTable&) = delete;

  int GetCount() const { return static_cast<int>(mCount); }

  Entry* Find(const char* key) const {
    for (Entry* e = mBuckets[HashTableDetail::Hash(key) % mBuckets.size()]; e != nullptr; e = e->next)
      if (std::strcmp(e->key, key) == 0) return e;
    return nullptr;
  }

  // The caller makes sure the key is absent. The key text is copied.
  Entry* Insert(const char* key, V value) {
    Grow(mCount + 1);
    const std::size_t length = std::strlen(key);
    char* copy = new char[length + 1];
    std::memcpy(copy, key, length + 1);
    Entry* e = new Entry{copy, std::move(value), nullptr};
    Link(e);
    ++mCount;
    return e;
  }

  // Unlinks and frees the entry of key; its value is moved to *removed when given.
  bool Remove(const char* key, V* removed = nullptr) {
    Entry** link = &mBuckets[HashTableDetail::Hash(key) % mBuckets.size()];
    for (; *link != nullptr; link = &(*link)->next) {
      Entry* e = *link;
      if (std::strcmp(e->key, key) != 0) continue;
      *link = e->next;
      if (removed != nullptr) *removed = std::move(e->value);
      delete[] e->key;
      delete e;
      --mCount;
      return true;
    }
    return false;
  }

  // Hands every value to dispose (to free what it owns), then empties the table.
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
    return FirstFrom(HashTableDetail::Hash(e->key) % mBuckets.size() + 1);
  }

 private:
  Entry* FirstFrom(std::size_t bucket) const {
    for (; bucket < mBuckets.size(); ++bucket)
      if (mBuckets[bucket] != nullptr) return mBuckets[bucket];
    return nullptr;
  }

  void Link(Entry* e) {
    Entry*& head = mBuckets[HashTableDetail::Hash(e->key) % mBuckets.size()];
    e->next = head;
    head = e;
  }

  void Grow(std::size_t count) {
    if (count <= mBuckets.size()) return;
    const std::uint64_t size = HashTableDetail::NextPrime(count);
    if (size <= mBuckets.size()) return;
    std::vector<Entry*> old(static_cast<std::size_t>(size), nullptr);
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

}  // namespace Orvel::Serialization
