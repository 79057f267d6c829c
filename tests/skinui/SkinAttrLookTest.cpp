// What a person sees: text drawers styled through nested elements, drawn into a picture beside the test
// (skinattr-text-styles.png) to be looked at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/ui/CSkinUIFactory.h"
#include "datamodel/objects/CCaptureString.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "graphics/text/CTextDrawer.h"
#include "tests/skinui/SkinAttrFixture.h"
#include "tools/common/BitmapPng.h"

namespace OrvelTest {
namespace {

// Parses a skin of nested styles, lets a hook build one styled text drawer per PROBE, checks the
// font heights and colours, then paints the drawers in rows and writes them as a PNG. This struct
// carries one drawer from the parse to the painting. The drawer is built on the text, so the text
// is declared first and destroyed last. Both sit behind pointers, which keeps their addresses
// while the struct moves into a growing vector.
struct CShownText {
  std::unique_ptr<Orvel::DataModel::Objects::CCaptureText> text;
  std::unique_ptr<Orvel::Graphics::CTextDrawer> drawer;
  int height;
  std::uint32_t color;
};

TEST_F(SkinAttrTest, NestedStylesLook) {
  std::vector<CShownText> shown;
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    CShownText one;
    one.text = std::make_unique<Orvel::DataModel::Objects::CCaptureText>();
    one.text->SetValue(attributes.GetValue("label"));
    one.drawer = std::make_unique<Orvel::Graphics::CTextDrawer>(*one.text);
    Handler().ApplyTextAttributes(*one.drawer, attributes);
    // Height and colour are read inside the hook, because the context holds this element's style
    // just while the parser stands at it.
    one.height = Handler().GetContext().GetCurrentFont()->GetHeight();
    one.color = Handler().GetContext().GetCurrentTextColor();
    shown.push_back(std::move(one));
  });
  ASSERT_TRUE(
      Parse("<COLUMN font_size=\"14\" text_color=\"#202020\">"
            "<PROBE label=\"Parent: 14 px, dark, centred\"/>"
            "<ROW font_size=\"+4\" text_color=\"#c02020\">"
            "<PROBE label=\"+4: 18 px, red, left\" text_h_align=\"left\"/>"
            "<COLUMN font_size=\"150%\" text_color=\"#2040c0\" font_weight=\"bold\">"
            "<PROBE label=\"150%: 27 px, blue, bold, right\" text_h_align=\"right\"/></COLUMN>"
            "<PROBE label=\"After the child: 18 px, red, right\" text_h_align=\"right\"/></ROW>"
            "<PROBE label=\"Back to the parent: 14 px, dark, bottom\" text_v_align=\"bottom\"/></COLUMN>"));
  ASSERT_EQ(shown.size(), 5u);
  // The row adds 4 to 14 for 18, its column takes 150% of 18 for 27, and closing each element
  // brings back 18 and then 14.
  const std::vector<int> heights = {14, 18, 27, 18, 14};
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].height, heights[i]) << i;
  EXPECT_EQ(shown[3].color, shown[1].color) << "the row's colour is back after its child";
  EXPECT_EQ(shown[4].color, shown[0].color);

  constexpr int kWidth = 420;
  constexpr int kRow = 44;
  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(kWidth, kRow * 5), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  for (size_t i = 0; i < shown.size(); ++i) {
    surface->SetFillColor(i % 2 == 0 ? Orvel::Graphics::CRGBColor{240, 240, 232}
                                     : Orvel::Graphics::CRGBColor{224, 228, 236});
    surface->FillRectangle(Orvel::Core::C2DRectangle(0, static_cast<int>(i) * kRow, kWidth, kRow));
    // With fitting off, the drawer keeps a box of 404 x 38, which gives right and bottom alignment
    // room to show.
    shown[i].drawer->SetFitToText(false);
    shown[i].drawer->SetSize(Orvel::Core::C2DSize(kWidth - 16, kRow - 6));
    // Without the saved state, each row's shift would add to the next one's and move its
    // background too.
    surface->SaveState();
    surface->Translate(Orvel::Core::C2DVector(8, static_cast<int>(i) * kRow + 3));
    shown[i].drawer->Draw(*surface, nullptr);
    surface->RestoreState();
  }
  // The surface is given up before the bitmap it draws into is written out.
  surface.reset();
  EXPECT_TRUE(Orvel::Tools::WriteBitmapPng(bitmap, "skinattr-text-styles.png", "skinui_attr_look_tests"));
}

}  // namespace
}  // namespace OrvelTest
