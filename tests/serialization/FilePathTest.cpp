/*
 * Runs tables of path texts through the editing and splitting methods of CFilePath, then lists
 * real folders with CDirectoryWalker. Edit rows go through one shared runner that checks both the
 * return value and the text left in the path. Splitting methods return arrays that the caller must
 * free, which a small helper does while turning them into strings. The walker has to be started
 * with First and is then stepped until IsDone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/files/CDirectoryWalker.h"
#include "core/files/CFilePath.h"
#include "tests/serialization/TempFolder.h"

using Orvel::System::CDirectoryWalker;
using Orvel::System::CFilePath;

namespace {

// Takes ownership of the array and frees it after the returned string has been built. Null becomes
// "<null>", so it cannot be mistaken for an empty text.
std::string OwnedPathText(char* text) {
  const std::unique_ptr<char[]> holder(text);
  return text != nullptr ? text : "<null>";
}

// One row holds the starting path, the argument for the edit, the text expected afterwards and the
// expected return value. For edits that return nothing, the lambda supplies true.
struct EditCase {
  const char* path;
  const char* argument;
  const char* expected;
  bool result;
};

void RunEdits(const char* name, const EditCase* begin, const EditCase* end,
              const std::function<bool(CFilePath&, const char*)>& edit) {
  for (const EditCase* c = begin; c != end; ++c) {
    CFilePath path(c->path);
    EXPECT_EQ(edit(path, c->argument), c->result) << name << " " << c->path << " | " << c->argument;
    // The text is checked after a refusal as well, because a refused edit can still tidy the path:
    // MakeRelative turns "rel//x" into "rel/x" and returns false.
    EXPECT_STREQ(path.GetText(), c->expected) << name << " " << c->path << " | " << c->argument;
  }
}

TEST(FilePath, EditTables) {
  // Backslashes count as separators, and a run of separators shrinks to one slash. ".." steps are
  // kept, since the method works on the text alone.
  const EditCase normalize[] = {
      {"//a//b/", "", "/a/b/", true}, {"a\\b", "", "a/b", true},
      {"abc", "", "abc", true},       {"\\\\srv\\x", "", "/srv/x", true},
      {"a/../b", "", "a/../b", true}, {"", "", "", true},
      {"///", "", "/", true},
  };
  RunEdits("Normalize", std::begin(normalize), std::end(normalize), [](CFilePath& p, const char*) {
    p.Normalize();
    return true;
  });

  // A slash is added only when the path has text and does not already end in one, so appending to
  // an empty path keeps it relative.
  const EditCase append[] = {
      {"", "c", "c", true}, {"a/", "c", "a/c", true}, {"a", "c", "a/c", true}, {"/", "c", "/c", true}};
  RunEdits("Append", std::begin(append), std::end(append), [](CFilePath& p, const char* a) {
    p.Append(a);
    return true;
  });

  // The dot is looked for in the whole text, folders included, which is why "a.b/c" becomes
  // "a_x.b/c". Without a dot nothing is inserted.
  const EditCase insert[] = {
      {"f.xml", "_x", "f_x.xml", true}, {"f", "_x", "f", true}, {"a.b/c", "_x", "a_x.b/c", true}};
  RunEdits("InsertBeforeExtension", std::begin(insert), std::end(insert), [](CFilePath& p, const char* a) {
    p.InsertBeforeExtension(a);
    return true;
  });

  // False means that the path was already absolute and the base was not used. An empty base still
  // gives true and leaves the path alone.
  const EditCase absolute[] = {
      {"x", "/base/", "/base/x", true}, {"/y", "/base/", "/y", false}, {"", "/base/", "/base/", true},
      {"x", "/b//c", "/b/c/x", true},   {"x", "", "x", true},
  };
  RunEdits("MakeAbsolute", std::begin(absolute), std::end(absolute),
           [](CFilePath& p, const char* a) { return p.MakeAbsolute(a); });

  // The base has to match whole folder names, so "/a/b" is not a base of "/a/bc". It is not a base
  // of itself either, as no relative part would remain. Both sides are normalized before they are
  // compared.
  const EditCase relative[] = {
      {"/Users/Me/Data/x.preset", "/Users/Me/Data", "x.preset", true},
      {"/a//b/c", "/a/b/", "c", true},
      {"\\a\\b\\c", "/a", "b/c", true},
      // Linux folders differ by letter case: never strip a base of another case.
      {"/home/u/Presets/x.preset", "/home/u/presets", "/home/u/Presets/x.preset", false},
      {"/a/b", "/a/b", "/a/b", false},
      {"/a/bc", "/a/b", "/a/bc", false},
      {"rel//x", "/a", "rel/x", false},
  };
  RunEdits("MakeRelative", std::begin(relative), std::end(relative),
           [](CFilePath& p, const char* a) { return p.MakeRelative(a); });
}

TEST(FilePath, PartTables) {
  // Only GetFileName answers null when there is nothing to return; the others give an empty text.
  // A trailing slash is skipped for the name but stays in the folder, so "a/b/" gives "b" and
  // "a/b/". The extension starts at the last dot of the whole path: ".hidden" is all extension
  // with an empty stem, and "a.b/c" gives ".b/c".
  const struct {
    const char* path;
    const char *name, *stem, *extension, *folder;
  } cases[] = {
      {"", "<null>", "", "", ""},
      {"/", "<null>", "", "", "/"},
      {"a", "a", "a", "", ""},
      {"/a", "a", "a", "", "/"},
      {"a/b/", "b", "b", "", "a/b/"},
      {"x/archive.tar.gz", "archive.tar.gz", "archive.tar", ".gz", "x/"},
      {"/x/.hidden", ".hidden", "", ".hidden", "/x/"},
      {"a.b/c", "c", "c", ".b/c", "a.b/"},
  };
  for (const auto& c : cases) {
    const CFilePath path(c.path);
    EXPECT_EQ(OwnedPathText(path.GetFileName()), c.name) << c.path;
    EXPECT_EQ(OwnedPathText(path.GetFileNameWithoutExtension()), c.stem) << c.path;
    EXPECT_EQ(OwnedPathText(path.GetExtension()), c.extension) << c.path;
    EXPECT_EQ(OwnedPathText(path.GetFolder()), c.folder) << c.path;
  }
}

TEST(FilePath, DetachAndAdopt) {
  CFilePath empty;
  EXPECT_EQ(empty.Detach(), nullptr);
  CFilePath path("a/b");
  // Detach gives the buffer away, so the caller frees it and the path is left empty rather than
  // pointing at it.
  EXPECT_EQ(OwnedPathText(path.Detach()), "a/b");
  EXPECT_STREQ(path.GetText(), "");
  // Nothing here frees this array after Adopt, as the path now owns it. It comes from new[] to
  // match the arrays that Detach hands out.
  char* text = new char[4]{'x', '/', 'y', '\0'};
  path.Adopt(text);
  EXPECT_STREQ(path.GetText(), "x/y");
}

// Folder order is not specified, so the names are collected sorted. A multiset also shows an entry
// that is returned twice, which a set would hide.
std::multiset<std::string> Walk(const std::string& folder) {
  CDirectoryWalker walker(folder.c_str());
  // A new walker stands on no entry until First is called.
  EXPECT_TRUE(walker.IsDone());
  std::multiset<std::string> names;
  for (walker.First(); !walker.IsDone(); walker.Next()) names.insert(walker.Current());
  EXPECT_EQ(walker.Current(), nullptr);
  return names;
}

TEST(DirectoryWalker, ListsEveryEntryIncludingDots) {
  OrvelTest::CTempFolder temp;
  // A missing folder yields no names at all, while an empty one still yields "." and "..".
  EXPECT_EQ(Walk(temp / "missing"), std::multiset<std::string>{});
  EXPECT_EQ(Walk(temp.Path()), (std::multiset<std::string>{".", ".."}));
  ASSERT_TRUE(OrvelTest::CTempFolder::Write(temp / "a.preset", "x"));
  ASSERT_EQ(mkdir((temp / "sub").c_str(), 0700), 0);
  EXPECT_EQ(Walk(temp.Path()), (std::multiset<std::string>{".", "..", "a.preset", "sub"}));

  CDirectoryWalker walker(temp.Path().c_str());
  walker.First();
  EXPECT_FALSE(walker.IsDone());
  // Closing in the middle of a walk must leave the same state as reaching its end.
  walker.Close();
  EXPECT_TRUE(walker.IsDone());
  EXPECT_EQ(walker.Current(), nullptr);
}

}  // namespace
