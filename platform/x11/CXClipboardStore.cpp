// The stored copies: each payload of ours also lies on our clipboard window, listed by a versioned
// marker, so that other builds and processes of ours read it without our pump. What a marker lists
// is read back exactly as listed, or not at all.
#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/CXClipboard.h"
#include "platform/x11/CXClipboardDetail.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

// Puts one payload on our window in pieces of at most PieceBytes(), then lists it again.
// WriteMarker builds the list from mEntries, not from this argument, so the entry has to be in
// mEntries already or readers won't find it.
void CXClipboard::StoreEntry(const Entry& entry) {
  if (!IsCurrent()) return;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  // No reader trusts the list while the copy is being rewritten.
  XDeleteProperty(display, mWindow, ClipboardDetail::Intern(display, ClipboardDetail::kMarkerName));
  const std::string& bytes = *entry.bytes;
  const std::size_t piece = PieceBytes();
  std::size_t offset = std::min(piece, bytes.size());
  // The first piece replaces whatever an earlier copy left under this target. It is sent even for
  // an empty payload, so that a property of the right type exists and ReadStored can match a size
  // of 0.
  XChangeProperty(display, mWindow, entry.target, entry.target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(offset));
  // With 250 bytes and a piece of 100, the replace above carries 100 and this loop appends 100,
  // then 50.
  while (offset < bytes.size()) {
    const std::size_t length = std::min(piece, bytes.size() - offset);
    XChangeProperty(display, mWindow, entry.target, entry.target, 8, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(bytes.data() + offset), static_cast<int>(length));
    offset += length;
  }
  // Each target is remembered once, however often it is rewritten; DeleteStore relies on this list
  // to know which properties to remove.
  if (std::find(mStored.begin(), mStored.end(), entry.target) == mStored.end()) mStored.push_back(entry.target);
  WriteMarker();
}

void CXClipboard::WriteMarker() {
  if (!IsCurrent()) return;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  // Version, count, then (target, byte size) per entry.
  std::vector<long> list{kStoreVersion, static_cast<long>(mEntries.size())};
  for (const Entry& entry : mEntries) {
    list.push_back(static_cast<long>(entry.target));
    list.push_back(static_cast<long>(entry.bytes->size()));
  }
  const Atom marker = ClipboardDetail::Intern(display, ClipboardDetail::kMarkerName);
  XChangeProperty(display, mWindow, marker, marker, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
  // Pushes the queued requests out now: readers look at the server, and nothing here waits for a
  // reply that would send them.
  XFlush(display);
}

void CXClipboard::DeleteStore() {
  if (!IsCurrent()) {
    mStored.clear();
    return;
  }
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  // The marker goes before the payloads, so no reader finds a list whose properties are already
  // gone.
  XDeleteProperty(display, mWindow, ClipboardDetail::Intern(display, ClipboardDetail::kMarkerName));
  for (const Atom target : mStored) XDeleteProperty(display, mWindow, target);
  mStored.clear();
}

CXClipboard::Source CXClipboard::FindSource(StoreList& store) {
  // Cleared first, so that OwnerIsSilent and NoteSilentOwner never work with an owner left from an
  // earlier lookup.
  mForeignOwner = None;
  if (StillOwner()) return Source::kOwn;
  if (!EnsureWindow()) return Source::kNone;
  Display* display = mConnection->GetDisplay();
  Window owner = None;
  {
    CXIOErrorScope scope(display);
    CXErrorTrap errors(mConnection.get(), false);
    owner = XGetSelectionOwner(display, ClipboardDetail::Intern(display, "CLIPBOARD"));
  }
  if (owner == None || owner == mWindow) return Source::kNone;
  if (ReadMarker(owner, store)) return Source::kStore;
  // Convert needs this to skip an owner that recently let a wait pass, and to record one that does
  // so now.
  mForeignOwner = owner;
  return Source::kForeign;
}

// Fills store from the owner's marker. On false, store may be partly filled and must not be used;
// FindSource then treats the owner as foreign.
bool CXClipboard::ReadMarker(Window owner, StoreList& store) {
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  // The owner's window may be gone already.
  CXErrorTrap errors(mConnection.get());
  const Atom marker = ClipboardDetail::Intern(display, ClipboardDetail::kMarkerName);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, owner, marker, 0, static_cast<long>(2 + 2 * kMaxTargets), False,
                                        marker, &type, &format, &count, &after, &data);
  bool ok = status == Success && data != nullptr && type == marker && format == 32 && after == 0 && count >= 2;
  if (ok) {
    const auto* list = reinterpret_cast<const long*>(data);
    const long entries = list[1];
    // The range of entries is checked before it is multiplied, and the count must fit exactly: two
    // entries need 2 + 2 * 2 = 6 longs. This keeps the indexing below inside the data.
    ok = list[0] == kStoreVersion && entries >= 0 && entries <= static_cast<long>(kMaxTargets) &&
         count == static_cast<unsigned long>(2 + 2 * entries);
    store.owner = owner;
    store.targets.clear();
    for (long i = 0; ok && i < entries; ++i) {
      const long size = list[3 + 2 * i];
      // A negative size would become a huge unsigned one; it ends the loop and rejects the whole
      // marker.
      if (size < 0) ok = false;
      store.targets.emplace_back(static_cast<Atom>(list[2 + 2 * i]), static_cast<unsigned long>(size));
    }
  }
  if (data != nullptr) XFree(data);
  return ok && errors.Check() == 0;
}

bool CXClipboard::ReadStored(const StoreList& store, Atom target, std::string& bytes) {
  bytes.clear();
  if (target == None) return false;
  const auto listed = std::find_if(store.targets.begin(), store.targets.end(),
                                   [&](const std::pair<Atom, unsigned long>& item) { return item.first == target; });
  // The listed size comes from another program, so it is held to the cap before it sets the length
  // of the request.
  if (listed == store.targets.end() || listed->second > kMaxDataBytes) return false;
  const unsigned long size = listed->second;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get());
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // One long more than listed: a longer copy shows, and nothing beyond it is read.
  const int status = XGetWindowProperty(display, store.owner, target, 0, static_cast<long>(size / 4 + 1), False, target,
                                        &type, &format, &count, &after, &data);
  // For a listed size of 10 the request covers 3 units, 12 bytes: an 11-byte copy fails on count,
  // a 13-byte one on after. A copy replaced or deleted since the marker was read fails here too
  // unless type and size still match.
  const bool ok = status == Success && type == target && format == 8 && after == 0 && count == size;
  if (ok && size > 0 && data != nullptr) bytes.assign(reinterpret_cast<const char*>(data), size);
  if (data != nullptr) XFree(data);
  if (!ok || errors.Check() != 0) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace Orvel::GUI::X11
