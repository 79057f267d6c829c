// "cursor" naming a cursor file in the skin's folder, on a server: a good file becomes the widget's cursor, a
// truncated one warns once and leaves the default cursor, and the skin opens either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/light/CTextLightWidget.h"
#include "platform/windowing/ICursor.h"
#include "tests/serialization/TempFolder.h"
#include "tests/skinui/CSkinUIElementsHandlerTestAccess.h"
#include "tests/skinui/SkinAttrFixture.h"
#include "tests/support/CursorFiles.h"

// Last: Xlib's macros clash with names of the headers above.
#include "platform/x11/CXFileCursor.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {
namespace {

using Orvel::GUI::LightWidgets::CTextLightWidget;

class SkinFileCursorServer : public SkinAttrTest {
 protected:
  void SetUp() override {
    if (!AnchorDisplay()) GTEST_SKIP() << "no X server";
    // A user of the library's connection, as the skin's window is.
    mConnection = Orvel::GUI::X11::CXLibraryConnection::Get().Acquire();
    ASSERT_TRUE(mConnection);
  }
  void TearDown() override {
    window.GetFakeSkinUI().Disconnect();
    for (const std::string& path : mFiles) std::remove(path.c_str());
    if (mConnection) Orvel::GUI::X11::CXLibraryConnection::Get().Release();
  }
  void File(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(CTempFolder::Write(path, bytes));
    mFiles.push_back(path);
  }
  CTextLightWidget* Text(int index) {
    int n = 0;
    for (const auto& widget : window.GetFakeSkinUI().GetLightWidgets()) {
      auto* text = dynamic_cast<CTextLightWidget*>(widget.get());
      if (text != nullptr && n++ == index) return text;
    }
    return nullptr;
  }

 private:
  std::shared_ptr<Orvel::GUI::X11::CXConnection> mConnection;
  std::vector<std::string> mFiles;
};

TEST_F(SkinFileCursorServer, AGoodCursorFileIsTheWidgetsCursorABrokenOneFallsBackWithAWarning) {
  const std::string good = MakeCursorFile(24, 2, 0xFF20A040u);
  File("pointer.cursor", good);
  File("broken.cursor", good.substr(0, good.size() / 2));
  ASSERT_TRUE(Parse(R"(<TEXT value="good" cursor="pointer.cursor"/><TEXT value="broken" cursor="broken.cursor"/>)"))
      << ::testing::PrintToString(Texts());
  ASSERT_NE(Text(0), nullptr);
  ASSERT_NE(Text(1), nullptr);
  Orvel::GUI::ICursor* loaded = Text(0)->GetCursor();
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetNativeCursor(), nullptr);
  EXPECT_NE(loaded->GetNativeCursor()->GetHandle(), 0u);
  const Orvel::GUI::ICursor* fallback = Text(1)->GetCursor();
  EXPECT_TRUE(fallback == nullptr || fallback->GetNativeCursor() == nullptr) << "the default cursor";
  EXPECT_EQ(Count("'" + folder + "/broken.cursor': could not load cursor. Using default cursor instead."), 1);
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), 1);
}

// One picture under 65,536 table entries: 2.7 MB on disk, 128 GB once decoded. Refused from its counts, once.
TEST_F(SkinFileCursorServer, ACursorFileThatWouldDecodeTooMuchWarnsOnceAndLeavesTheDefaultCursor) {
  File("bomb.cursor", MakeSharedPictureCursorFile(700, std::vector<std::uint32_t>(65536, 700)));
  ASSERT_TRUE(Parse(R"(<TEXT value="bomb" cursor="bomb.cursor"/>)")) << ::testing::PrintToString(Texts());
  ASSERT_NE(Text(0), nullptr);
  const Orvel::GUI::ICursor* fallback = Text(0)->GetCursor();
  EXPECT_TRUE(fallback == nullptr || fallback->GetNativeCursor() == nullptr) << "the default cursor";
  EXPECT_EQ(Count("'" + folder + "/bomb.cursor': could not load cursor. Using default cursor instead."), 1);
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), 1);
}

// A file named by four hundred elements is decoded and sent to the server once; every widget shows that one cursor.
// Files past the skin's cursor budget keep the default cursor, with one warning naming the first.
TEST_F(SkinFileCursorServer, EachCursorFileIsDecodedOncePerSkinAndTheSkinsCursorsHaveABudget) {
  // One 64-pixel picture under eight entries of one size: 128 KiB decoded each.
  const std::string animated = MakeSharedPictureCursorFile(64, std::vector<std::uint32_t>(8, 64));
  for (const char* name : {"a.cursor", "b.cursor", "c.cursor"}) File(name, animated);
  Orvel::AppEngine::CSkinUIElementsHandlerTestAccess::GetContext(Handler()).GetCursorFiles().limit = 300u << 10;
  std::string body;
  for (int i = 0; i < 400; ++i) body += R"(<TEXT value="a" cursor="a.cursor"/>)";
  body +=
      R"(<TEXT value="b" cursor="b.cursor"/><TEXT value="c" cursor="c.cursor"/><TEXT value="c" cursor="c.cursor"/>)";
  const std::uint64_t decodes = Orvel::GUI::X11::CXFileCursor::GetDecodeCount();
  ASSERT_TRUE(Parse(body)) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Orvel::GUI::X11::CXFileCursor::GetDecodeCount(), decodes + 2) << "a and b once each, c not at all";
  ASSERT_NE(Text(0), nullptr);
  ASSERT_NE(Text(402), nullptr);
  const std::uintptr_t shared = Text(0)->GetCursor()->GetNativeCursor()->GetHandle();
  EXPECT_NE(shared, 0u);
  EXPECT_EQ(Text(399)->GetCursor()->GetNativeCursor()->GetHandle(), shared);
  EXPECT_NE(Text(400)->GetCursor()->GetNativeCursor()->GetHandle(), shared);
  const Orvel::GUI::ICursor* refused = Text(401)->GetCursor();
  EXPECT_TRUE(refused == nullptr || refused->GetNativeCursor() == nullptr) << "the default cursor";
  EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), 1) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Count("2 cursors left at the default: past the 64 cursor files or the 0 MiB of pictures a skin's "
                  "cursors may take, the first '" +
                  folder + "/c.cursor'"),
            1)
      << ::testing::PrintToString(Texts());
}

}  // namespace
}  // namespace OrvelTest
