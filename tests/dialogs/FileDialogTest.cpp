/*
 * Drives the open and save file dialogs without a window and compares the requests they build and
 * the paths they hand back. DoModal asks an installed responder first and turns to a view only
 * when the responder has nothing to say. A chosen path then gets the default extension, and a
 * confirmation, if set, may turn it down. The path handed back is an array that the caller frees
 * with delete[]. Views and responders installed globally are plain pointers to locals of a test,
 * so the test sets them back to null before it ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gui/dialogs/CFileDialog.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/IDialogResponder.h"

namespace {

using Orvel::GUI::Dialogs::CFileDialogRequest;
using Orvel::GUI::Dialogs::CFileOpenDialog;
using Orvel::GUI::Dialogs::CFileSaveDialog;
using Orvel::GUI::Dialogs::EDialogOutcome;
using Orvel::GUI::Dialogs::IDialogResponder;
using Orvel::GUI::Dialogs::IFileDialogView;
using Types = std::optional<std::vector<std::string>>;

// Copies the request, so a test can read it after DoModal has returned. The answer is written
// whatever the outcome, so a cancelled run can still carry a path that the dialog has to ignore.
class CFakeView : public IFileDialogView {
 public:
  EDialogOutcome Run(const CFileDialogRequest& request, std::string& path) override {
    ++runs;
    last = request;
    path = answer;
    return outcome;
  }
  EDialogOutcome outcome = EDialogOutcome::kChosen;
  std::string answer;
  int runs = 0;
  CFileDialogRequest last;
};

// Keeps a null list apart from an empty one: null becomes an empty optional, while a list without
// entries becomes an optional that holds an empty vector, and the two compare as different.
Types TypesOf(const std::vector<std::string>* types) {
  return types != nullptr ? Types(*types) : Types();
}

// Patterns add up over calls, but one that is not "*." with an extension drops the whole filter:
// "*.xml" followed by "*" ends as null, not as xml. A stray semicolon does the same, since it
// leaves an empty pattern beside the good one. An empty string as the only call gives a list that
// exists but has no entries, and after "*.xml" it changes nothing, just like null.
TEST(FileDialog, FileTypesParseAndAccumulate) {
  struct Case {
    std::vector<const char*> calls;
    Types expected;
  };
  const std::vector<Case> cases = {
      {{}, Types()},
      {{"*.preset"}, Types({"preset"})},
      {{"*.xml;*.vst"}, Types({"xml", "vst"})},
      {{"*.xml", "*.vst"}, Types({"xml", "vst"})},
      {{"*.xml;"}, Types()},
      {{";*.xml"}, Types()},
      {{"*"}, Types()},
      {{"*.*"}, Types()},
      {{"*.xml", "*"}, Types()},
      {{""}, Types(std::vector<std::string>())},
      {{"*.xml", ""}, Types({"xml"})},
      {{"*.xml", nullptr}, Types({"xml"})},
      // Plain text: nothing expands or runs.
      {{"*.[ab];*.$(touch x);*.`id`"}, Types({"[ab]", "$(touch x)", "`id`"})},
  };
  for (const Case& c : cases) {
    CFileSaveDialog dialog;
    std::string shown;
    for (const char* patterns : c.calls) {
      dialog.SetFileTypes("Files", patterns);
      // Builds the text shown on failure. Null is tested first because adding a null char pointer
      // to a std::string is undefined.
      shown += patterns != nullptr ? std::string("\"") + patterns + "\" " : "null ";
    }
    EXPECT_EQ(TypesOf(dialog.GetAllowedTypes()), c.expected) << shown;
  }
}

// With a null or empty folder the file is cut after its last separator, and the front part becomes
// the folder, slash included. A folder that is set leaves the file whole, even if it is an
// absolute path. Separators are made uniform on the way: the text a\b//c becomes a/b/c, so the
// folder is "a/b/" and the file "c".
TEST(FileDialog, InitialFileSplitsWhenNoFolderIsSet) {
  struct Case {
    const char* folder;
    const char* file;
    std::string expectedFolder;
    std::string expectedFile;
  };
  const std::vector<Case> cases = {
      {nullptr, "/home/me/Presets/Preset File", "/home/me/Presets/", "Preset File"},
      {"", "Preset File", "", "Preset File"},
      {"/start", "/other/x.preset", "/start", "/other/x.preset"},
      {nullptr, "a\\b//c", "a/b/", "c"},
      {"//x\\\\y/", nullptr, "/x/y/", ""},
      {nullptr, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    CFakeView view;
    // Cancelling yields no path to free, and the request is all that matters here.
    view.outcome = EDialogOutcome::kCancelled;
    CFileOpenDialog dialog;
    dialog.SetView(&view);
    dialog.SetInitialFolder(c.folder);
    dialog.SetInitialFile(c.file);
    char* path = nullptr;
    dialog.DoModal(nullptr, path);
    // If the view never ran, its last request would hold only defaults, and the comparisons below
    // would say nothing about the dialog.
    ASSERT_EQ(view.runs, 1);
    EXPECT_EQ(view.last.folder, c.expectedFolder) << (c.file ? c.file : "null");
    EXPECT_EQ(view.last.file, c.expectedFile) << (c.file ? c.file : "null");
  }
}

TEST(FileDialog, RequestCarriesKindTitleTypesAndFlag) {
  CFakeView view;
  view.outcome = EDialogOutcome::kCancelled;
  CFileSaveDialog save;
  save.SetView(&view);
  save.SetTitle("Save Preset");
  save.SetFileTypes("Presets Files (*.preset)", "*.preset");
  save.SetDefaultExtension("preset");
  save.SetTreatPackagesAsFolders(false);
  save.SetReservedFlag(true);
  char* path = nullptr;
  save.DoModal(nullptr, path);
  EXPECT_EQ(view.last.kind, CFileDialogRequest::EKind::kSave);
  EXPECT_EQ(view.last.title, std::optional<std::string>("Save Preset"));
  EXPECT_EQ(view.last.types, Types({"preset"}));
  EXPECT_EQ(view.last.defaultExtension, "preset");
  EXPECT_FALSE(view.last.treatPackagesAsFolders);

  // The same view serves both dialogs and overwrites its last request, so the checks on the save
  // dialog have to come before this one runs.
  CFileOpenDialog open;
  open.SetView(&view);
  open.SetTitle("x");
  // Null takes the earlier title back: the request then carries no title at all, which is not the
  // same as an empty one.
  open.SetTitle(nullptr);
  open.DoModal(nullptr, path);
  EXPECT_EQ(view.last.kind, CFileDialogRequest::EKind::kOpen);
  EXPECT_FALSE(view.last.title.has_value());
  EXPECT_FALSE(view.last.types.has_value());
  // The open dialog never touched this switch, so this checks its default, which is the opposite
  // of what the save dialog was given.
  EXPECT_TRUE(view.last.treatPackagesAsFolders);
}

// Only the part after the last slash is searched for a dot, and any dot there counts, even a
// trailing one: "x." stays as it is, while "x" becomes "x.preset". A null or empty extension adds
// nothing.
TEST(FileDialog, DefaultExtensionGoesOnWhenTheNameHasNoDot) {
  struct Case {
    const char* extension;
    std::string chosen;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"preset", "/home/me/Presets/x", "/home/me/Presets/x.preset"},
      // A dotted folder is no extension.
      {"preset", "/home/me/my.presets/x", "/home/me/my.presets/x.preset"},
      {"preset", "/home/me/x.xml", "/home/me/x.xml"},
      {"preset", "/home/me/x.", "/home/me/x."},
      {"preset", "x", "x.preset"},
      {"", "/home/me/x", "/home/me/x"},
      {nullptr, "/home/me/x", "/home/me/x"},
  };
  for (const Case& c : cases) {
    CFakeView view;
    view.answer = c.chosen;
    CFileSaveDialog dialog;
    dialog.SetView(&view);
    dialog.SetDefaultExtension(c.extension);
    char* path = nullptr;
    ASSERT_TRUE(dialog.DoModal(nullptr, path)) << c.chosen;
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), c.expected);
    // DoModal allocated the array for the caller, and each case gets its own.
    delete[] path;
  }
}

TEST(FileDialog, NoChoiceGivesFalseAndNullPath) {
  struct Case {
    const char* what;
    bool installView;
    EDialogOutcome outcome;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"cancelled", true, EDialogOutcome::kCancelled, "/ignored"},
      {"not shown", true, EDialogOutcome::kNotShown, ""},
      {"chosen without a path", true, EDialogOutcome::kChosen, ""},
      {"no view at all", false, EDialogOutcome::kChosen, "/x"},
  };
  for (const Case& c : cases) {
    CFakeView view;
    view.outcome = c.outcome;
    view.answer = c.answer;
    CFileOpenDialog dialog;
    // The extension makes the empty answer a sharper case: if it were added before the check for
    // emptiness, ".preset" would come back as a chosen path.
    dialog.SetDefaultExtension("preset");
    // Without this call the dialog has neither a view of its own nor an installed one.
    if (c.installView) dialog.SetView(&view);
    // Starting from a pointer that is not null proves that DoModal clears it. The array is a
    // local, so nothing here may delete it.
    char stale[] = "stale";
    char* path = stale;
    EXPECT_FALSE(dialog.DoModal(nullptr, path)) << c.what;
    EXPECT_EQ(path, nullptr) << c.what;
  }
}

// Gives the same answer on each call until the test changes it, and keeps only the kind of the
// request.
class CQueueResponder : public IDialogResponder {
 public:
  EFileAnswer TakeFileDialogAnswer(const CFileDialogRequest& request, std::string& path) override {
    asked = request.kind;
    path = answerPath;
    return answer;
  }
  bool TakeMessageBoxAnswer(const Orvel::GUI::CMessageBoxModel& /*box*/, int& /*button*/) override { return false; }
  EFileAnswer answer = EFileAnswer::kNone;
  std::string answerPath;
  // Starts as kOpen, so finding kSave later proves that the save dialog really asked.
  CFileDialogRequest::EKind asked = CFileDialogRequest::EKind::kOpen;
};

