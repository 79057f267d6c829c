// State images, bindings by id with a prefix, viewer and control attributes and their publications, read from
// small skins in a folder of test-made pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "datamodel/controls/CParamControl.h"
#include "graphics/bitmaps/IBitmap.h"
#include "graphics/drawers/CPushableImageWidgetGraphics.h"
#include "graphics/images/IImage.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/light/CLightWidget.h"
#include "tests/images/PngFixtures.h"  // NOLINT(misc-include-cleaner)
#include "tests/skinui/SkinAttrFixture.h"
#include "widgets/CPushableWidgetState.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::SkinObject::ConstParam;
using Orvel::AppEngine::SkinObject::Param;

// Tests the attribute groups that parameter widgets share: state images, parameter bindings,
// control attributes and the pushed state. A PROBE element in a small skin passes its attributes
// to a callback, which calls one handler method on them; the test then checks the object filled,
// the warnings logged and the names published. Callbacks and requested names are therefore set
// before Parse. Pictures differ in width, so a width tells which file was loaded. Locals that a
// skin has been bound to are released by disconnecting it before they go out of scope.
PngSpec Picture(int width, int height, bool alpha) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colourType = alpha ? 6 : 2;
  spec.pixel = alpha ? std::vector<unsigned>{200, 10, 10, 128} : std::vector<unsigned>{10, 200, 10};
  return spec;
}

class SkinImagesTest : public SkinAttrTest {
 protected:
  SkinImagesTest() {
    // Sizes tell the pictures apart.
    Picture("alpha.png", 4, 3, true);
    // The mask has the size of the opaque picture it is laid over, 5 x 2.
    Picture("opaque.png", 5, 2, false);
    Picture("mask.png", 5, 2, false);
    Picture("mouse.png", 6, 6, false);
    // The width carries the state number: s0.png is 10 wide and s4.png is 14.
    for (int i = 0; i < 5; ++i) Picture("s" + std::to_string(i) + ".png", 10 + i, 10, false);
    // A complete picture whose width alone makes it unusable, unlike the truncated file below.
    Picture("wide.png", 40000, 1, false);
    std::vector<std::uint8_t> bytes = ReadBytes(folder + "/opaque.png");
    // Half of a real picture: the file opens and starts correctly, but its data ends early.
    bytes.resize(bytes.size() / 2);
    WriteBytes(folder + "/truncated.png", bytes);
    // A folder where a picture is expected, so that the name exists but cannot be read as a file.
    mkdir((folder + "/sub").c_str(), 0700);
  }
  ~SkinImagesTest() override {
    for (const std::string& name : mNames) std::remove((folder + "/" + name).c_str());
    rmdir((folder + "/sub").c_str());
    // The process-wide cache must not answer the next test from these files.
    Orvel::GUI::CResourcesManager::GetInstance().Release(true);
  }
  // Records only files that were written, for the destructor to remove. A failed assertion leaves
  // this helper but not the constructor that called it.
  void Picture(const std::string& name, int width, int height, bool alpha) {
    // The member function hides the free function of the same name, hence the qualified call.
    ASSERT_TRUE(WritePng(folder + "/" + name, OrvelTest::Picture(width, height, alpha)));
    mNames.push_back(name);
  }

 private:
  // Listed from the start because it is written directly and not through Picture.
  std::vector<std::string> mNames{"truncated.png"};
};

struct Loaded {
  bool alpha = false;
  int width = 0;      // of the image, 0 without one
  int maskWidth = 0;  // of the mouse mask, 0 without one
};

