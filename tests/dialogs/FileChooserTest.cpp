/*
 * Checks the file chooser's model without any window, against a real temporary folder tree. Each
 * test builds a request for an open or save dialog, makes a chooser from it, then sets a name,
 * picks an entry or changes folder and looks at the verdict, the path and the folder that result.
 * The fixture points HOME into the tree, so the fallback folder is known, and puts it back
 * afterwards. Most cases rest on one small folder, "Presets", whose entries are chosen to differ
 * in type, extension and encoding.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "gui/dialogs/CFileChooserModel.h"

namespace {

using Orvel::GUI::Dialogs::CFileChooserModel;
using Orvel::GUI::Dialogs::CFileDialogRequest;
using EAccept = CFileChooserModel::EAccept;

class FileChooser : public testing::Test {
 protected:
  void SetUp() override {
    folder.MakeFolder("Presets");
    folder.MakeFolder("Presets/sub");
    folder.Touch("Presets/a.preset");
    folder.Touch("Presets/b.txt");
    // The byte FE cannot occur in UTF-8, so this name has to be shown differently from how it is
    // stored.
    folder.Touch("Presets/n\xfe.preset");
    // A pipe has the right extension but is not a regular file. Opening one can block, so the
    // chooser has to judge it by its type.
    ASSERT_EQ(mkfifo((folder / "Presets/fifo.preset").c_str(), 0600), 0);
    folder.MakeFolder("home");
    const char* home = std::getenv("HOME");
    if (home != nullptr) savedHome = home;
    setenv("HOME", (folder / "home").c_str(), 1);
  }
  void TearDown() override {
    // savedHome stays empty when HOME was not set, and the variable is then removed again.
    if (savedHome.empty())
      unsetenv("HOME");
    else
      setenv("HOME", savedHome.c_str(), 1);
  }

  CFileDialogRequest Request(CFileDialogRequest::EKind kind) const {
    CFileDialogRequest request;
    request.kind = kind;
    // The trailing slash is deliberate: GetFolder must return the folder without it. The type is
    // given as a bare extension, which the chooser turns into the filter "*.preset" and follows
    // with "*".
    request.folder = folder / "Presets/";
    request.types = std::vector<std::string>{"preset"};
    return request;
  }
  // A name typed in a new chooser of the kind, with a file type picked, then accepted.
  struct AcceptCase {
    std::string name;
    // 0 is "*.preset", 1 is "*".
    int filter;
    EAccept expected;
    std::string path;
  };
  void ExpectAccepts(CFileDialogRequest::EKind kind, const std::vector<AcceptCase>& cases) const {
    for (const AcceptCase& c : cases) {
      // Each case gets its own chooser, so a name or folder left by one cannot affect the next.
      // path starts empty, and a refusal must leave it so.
      CFileChooserModel chooser(Request(kind));
      chooser.SelectFilter(c.filter);
      chooser.SetName(c.name);
      std::string path;
      EXPECT_EQ(chooser.Accept(path), c.expected) << c.name;
      EXPECT_EQ(path, c.path) << c.name;
    }
  }

  OrvelTest::CTempFolder folder;
  std::string savedHome;
};

TEST_F(FileChooser, StartsInTheFolderOrElseHome) {
  CFileDialogRequest request = Request(CFileDialogRequest::EKind::kOpen);
  EXPECT_EQ(CFileChooserModel(request).GetFolder(), folder / "Presets");
  // A folder that does not exist, an empty string and a path to a file all count as no folder.
  for (const std::string& missing : {folder / "missing/", std::string(), folder / "Presets/a.preset"}) {
    request.folder = missing;
    EXPECT_EQ(CFileChooserModel(request).GetFolder(), folder / "home") << missing;
  }
}

TEST_F(FileChooser, ListsWithTheFilterAndShowsNamesAsText) {
  CFileChooserModel chooser(Request(CFileDialogRequest::EKind::kOpen));
  EXPECT_EQ(chooser.GetFilterCount(), 2);
  EXPECT_EQ(chooser.GetFilterText(0), "*.preset");
  EXPECT_EQ(chooser.GetFilterText(1), "*");
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < chooser.GetListing().GetCount(); ++i) shown.push_back(chooser.GetDisplayName(i));
  // The folder comes first, and b.txt is filtered out. The byte FE is shown as U+FFFD, which is EF
  // BF BD in UTF-8.
  EXPECT_EQ(shown, (std::vector<std::string>{"sub", "a.preset", "fifo.preset", "n\xEF\xBF\xBD.preset"}));

  // Picking the non-UTF-8 entry keeps its exact bytes.
  chooser.SelectEntry(3);
  EXPECT_EQ(chooser.GetName(), "n\xfe.preset");
  std::string path;
  EXPECT_EQ(chooser.Accept(path), EAccept::kChosen);
  EXPECT_EQ(path, folder / "Presets/n\xfe.preset");

  chooser.SelectFilter(1);
  // With "*" the list gains b.txt: one folder and four files.
  EXPECT_EQ(chooser.GetListing().GetCount(), 5u);
}

TEST_F(FileChooser, OpenAcceptsOnlyExistingRegularFilesOfTheType) {
  // b.txt appears twice: refused under "*.preset", chosen under "*". A full path is taken as it
  // stands, not joined to the folder.
  const std::vector<AcceptCase> cases = {
      {"a.preset", 0, EAccept::kChosen, folder / "Presets/a.preset"},
      {folder / "Presets/a.preset", 0, EAccept::kChosen, folder / "Presets/a.preset"},
      {"missing.preset", 0, EAccept::kRefused, ""},
      {"fifo.preset", 0, EAccept::kRefused, ""},
      {"b.txt", 0, EAccept::kRefused, ""},
      {"b.txt", 1, EAccept::kChosen, folder / "Presets/b.txt"},
      {"", 0, EAccept::kRefused, ""},
  };
  ExpectAccepts(CFileDialogRequest::EKind::kOpen, cases);
}

TEST_F(FileChooser, SaveJoinsTheNameAndKeepsTheType) {
  // The extension is added only where it is lacking: "new" becomes "new.preset", and "new.preset"
  // stays. The file need not exist, but its folder must.
  const std::vector<AcceptCase> cases = {
      {"new", 0, EAccept::kChosen, folder / "Presets/new.preset"},
      {"new.preset", 0, EAccept::kChosen, folder / "Presets/new.preset"},
      {"a.preset", 0, EAccept::kChosen, folder / "Presets/a.preset"},
      {"new.txt", 1, EAccept::kChosen, folder / "Presets/new.txt"},
      {"fifo.preset", 0, EAccept::kRefused, ""},
      {"nofolder/new.preset", 0, EAccept::kRefused, ""},
  };
  ExpectAccepts(CFileDialogRequest::EKind::kSave, cases);
}

TEST_F(FileChooser, ARefusedNameSaysWhy) {
  using EKind = CFileDialogRequest::EKind;
  const struct {
    EKind kind;
    std::string name;
    std::string told;  // "" when there is nothing to tell
  } cases[] = {
      {EKind::kSave, "Kick/Snare",
       "The folder \u201CKick\u201D does not exist. Choose a folder that exists, or create it first."},
      {EKind::kSave, "fifo.preset",
       "\u201C"
       "fifo.preset\u201D is not a file that can be written."},
      {EKind::kOpen, "missing.preset", "There is no file \u201Cmissing.preset\u201D."},
      {EKind::kOpen, "fifo.preset",
       "\u201C"
       "fifo.preset\u201D is not a file that can be opened."},
      {EKind::kOpen, "b.txt",
       "\u201C"
       "b.txt\u201D is not of a type this dialog opens."},
      {EKind::kOpen, "", ""},
      {EKind::kSave, "", ""},
      {EKind::kSave, "new", ""},
  };
  for (const auto& c : cases) {
    // No filter is picked, so the first one, "*.preset", applies, which is why b.txt is refused
    // for its type. An empty name is refused without a message; "new" is accepted, so there is
    // nothing to tell.
    CFileChooserModel chooser(Request(c.kind));
    chooser.SetName(c.name);
    std::string path;
    chooser.Accept(path);
    EXPECT_EQ(chooser.GetRefusal(), c.told) << c.name;
  }
}

TEST_F(FileChooser, FolderNamesAndEntriesNavigate) {
  CFileChooserModel chooser(Request(CFileDialogRequest::EKind::kOpen));
  std::string path;
  chooser.SetName("sub");
  EXPECT_EQ(chooser.Accept(path), EAccept::kNavigated);
  EXPECT_EQ(chooser.GetFolder(), folder / "Presets/sub");
  // Entering a folder clears the typed name, so a second Accept does not look for "sub" inside
  // "sub".
  EXPECT_EQ(chooser.GetName(), "");
  EXPECT_EQ(chooser.GetListing().GetCount(), 0u);
  EXPECT_TRUE(chooser.GoUp());
  EXPECT_EQ(chooser.GetFolder(), folder / "Presets");
  // Fatal on failure, because the calls below use the positions: 0 is the folder "sub", which is
  // entered, and 1 is a.preset, which is chosen.
  ASSERT_EQ(chooser.GetDisplayName(0), "sub");
  EXPECT_EQ(chooser.ActivateEntry(0, path), EAccept::kNavigated);
  EXPECT_EQ(chooser.GetFolder(), folder / "Presets/sub");
  EXPECT_TRUE(chooser.GoUp());
  EXPECT_EQ(chooser.ActivateEntry(1, path), EAccept::kChosen);
  EXPECT_EQ(path, folder / "Presets/a.preset");
  EXPECT_TRUE(chooser.ChangeFolder("/"));
  // The root has no parent, so GoUp reports false. The failed change to a file below must also
  // leave the folder at "/".
  EXPECT_FALSE(chooser.GoUp());
  EXPECT_FALSE(chooser.ChangeFolder(folder / "Presets/a.preset"));
  EXPECT_EQ(chooser.GetFolder(), "/");
}

}  // namespace