TEST(FileDialog, ResponderAnswersBeforeTheViewShows) {
  CFakeView view;
  view.answer = "/from/view";
  Orvel::GUI::Dialogs::SetFileDialogView(&view);
  CQueueResponder responder;
  Orvel::GUI::Dialogs::SetDialogResponder(&responder);

  CFileSaveDialog dialog;
  dialog.SetDefaultExtension("preset");
  char* path = nullptr;
  responder.answer = IDialogResponder::EFileAnswer::kPath;
  responder.answerPath = "/from/responder";
  ASSERT_TRUE(dialog.DoModal(nullptr, path));
  // A path from the responder gets the default extension just as one from the view does.
  EXPECT_STREQ(path, "/from/responder.preset");
  EXPECT_EQ(responder.asked, CFileDialogRequest::EKind::kSave);
  EXPECT_EQ(view.runs, 0);
  delete[] path;

  responder.answer = IDialogResponder::EFileAnswer::kCancel;
  EXPECT_FALSE(dialog.DoModal(nullptr, path));
  // Cancelling replaces the address that was freed above with null.
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(view.runs, 0);

  // Nothing queued: the installed view shows as usual.
  responder.answer = IDialogResponder::EFileAnswer::kNone;
  ASSERT_TRUE(dialog.DoModal(nullptr, path));
  EXPECT_STREQ(path, "/from/view.preset");
  EXPECT_EQ(view.runs, 1);
  delete[] path;

  Orvel::GUI::Dialogs::SetDialogResponder(nullptr);
  Orvel::GUI::Dialogs::SetFileDialogView(nullptr);
}