TEST_F(SkinImagesTest, StateImagesTakeTheirMasksAndAFileGivingNoPictureWarnsOnce) {
  std::vector<Loaded> loaded;
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    std::unique_ptr<Orvel::Graphics::ISharedImage> image;
    std::unique_ptr<Orvel::Graphics::ISharedBitmap> mouse;
    Loaded one;
    // The two parts join into "image_hover", and the mask attributes add their endings to that.
    // The result tells whether the image has alpha.
    one.alpha = Handler().LoadStateImage(attributes, {"image", "_hover"}, image, mouse);
    one.width = image != nullptr ? image->GetSize().width : 0;
    one.maskWidth = mouse != nullptr ? mouse->GetSize().width : 0;
    loaded.push_back(one);
  });
  struct Case {
    const char* attributes;
    Loaded want;
    const char* warning;  // null: no message
  };
  // Without a mask of its own, the mouse mask comes from the image's alpha: 4 for alpha.png, none
  // for opaque.png. A separate mouse mask wins over it, giving 6. A mask picture supplies the
  // alpha and so the mouse mask as well, giving 5. An unreadable mask costs only the mask; the
  // image stays at 5.
  const Case cases[] = {
      {"image_hover=\"alpha.png\"", {true, 4, 4}, nullptr},  // its own alpha
      {"image_hover=\"opaque.png\"", {false, 5, 0}, nullptr},
      {"image_hover=\"opaque.png\" image_hover_mouse_mask=\"mouse.png\"", {false, 5, 6}, nullptr},
      {"image_hover=\"alpha.png\" image_hover_mouse_mask=\"mouse.png\"", {true, 4, 6}, nullptr},
      {"image_hover=\"opaque.png\" image_hover_mask=\"mask.png\"", {true, 5, 5}, nullptr},  // alpha from the mask
      {"image=\"alpha.png\"", {false, 0, 0}, nullptr},  // only the joined name counts
      {"image_hover=\"\"", {false, 0, 0}, nullptr},
      {"image_hover=\"missing.png\"", {false, 0, 0}, "PROBE, 'image_hover': no picture from 'missing.png'"},
      {"image_hover=\"../../x.png\"", {false, 0, 0}, "PROBE, 'image_hover': no picture from '../../x.png'"},
      {"image_hover=\"/etc/hostname\"", {false, 0, 0}, "PROBE, 'image_hover': no picture from '/etc/hostname'"},
      {"image_hover=\"sub\"", {false, 0, 0}, "PROBE, 'image_hover': no picture from 'sub'"},
      {"image_hover=\"wide.png\"", {false, 0, 0}, "PROBE, 'image_hover': no picture from 'wide.png'"},
      {"image_hover=\"truncated.png\"", {false, 0, 0}, "PROBE, 'image_hover': no picture from 'truncated.png'"},
      {"image_hover=\"opaque.png\" image_hover_mask=\"nomask.png\"",
       {false, 5, 0},
       "PROBE, 'image_hover_mask': no picture from 'nomask.png'"},
      {"image_hover=\"opaque.png\" image_hover_mouse_mask=\"sub\"",
       {false, 5, 0},
       "PROBE, 'image_hover_mouse_mask': no picture from 'sub'"},
  };
  for (const Case& c : cases) {
    loaded.clear();
    log.Clear();
    Parse(std::string("<PROBE ") + c.attributes + "/>");
    // One element must call the probe exactly once, which also makes the reads of the first entry
    // below valid.
    ASSERT_EQ(loaded.size(), 1u) << c.attributes;
    EXPECT_EQ(loaded[0].alpha, c.want.alpha) << c.attributes;
    EXPECT_EQ(loaded[0].width, c.want.width) << c.attributes;
    EXPECT_EQ(loaded[0].maskWidth, c.want.maskWidth) << c.attributes;
    // Counting by type catches a second warning with another text, which the check of the exact
    // message would miss.
    EXPECT_EQ(CountOfType(Orvel::Core::kMessageWarning), c.warning != nullptr ? 1 : 0) << c.attributes;
    if (c.warning != nullptr) {
      EXPECT_EQ(Count(c.warning), 1) << c.attributes;
    }
  }
}

// A widget with nothing to draw, enough to be the owner that a pushed state needs.
class CPlainLight : public Orvel::GUI::CLightWidget {
 public:
  Orvel::Graphics::I2DGraphics* GetGraphics() override { return nullptr; }
};

// The catalogue's indices are 0 disabled, 1 normal, 2 focus, 3 hover and 4 pushed, which is
// neither the order of the attributes in the skin nor the order in which the files are read.
TEST_F(SkinImagesTest, PushableImagesFillTheirStatesInOrderAndMissingOnesStayEmpty) {
  CPlainLight widget;
  Orvel::DataModel::GUIWidgets::CPushableWidgetState state(&widget);
  Orvel::DataModel::GUIWidgets::CPushableImageWidgetGraphics graphics(state);
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    // A missing picture does not make the call fail; its state stays empty and a warning is
    // logged.
    EXPECT_TRUE(Handler().LoadPushableImages(graphics, attributes));
  });
  // s<state>.png is 10 + state wide; the pushed picture is missing.
  Parse(
      "<PROBE image=\"s1.png\" image_disabled=\"s0.png\" image_hover=\"s3.png\" image_focus=\"s2.png\" "
      "image_pushed=\"gone.png\"/>");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(graphics.GetCatalog().GetImageSize(i).width, 10 + i) << i;
  EXPECT_EQ(graphics.GetCatalog().GetImage(4), nullptr);
  // The widest picture loaded is s3.png, 10 + 3.
  EXPECT_EQ(graphics.GetSize().width, 13) << "the drawer takes the size of its largest image";

  // The missing pushed picture has already logged a warning, which would otherwise head the list
  // compared below.
  log.Clear();
  // With every picture missing, each state leaves one warning, so the log shows the order of
  // reading.
  Parse("<PROBE image=\"a\" image_disabled=\"b\" image_hover=\"c\" image_focus=\"d\" image_pushed=\"e\"/>");
  const std::vector<std::string> order = {
      "PROBE, 'image': no picture from 'a'", "PROBE, 'image_disabled': no picture from 'b'",
      "PROBE, 'image_hover': no picture from 'c'", "PROBE, 'image_focus': no picture from 'd'",
      "PROBE, 'image_pushed': no picture from 'e'"};
  std::vector<std::string> warnings;
  for (int i = 0; i < log.GetEntryCount(); ++i) {
    if (log.GetEntry(i).type == Orvel::Core::kMessageWarning) warnings.emplace_back(log.GetEntry(i).text.GetText());
  }
  EXPECT_EQ(warnings, order) << "read in the order 1, 0, 3, 2, 4";
}

