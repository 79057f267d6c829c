/*
 * Checks which texts OpenDocument hands to the desktop opener and in what form, without starting a
 * real one. The fixture builds a temporary folder with a stub command and a data folder, points
 * PATH and SetDataFolder at them, and reads back the log the stub writes. A test therefore judges
 * both the return value and the arguments that arrived. Environment variables and the data folder
 * belong to the whole process, so SetUp sets them again before each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/SystemUtils.h"
#include "tests/serialization/TempFolder.h"

using Orvel::System::SystemUtils::OpenDocument;
using Orvel::System::SystemUtils::SetDataFolder;
using OrvelTest::CTempFolder;

namespace {

// Puts a stub "xdg-open" first on PATH; it records its arguments, NUL-separated, after their count.
class DocumentOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mTemp.Path().empty());
    ASSERT_EQ(mkdir((mTemp / "bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((mTemp / "data").c_str(), 0700), 0);
    const std::string stub = mTemp / "bin/xdg-open";
    // printf repeats its format for every argument, so the count and each argument end in their
    // own NUL. An argument cannot contain a NUL, which keeps the log unambiguous even with spaces
    // or line breaks inside.
    ASSERT_TRUE(CTempFolder::Write(stub,
                                   "#!/bin/sh\n"
                                   "printf '%s\\0' \"$#\" \"$@\" > \"$ORVEL_OPENER_LOG\"\n"
                                   "exit \"${ORVEL_OPENER_EXIT:-0}\"\n"));
    // The PATH search passes over a file without execute permission, so the stub would not be
    // found.
    ASSERT_EQ(chmod(stub.c_str(), 0700), 0);
    const char* path = std::getenv("PATH");
    // An unset PATH needs the fallback text, since a std::string must not be built from a null
    // pointer.
    setenv("PATH", (mTemp / "bin:" + std::string(path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    setenv("ORVEL_OPENER_LOG", Log().c_str(), 1);
    // An exit code set by another test in the same process would otherwise make the stub fail
    // here.
    unsetenv("ORVEL_OPENER_EXIT");
    SetDataFolder(Data().c_str());
  }
  // The folder setting outlives the fixture, while the temporary folder it names does not.
  void TearDown() override { SetDataFolder(nullptr); }

  std::string Log() const { return mTemp / "opener.log"; }
  std::string Data() const { return mTemp / "data"; }

  // The arguments the stub received, or none when it did not run.
  std::vector<std::string> Received() const {
    // If the log is missing, the stream starts in a failed state and the loop ends at once. The
    // NUL after the last argument adds no empty item, so n arguments give n + 1 items.
    std::ifstream in(Log(), std::ios::binary);
    std::vector<std::string> args;
    std::string item;
    while (std::getline(in, item, '\0')) args.push_back(item);
    return args;
  }

  // Accepted files reach the opener as resolved paths, so expected values are resolved too, in
  // case the temporary folder lies behind a symbolic link.
  static std::string Real(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
  }

  CTempFolder mTemp;
};

TEST_F(DocumentOpener, PassesTextUnchangedAsOneArgument) {
  // The name holds a space, a semicolon, a dollar sign and both kinds of quote, which a shell
  // would split on or expand.
  const std::string manual = Data() + "/manual v1; $HOME 'x' \"y\".pdf";
  ASSERT_TRUE(CTempFolder::Write(manual, "%PDF"));
  ASSERT_EQ(mkdir((Data() + "/Legal").c_str(), 0700), 0);
  // Web and mail addresses pass through as they are, apart from one pair of surrounding quotes,
  // which is removed. File texts arrive as real paths, and a file URL is decoded first: %20
  // becomes a space and %22 a double quote.
  struct Case {
    std::string text, argument;
  } cases[] = {
      {"https://example.com/a b;c$d'e\"f", "https://example.com/a b;c$d'e\"f"},
      {"http://x.org/?q=$(touch /tmp/x)`id`|cat", "http://x.org/?q=$(touch /tmp/x)`id`|cat"},
      {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
      {"mailto:support@example.com?subject=a;b&body=$x", "mailto:support@example.com?subject=a;b&body=$x"},
      {"\"https://example.com/quoted path\"", "https://example.com/quoted path"},
      {manual, Real(manual)},
      {"\"" + manual + "\"", Real(manual)},
      {"file://" + Real(Data()) + "/manual%20v1;%20$HOME%20'x'%20%22y%22.pdf", Real(manual)},
      // The legal texts' folder, the one folder opened.
      {Data() + "/Legal", Real(Data() + "/Legal")},
  };
  for (const Case& c : cases) {
    // Without this, a case in which the stub did not run could pass on the record of the case
    // before it.
    std::remove(Log().c_str());
    EXPECT_TRUE(OpenDocument(c.text.c_str())) << c.text;
    // The leading "1" is the argument count, which proves that the text was not split.
    EXPECT_EQ(Received(), (std::vector<std::string>{"1", c.argument})) << c.text;
  }
}

TEST_F(DocumentOpener, RefusesOtherSchemesAndFilesOutsideDataFolder) {
  ASSERT_TRUE(CTempFolder::Write(mTemp / "outside.pdf", "x"));
  // The link lies inside the data folder but leads out of it, so the decision has to rest on the
  // resolved target.
  ASSERT_EQ(symlink((mTemp / "outside.pdf").c_str(), (Data() + "/link.pdf").c_str()), 0);
  // This file can be opened by its full path, so refusing the bare name, or the URL with another
  // host, is due to how the text is written.
  ASSERT_TRUE(CTempFolder::Write(Data() + "/ok.pdf", "x"));
  ASSERT_EQ(mkdir((Data() + "/Other").c_str(), 0700), 0);
  const std::string refused[] = {
      "",
      "\"",
      "-h",
      "--help https://example.com",
      "javascript:alert(1)",
      "ftp://example.com/file",
      "https://",
      "mailto:",
      "https://example.com/\nsecond line",
      "/etc/passwd",
      "ok.pdf",
      Data(),
      Data() + "/link.pdf",
      Data() + "/Other",
      Data() + "/../outside.pdf",
      Data() + "/missing.pdf",
      "file:///etc/passwd",
      "file://otherhost" + Data() + "/ok.pdf",
      "file://" + Data() + "/ok%2",
  };
  for (const std::string& text : refused) {
    std::remove(Log().c_str());
    EXPECT_FALSE(OpenDocument(text.c_str())) << text;
    // A false result alone could also come from an opener that ran and failed; the empty log shows
    // it was not started.
    EXPECT_TRUE(Received().empty()) << text;
  }
  EXPECT_FALSE(OpenDocument(nullptr));

  SetDataFolder(nullptr);  // no data folder: no file at all
  EXPECT_FALSE(OpenDocument((Data() + "/ok.pdf").c_str()));
}

TEST_F(DocumentOpener, ReportsOpenerFailure) {
  setenv("ORVEL_OPENER_EXIT", "3", 1);
  EXPECT_FALSE(OpenDocument("https://example.com"));
  // The count and the address were logged, so the stub did run and the failure comes from its exit
  // code.
  EXPECT_EQ(Received().size(), 2u);
  // Now the command cannot be found at all, which has to be reported as failure too.
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(OpenDocument("https://example.com"));
}

}  // namespace