// Answers each file dialog question with the next path of its list ("" cancels), then with nothing.
class CPathsResponder : public IDialogResponder {
 public:
  EFileAnswer TakeFileDialogAnswer(const CFileDialogRequest& /*request*/, std::string& path) override {
    // An exhausted list is no cancel: kNone sends the dialog on to its view.
    if (paths.empty()) return EFileAnswer::kNone;
    // Copied before the erase, because front() refers into the list that is about to change.
    path = paths.front();
    paths.erase(paths.begin());
    return path.empty() ? EFileAnswer::kCancel : EFileAnswer::kPath;
  }
  bool TakeMessageBoxAnswer(const Orvel::GUI::CMessageBoxModel& /*box*/, int& /*button*/) override { return false; }
  std::vector<std::string> paths;
};

// One DoModal call may ask several times. In the second row "/f/a" becomes "/f/a.preset" and is
// turned down, then "/f/b.preset" is asked about and taken. A cancel or a missing answer after a
// refusal ends the call without a path.
TEST(FileDialog, AChoiceTheConfirmationTurnsDownLeavesTheDialogOpenForTheNext) {
  struct Row {
    std::vector<std::string> answers;
    std::vector<bool> confirm;  // the confirmation's answers in turn
    std::vector<std::string> asked;
    const char* chosen;  // null: none
  };
  const Row rows[] = {
      {{"/f/a"}, {true}, {"/f/a.preset"}, "/f/a.preset"},
      {{"/f/a", "/f/b.preset"}, {false, true}, {"/f/a.preset", "/f/b.preset"}, "/f/b.preset"},
      {{"/f/a", ""}, {false}, {"/f/a.preset"}, nullptr},
      // Nothing more answered and no view: not shown.
      {{"/f/a"}, {false}, {"/f/a.preset"}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.asked.size());
    CPathsResponder responder;
    responder.paths = row.answers;
    Orvel::GUI::Dialogs::SetDialogResponder(&responder);
    CFileSaveDialog dialog;
    dialog.SetDefaultExtension("preset");
    std::vector<std::string> asked;
    // The row is const, so the answers are used up from a copy.
    std::vector<bool> answers = row.confirm;
    dialog.SetConfirmChoice([&](const std::string& path) {
      asked.push_back(path);
      // A question beyond the expected ones is recorded and turned down, so it shows up as a
      // difference in the asked list.
      const bool yes = !answers.empty() && answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return yes;
    });
    char* path = nullptr;
    EXPECT_EQ(dialog.DoModal(nullptr, path), row.chosen != nullptr);
    // EXPECT_STREQ accepts null and treats two nulls as equal, so rows without a choice need no
    // branch. The delete[] below does nothing on null either.
    EXPECT_STREQ(path, row.chosen);
    EXPECT_EQ(asked, row.asked);
    delete[] path;
    // The responder dies with this round of the loop, so it must be uninstalled here and not after
    // the loop.
    Orvel::GUI::Dialogs::SetDialogResponder(nullptr);
  }
}

}  // namespace