TEST_F(SkinAttrTest, PrefixedBindingFollowsItsParameterUntilTheSkinDisconnects) {
  auto& model = window.GetFakeSkinUI().GetSkinModel();
  // The control starts on the model's placeholder parameter, which also marks it as unbound in the
  // checks below.
  Orvel::DataModel::Controls::CParamControl control(model.GetParamNotFound());
  // With the prefix "x_" only x_param_id is read. The plain param_id names a parameter that does
  // not exist and must have no effect.
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    Handler().BindParam(control, attributes, "x_");
  });
  Request({"gain"});
  ASSERT_TRUE(Parse("<PARAM id=\"gain\" max=\"10\" default=\"4\"/><PROBE x_param_id=\"gain\" param_id=\"nothing\"/>"));
  EXPECT_NE(&control.GetControlledParam(), &model.GetParamNotFound());
  EXPECT_EQ(control.GetControlledParam().GetValue(), 4.0);
  window.GetFakeSkinUI().Disconnect();
  // After the skin disconnects, the control is back on the placeholder and no longer refers to a
  // parameter of that skin.
  EXPECT_EQ(&control.GetControlledParam(), &model.GetParamNotFound());
}

TEST_F(SkinAttrTest, ControlGroupReadsPrefixedAttributesAndPublishesPrefixedNames) {
  auto& model = window.GetFakeSkinUI().GetSkinModel();
  Orvel::DataModel::Controls::CParamControl control(model.GetParamNotFound());
  bool result = false;
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    result = Handler().ApplyControlAttributes(control, attributes, "x_");
  });
  // The third name is requested although it must not appear: its absence then proves that the
  // prefix is part of the name, not that nobody asked for it.
  Request({"gain.x_zoom", "gain.x_value", "gain.zoom"});
  ASSERT_TRUE(
      Parse("<PROBE id=\"gain\" x_zoom=\"3\" zoom=\"7\" x_fine_ratio=\"0\" x_max_zoom=\"4\" "
            "x_positions_count=\"-1\" x_scale=\"log\"/>"));
  EXPECT_TRUE(result);
  // The prefixed 3 is taken and the plain 7 ignored. It lies below x_max_zoom, so it is not
  // limited here.
  EXPECT_EQ(control.GetZoom(), 3.0);
  EXPECT_EQ(control.GetFineRatio(), 1) << "below 1 acts as 1";
  const auto& dictionary = Handler().GetModelFactory().GetLookupDictionary();
  const auto* zoom = Orvel::AppEngine::FindSkinModelObject<Param>(&dictionary, "gain.x_zoom", false);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->GetInfo().GetMax(), 4.0) << "up to x_max_zoom";
  EXPECT_EQ(zoom->GetValue(), 3.0);
  EXPECT_NE(Orvel::AppEngine::FindSkinModelObject<Param>(&dictionary, "gain.x_value", false), nullptr);
  EXPECT_EQ(Orvel::AppEngine::FindSkinModelObject<ConstParam>(&dictionary, "gain.zoom", false), nullptr)
      << "only prefixed names";
  EXPECT_EQ(window.GetFakeSkinUI().editSources.size(), 1u) << "the skin follows the control's edits";
  // The control is a local and the skin still follows its edits, so the two are separated before
  // the control is destroyed.
  window.GetFakeSkinUI().Disconnect();
}

TEST_F(SkinAttrTest, PushedStateIsPublishedReadOnly) {
  auto& model = window.GetFakeSkinUI().GetSkinModel();
  CPlainLight widget;
  Orvel::DataModel::GUIWidgets::CPushableWidgetState state(&widget);
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    EXPECT_TRUE(Handler().PublishPushed(state, attributes));
  });
  Request({"b.pushed"});
  ASSERT_TRUE(Parse("<PROBE id=\"b\"/>"));
  const auto& dictionary = Handler().GetModelFactory().GetLookupDictionary();
  const auto* pushed = Orvel::AppEngine::FindSkinModelObject<ConstParam>(&dictionary, "b.pushed", false);
  ASSERT_NE(pushed, nullptr);
  // The same name is found as a read-only parameter but not as a writable one, so a skin can show
  // the state but not change it.
  EXPECT_EQ(Orvel::AppEngine::FindSkinModelObject<Param>(&dictionary, "b.pushed", false), nullptr);
  // The state changes after it was published, so the 1 read next shows that the parameter follows
  // it and holds no copy from the time of parsing.
  state.SetPushed(true);
  EXPECT_EQ(pushed->GetValue(), 1.0);
  (void)model;
  // The state and its widget are locals, so the published parameter lets go of them here, before
  // they are destroyed.
  window.GetFakeSkinUI().Disconnect();
}

}  // namespace
}  // namespace OrvelTest
