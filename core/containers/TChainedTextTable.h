#pragma once
// A chained hash table keyed by NUL-terminated byte texts (case-sensitive), with a visible walk order: callers
// number, list and write what they walk, so the scheme is fixed. The hash h = k*h + c over the key's bytes comes
// from Hasher (how a byte counts differs between users), bucket counts come from a fixed prime list, the table
// grows before an insertion that would exceed the bucket count, new entries go to the head of their chain, and
// walks go bucket by bucket. The bucket array is only allocated with the first entry: many tables stay empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Orvel::Core {

namespace ChainedTextTable {
inline constexpr std::uint64_t kPrimes[] = {
    53ull,        97ull,        193ull,       389ull,       769ull,        1543ull,       3079ull,
    6151ull,      12289ull,     24593ull,     49157ull,     98317ull,      196613ull,     393241ull,
    786433ull,    1572869ull,   3145739ull,   6291469ull,   12582917ull,   25165843ull,   50331653ull,
    100663319ull, 201326611ull, 402653189ull, 805306457ull, 1610612741ull, 3221225473ull, 4294967291ull};

// The first listed prime not below atLeast (the largest one beyond the list).
inline std::size_t BucketsFor(std::size_t atLeast) {
  for (std::uint64_t p : kPrimes)
    if (p >= atLeast) return static_cast<std::size_t>(p);
  return static_cast<std::size_t>(kPrimes[sizeof(kPrimes) / sizeof(kPrimes[0]) - 1]);
}
}  // namespace ChainedTextTable

// Hasher: a type with static std::uint64_t Hash(const char* key).
template <class V, class Hasher>
class TChainedTextTable {
 public:
  struct Entry {
    char* key;
    V value;
    Entry* next;
    std::uint64_t hash;  // of key, kept so that growing, walking and lookups never hash a key again
  };

  explicit TChainedTextTable(std::size_t buckets) : mBucketCount(buckets) {}
  ~TChainedTextTable() { Clear(); }
  TChainedTextTable(const TChainedTextTable&) = delete;
  TChainedTextTable& operator=(const TChainedTextTable&) = delete;

  std::size_t GetCount() const { return mCount; }
  std::size_t GetBucketCount() const { return mBucketCount; }

  static std::uint64_t HashOf(const char* key) { return Hasher::Hash(key); }

  Entry* Find(const char* key) const { return key != nullptr ? Find(key, Hasher::Hash(key)) : nullptr; }
  // hash is HashOf(key): a caller that looks up and inserts the same key hashes it once.
  Entry* Find(const char* key, std::uint64_t hash) const {
    if (key == nullptr || mBuckets.empty()) return nullptr;
    for (Entry* e = mBuckets[BucketOf(hash)]; e != nullptr; e = e->next)
      if (e->hash == hash && std::strcmp(e->key, key) == 0) return e;
    return nullptr;
  }

  // Grows the table as an insertion would, before knowing whether the key is new: a refused insertion still
  // leaves the table at the size the insertion needed.
  void PrepareInsert() { Grow(mCount + 1); }

  // The caller makes sure the key is absent; the table adopts keyCopy (allocated with new[], see CopyKey).
  Entry* Insert(char* keyCopy, V value) {
    const std::uint64_t hash = Hasher::Hash(keyCopy);
    return Insert(keyCopy, std::move(value), hash);
  }
  Entry* Insert(char* keyCopy, V value, std::uint64_t hash) {
    Grow(mCount + 1);
    if (mBuckets.empty()) mBuckets.assign(mBucketCount, nullptr);
    Entry* e = new Entry{keyCopy, std::move(value), nullptr, hash};
    Link(e);
    ++mCount;
    return e;
  }

  // Unlinks the entry of key and frees it; its value is moved to *removed when given.
  bool Remove(const char* key, V* removed = nullptr) {
    return key != nullptr && Remove(key, Hasher::Hash(key), removed);
  }
  bool Remove(const char* key, std::uint64_t hash, V* removed) {
    if (key == nullptr || mBuckets.empty()) return false;
    for (Entry** link = &mBuckets[BucketOf(hash)]; *link != nullptr; link = &(*link)->next) {
      Entry* e = *link;
      if (e->hash != hash || std::strcmp(e->key, key) != 0) continue;
      *link = e->next;
      if (removed != nullptr) *removed = std::move(e->value);
      delete[] e->key;
      delete e;
      --mCount;
      return true;
    }
    return false;
  }

  // Hands every value to dispose (to free what it owns) in walk order, then empties the table.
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
    return FirstFrom(BucketOf(e->hash) + 1);
  }

  static char* CopyKey(const char* key) { return CopyKey(key, std::strlen(key)); }
  static char* CopyKey(const char* key, std::size_t length) {
    char* copy = new char[length + 1];
    std::memcpy(copy, key, length);
    copy[length] = 0;
    return copy;
  }

 private:
  std::size_t BucketOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash % mBucketCount); }

  Entry* FirstFrom(std::size_t bucket) const {
    for (; bucket < mBuckets.size(); ++bucket)
      if (mBuckets[bucket] != nullptr) return mBuckets[bucket];
    return nullptr;
  }

  void Link(Entry* e) {
    Entry*& head = mBuckets[BucketOf(e->hash)];
    e->next = head;
    head = e;
  }

  void Grow(std::size_t count) {
    if (count <= mBucketCount) return;
    const std::size_t size = ChainedTextTable::BucketsFor(count);
    if (size <= mBucketCount) return;
    mBucketCount = size;
    if (mBuckets.empty()) return;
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

  std::size_t mBucketCount;
  std::vector<Entry*> mBuckets;  // empty until the first insertion, then mBucketCount long
  std::size_t mCount = 0;
};

}  // namespace Orvel::Core
