/*
 * Lists real temporary folders with CFolderListing and checks the kinds, order and filtering of
 * the entries as well as the error left by a failure. List fills the object, GetCount and GetEntry
 * read it by index, and another List on the same object replaces what it held. Folders come before
 * everything else and pass the type filter untouched. A failed List returns false, keeps the errno
 * value and leaves no entries.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/files/CFolderListing.h"

namespace {

using Orvel::System::CFolderListing;
using EKind = CFolderListing::EKind;

// Owns its name, so the expected and the listed entries can be compared as whole vectors.
struct Listed {
  std::string name;
  EKind kind;
  bool operator==(const Listed& other) const { return name == other.name && kind == other.kind; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Listed. Without it a failure would print raw bytes.
void PrintTo(const Listed& entry, std::ostream* out) {
  *out << entry.name << ":" << static_cast<int>(entry.kind);
}

// Keeps the order of the listing, so comparing the result checks the sorting as well.
std::vector<Listed> Entries(const CFolderListing& listing) {
  std::vector<Listed> out;
  for (std::size_t i = 0; i < listing.GetCount(); ++i) {
    const CFolderListing::CEntry entry = listing.GetEntry(i);
    out.push_back({std::string(entry.name), entry.kind});
  }
  return out;
}

// A folder with every kind of entry: folders, files, a FIFO, a socket, links (one dangling) and a name
// that is not UTF-8.
class FolderListing : public testing::Test {
 protected:
  void SetUp() override {
    folder.MakeFolder("b");
    folder.MakeFolder("A");
    folder.Touch("c.txt");
    folder.Touch("B.preset");
    folder.Touch("a.preset");
    // The byte 0xFF never occurs in UTF-8. The dot after it also ends the hex escape, which would
    // otherwise swallow any hex digits that follow.
    folder.Touch("x\xff.preset");
    folder.Touch("y.[ab]");
    folder.Touch("y.a");
    ASSERT_EQ(mkfifo((folder / "pipe.preset").c_str(), 0600), 0);
    // symlink does not check its target, and nothing named "nowhere" is created, so the link
    // dangles.
    ASSERT_EQ(symlink("nowhere", (folder / "dead.preset").c_str()), 0);
    // A relative target is resolved from the folder that holds the link, so this one leads to the
    // folder A.
    ASSERT_EQ(symlink("A", (folder / "linkdir").c_str()), 0);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "sock";
    // sun_path has a fixed size and must also hold the terminator. On Linux it has 108 bytes, so a
    // path of 107 still fits. With a longer temporary path the socket is left out and hasSocket
    // stays false.
    if (socketPath.size() < sizeof(address.sun_path)) {
      std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
      hasSocket = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    // Closing the descriptor does not remove the name that bind created, so the entry stays in the
    // folder.
    close(fd);
  }

  OrvelTest::CTempFolder folder;
  bool hasSocket = false;
};

// Links are judged by their target: linkdir counts as a folder and is sorted among them, while a
// link to nothing has a kind of its own. Case does not decide the order, so "a.preset" comes
// before "B.preset".
TEST_F(FolderListing, FoldersFirstSortedWithKindsAndExactNames) {
  CFolderListing listing;
  ASSERT_TRUE(listing.List(folder.Path().c_str()));
  EXPECT_FALSE(listing.HasError());
  std::vector<Listed> expected = {
      {"A", EKind::kFolder},
      {"b", EKind::kFolder},
      {"linkdir", EKind::kFolder},
      {"a.preset", EKind::kFile},
      {"B.preset", EKind::kFile},
      {"c.txt", EKind::kFile},
      {"dead.preset", EKind::kBrokenLink},
      {"pipe.preset", EKind::kOther},
  };
  // Added at this point because "sock" sorts between "pipe.preset" and the names with x. The names
  // after it follow separately for that reason.
  if (hasSocket) expected.push_back({"sock", EKind::kOther});
  expected.push_back({"x\xff.preset", EKind::kFile});
  expected.push_back({"y.[ab]", EKind::kFile});
  expected.push_back({"y.a", EKind::kFile});
  EXPECT_EQ(Entries(listing), expected);

  // The bytes name the real file.
  struct stat info {};
  EXPECT_EQ(stat((folder / "x\xff.preset").c_str(), &info), 0);
}

TEST(FolderListingOrder, NamesAreListedAsThePresetsMenuListsThem) {
  // Letters without regard to case, numbers by value, folders first; names alike but for case by their bytes.
  OrvelTest::CTempFolder folder;
  for (const char* name : {"Bank 10", "bank 2"}) folder.MakeFolder(name);
  for (const char* name : {"Preset 10.preset", "preset 9.preset", "Preset 1.preset", "Kick 10.preset", "kick 2.preset",
                           "kick 02.preset", "Snare.preset", "snare.preset"})
    folder.Touch(name);
  CFolderListing listing;
  ASSERT_TRUE(listing.List(folder.Path().c_str()));
  std::vector<std::string> names;
  for (const Listed& entry : Entries(listing)) names.push_back(entry.name);
  // "kick 02" and "kick 2" have the same number, so their bytes decide, and '0' comes before '2'.
  // In the same way "Snare" precedes "snare", as capitals have the lower codes.
  EXPECT_EQ(names, (std::vector<std::string>{"bank 2", "Bank 10", "kick 02.preset", "kick 2.preset", "Kick 10.preset",
                                             "Preset 1.preset", "preset 9.preset", "Preset 10.preset", "Snare.preset",
                                             "snare.preset"}));
}

// Types are compared as plain text without regard to case: "[ab]" finds "y.[ab]" but not "y.a",
// and "*" finds no file at all. The filter goes by name, so the FIFO and the dangling link with a
// matching extension stay.
TEST_F(FolderListing, TypeFilterAppliesToFilesOnlyAndStaysText) {
  struct Case {
    std::vector<std::string> types;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {{"preset"}, {"a.preset", "B.preset", "dead.preset", "pipe.preset", "x\xff.preset"}},
      {{"PRESET", "txt"}, {"a.preset", "B.preset", "c.txt", "dead.preset", "pipe.preset", "x\xff.preset"}},
      {{"[ab]"}, {"y.[ab]"}},
      {{"*"}, {}},
      {{"a"}, {"y.a"}},
  };
  for (const Case& c : cases) {
    CFolderListing listing;
    ASSERT_TRUE(listing.List(folder.Path().c_str(), &c.types));
    std::vector<std::string> files;
    int folders = 0;
    for (const Listed& entry : Entries(listing)) {
      // Whatever is not a folder counts as a file here. The socket has no extension and drops out
      // in each case, so hasSocket need not be looked at.
      if (entry.kind == EKind::kFolder)
        ++folders;
      else
        files.push_back(entry.name);
    }
    // A, b and linkdir, whatever the types are.
    EXPECT_EQ(folders, 3) << c.types.front();
    EXPECT_EQ(files, c.files) << c.types.front();
  }
}

// A match needs a name, a dot and then the whole type. ".preset" has nothing before the dot,
// "apreset" has no dot, and "a.presets" goes on after the type. A type may contain a dot itself,
// and an empty list lets everything through.
TEST(FolderListingMatch, TypesMatchWholeExtensionsAfterANonEmptyName) {
  const std::vector<std::string> types = {"preset", "tar.gz"};
  EXPECT_TRUE(CFolderListing::MatchesTypes("a.preset", types));
  EXPECT_TRUE(CFolderListing::MatchesTypes("a.Preset", types));
  EXPECT_TRUE(CFolderListing::MatchesTypes("a.tar.gz", types));
  EXPECT_FALSE(CFolderListing::MatchesTypes(".preset", types));
  EXPECT_FALSE(CFolderListing::MatchesTypes("apreset", types));
  EXPECT_FALSE(CFolderListing::MatchesTypes("a.presets", types));
  EXPECT_TRUE(CFolderListing::MatchesTypes("anything", {}));
}

TEST(FolderListingErrors, UnreadableMissingOrNotAFolderListsEmptyWithError) {
  OrvelTest::CTempFolder folder;
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  folder.Touch("file");
  struct Case {
    std::string path;
    int error;
  };
  const std::vector<Case> cases = {
      {folder / "missing", ENOENT},
      {folder / "fifo", ENOTDIR},  // refused without opening it: no hang
      {folder / "file", ENOTDIR},
      {"", ENOENT},
  };
  for (const Case& c : cases) {
    CFolderListing listing;
    EXPECT_FALSE(listing.List(c.path.c_str())) << c.path;
    EXPECT_TRUE(listing.HasError());
    EXPECT_EQ(listing.GetError(), c.error) << c.path;
    EXPECT_EQ(listing.GetCount(), 0u);
  }
  // A null path is refused like a bad one instead of being read.
  CFolderListing listing;
  EXPECT_FALSE(listing.List(nullptr));
}

TEST(FolderListingErrors, UnreadableFolderListsEmptyWithError) {
  // Permission bits do not hold root back, so List would succeed and the test would fail for no
  // fault of the listing.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  OrvelTest::CTempFolder folder;
  CFolderListing listing;
  folder.MakeFolder("closed");
  folder.Touch("closed/inside");
  // The file inside had to be made first, since a folder without rights takes no new entries.
  ASSERT_EQ(chmod((folder / "closed").c_str(), 0), 0);
  EXPECT_FALSE(listing.List((folder / "closed").c_str()));
  EXPECT_EQ(listing.GetError(), EACCES);
  EXPECT_EQ(listing.GetCount(), 0u);
  // Gives the owner the rights back, without which the file inside could not be deleted.
  chmod((folder / "closed").c_str(), 0700);
}

TEST(FolderListingLarge, HundredThousandEntriesInBoundedMemory) {
  OrvelTest::CTempFolder folder;
  constexpr int kCount = 100000;
  char name[16];
  for (int i = 0; i < kCount; ++i) {
    // Names are created in falling order, from f099999 down to f000000, so the first and last
    // entries checked below show that the listing sorts. Each takes 7 characters and a terminator,
    // which fits the buffer of 16.
    std::snprintf(name, sizeof(name), "f%06d", kCount - 1 - i);
    folder.Touch(name);
  }
  CFolderListing listing;
  ASSERT_TRUE(listing.List(folder.Path().c_str()));
  ASSERT_EQ(listing.GetCount(), static_cast<std::size_t>(kCount));
  EXPECT_FALSE(listing.IsTruncated());
  EXPECT_EQ(listing.GetEntry(0).name, "f000000");
  EXPECT_EQ(listing.GetEntry(kCount - 1).name, "f099999");
  // Names (7 bytes each) and 8-byte records, with room for growth: far below a string per entry.
  EXPECT_LT(listing.GetMemoryBytes(), static_cast<std::size_t>(kCount) * 32);

  // Beyond the bound the listing stops and says so.
  ASSERT_TRUE(listing.List(folder.Path().c_str(), nullptr, 1000));
  // Reaching the bound is no failure: List returns true, and only IsTruncated tells that entries
  // are missing.
  EXPECT_EQ(listing.GetCount(), 1000u);
  EXPECT_TRUE(listing.IsTruncated());
}

}  // namespace
