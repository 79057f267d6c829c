// The image cache: one load per key, remembered failures, composites retried while their mask is
// missing, alpha masks only for pictures with alpha, the bounds on what it and each skin hold decoded; and the
// random numbers kept beside it.
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/log/CMemMessageLog.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/images/PlatformImage.h"
#include "graphics/loading/ImageLoading.h"
#include "graphics/resources/CGraphicResourcesManager.h"
#include "graphics/resources/CResourcesManager.h"
#include "graphics/resources/ImageMasks.h"
#include "graphics/resources/RandomNumbers.h"
#include "tests/images/CGraphicResourcesManagerTestAccess.h"
#include "tests/images/PngFixtures.h"

namespace {

using namespace Orvel::Graphics;

// A 4 by 3 picture of one colour. The spec asks for an alpha channel even at alpha 255, so the
// opaque picture tests that alpha is reported from the pixels and not from the file's colour type.
OrvelTest::PngSpec Rgba(unsigned alpha) {
  OrvelTest::PngSpec spec;
  spec.width = 4;
  spec.height = 3;
  spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  spec.pixel = {200, 100, 50, alpha};
  return spec;
}

// Gives each test its own folder of pictures and an empty cache. The working directory is moved
// there, so the short relative paths in the tests are also the cache keys.
class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = OrvelTest::MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    ASSERT_TRUE(OrvelTest::WritePng("a.png", Rgba(128)));
    ASSERT_TRUE(OrvelTest::WritePng("opaque.png", Rgba(255)));
    ASSERT_TRUE(OrvelTest::WritePng("upper.PNG", Rgba(128)));
    OrvelTest::PngSpec grey = Rgba(255);
    grey.pixel = {100, 100, 100, 255};
    ASSERT_TRUE(OrvelTest::WritePng("mask.png", grey));
  }
  void TearDown() override {
    // The working directory belongs to the whole process, so it leaves the folder before the
    // folder is removed.
    ASSERT_EQ(::chdir("/"), 0);
    OrvelTest::RemoveFolder(folder_);
  }

  std::string folder_;
  CGraphicResourcesManager cache_;
};

TEST_F(ImageCacheTest, OneLoadPerPathSharedByEveryCaller) {
  bool alpha = false;
  const std::unique_ptr<ISharedImage> first(cache_.GetImage("a.png", alpha));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(alpha);
  // Reset so that the second call, answered from the cache, has to report the alpha itself.
  alpha = false;
  const std::unique_ptr<ISharedImage> second(cache_.GetImage("a.png", alpha));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(alpha);
  EXPECT_EQ(first->GetPlatformImage(), second->GetPlatformImage());
  // One reference for each of the two returned images and one for the cache's entry.
  EXPECT_EQ(first->GetReferenceCount(), 3);

  // Another spelling of the same file is another key and another load.
  const std::unique_ptr<ISharedImage> dotted(cache_.GetImage("./a.png", alpha));
  ASSERT_NE(dotted, nullptr);
  EXPECT_NE(dotted->GetPlatformImage(), first->GetPlatformImage());
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 2u);

  const std::unique_ptr<ISharedImage> upper(cache_.GetImage("upper.PNG", alpha));
  ASSERT_NE(upper, nullptr);
  EXPECT_TRUE(alpha);

  const std::unique_ptr<ISharedImage> opaque(cache_.GetImage("opaque.png", alpha));
  ASSERT_NE(opaque, nullptr);
  EXPECT_FALSE(alpha);

  // An empty or null path gives null and leaves no entry, so the count below stays at four: a.png,
  // ./a.png, upper.PNG and opaque.png.
  EXPECT_EQ(cache_.GetImage("", alpha), nullptr);
  EXPECT_EQ(cache_.GetImage(nullptr, alpha), nullptr);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 4u);
}

TEST_F(ImageCacheTest, FailuresAreRememberedUntilAFullPurge) {
  // Starts as true to show that a failed load clears it.
  bool alpha = true;
  EXPECT_EQ(cache_.GetImage("later.png", alpha), nullptr);
  EXPECT_FALSE(alpha);
  ASSERT_TRUE(OrvelTest::WritePng("later.png", Rgba(128)));
  // The file exists by now, but the remembered failure answers without looking at the disk again.
  EXPECT_EQ(cache_.GetImage("later.png", alpha), nullptr);
  // Nobody holds a.png after this call: the partial purge drops it but keeps the null entry.
  delete cache_.GetImage("a.png", alpha);
  const std::unique_ptr<ISharedImage> held(cache_.GetImage("opaque.png", alpha));
  cache_.Purge(false);
  // What remains is the null entry of later.png and opaque.png, which is still held here.
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 2u);
  EXPECT_EQ(held->GetReferenceCount(), 2);
  EXPECT_EQ(cache_.GetImage("later.png", alpha), nullptr);

  // A full purge drops held pictures and failures too. The held image stays usable, with its own
  // reference as the last one, and later.png can be loaded at last.
  cache_.Purge(true);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 0u);
  EXPECT_EQ(held->GetReferenceCount(), 1);
  const std::unique_ptr<ISharedImage> later(cache_.GetImage("later.png", alpha));
  EXPECT_NE(later, nullptr);
}

TEST_F(ImageCacheTest, ACompositeIsRetriedWhileItsMaskIsMissing) {
  bool alpha = false;
  // An empty mask name asks for the plain picture, which is stored under its own path with no
  // composite entry.
  const std::unique_ptr<ISharedImage> plain(cache_.GetCompositeImage("opaque.png", "", alpha));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(alpha);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 1u);

  // No m.png was written, so the answer is the bare picture. Storing that under the composite key
  // would keep the mask from being applied once it appears.
  const std::unique_ptr<ISharedImage> unmasked(cache_.GetCompositeImage("opaque.png", "m.png", alpha));
  ASSERT_NE(unmasked, nullptr);
  EXPECT_FALSE(alpha);
  EXPECT_EQ(unmasked->GetPlatformImage(), plain->GetPlatformImage());
  // opaque.png and the null m.png entry; nothing under the composite key.
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 2u);

  const std::unique_ptr<ISharedImage> composed(cache_.GetCompositeImage("opaque.png", "mask.png", alpha));
  ASSERT_NE(composed, nullptr);
  EXPECT_TRUE(alpha);
  // opaque.png, the null m.png, mask.png and the composite of the two.
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 4u);
  const std::unique_ptr<ISharedImage> again(cache_.GetCompositeImage("opaque.png", "mask.png", alpha));
  EXPECT_EQ(again->GetPlatformImage(), composed->GetPlatformImage());
}

TEST(ImageMasks, MaskLuminanceBecomesAlpha) {
  CDIBBitmap colours({2, 1}, 32);
  // One pixel narrower than the colours, so the second pixel lies outside the mask.
  CDIBBitmap mask({1, 1}, 32);
  std::uint8_t* c = colours.GetBits();
  c[0] = 50, c[1] = 100, c[2] = 200, c[3] = 7;  // own alpha unused
  std::uint8_t* m = mask.GetBits();
  m[0] = 40, m[1] = 100, m[2] = 200, m[3] = 255;  // L = (200 + 200 + 40) >> 2 = 110
  const std::unique_ptr<ISharedBitmap> result(ApplyAlphaMask(colours, mask));
  ASSERT_NE(result, nullptr);
  const std::uint8_t* r = result->GetBits();
  // The colours come out multiplied by the level and rounded down: 50 * 110 / 255 = 21.57 gives
  // 21, 100 gives 43 and 200 gives 86. The level itself becomes the alpha.
  EXPECT_EQ((std::array<int, 4>{r[0], r[1], r[2], r[3]}), (std::array<int, 4>{21, 43, 86, 110}));
  // Outside the mask the level is 0.
  EXPECT_EQ((std::array<int, 4>{r[4], r[5], r[6], r[7]}), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(ImageCacheTest, AlphaMasksOnlyForPicturesWithAlpha) {
  // A picture without alpha gives null, and nothing is stored for it.
  EXPECT_EQ(cache_.GetAlphaMask("opaque.png"), nullptr);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetMaskEntryCount(cache_), 0u);

  const std::unique_ptr<ISharedBitmap> mask(cache_.GetAlphaMask("a.png"));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetMaskEntryCount(cache_), 1u);
  EXPECT_EQ(mask->GetSize().width, 4);
  EXPECT_EQ(mask->GetSize().height, 3);
  EXPECT_EQ(GetBitmapContextBitsPerPixel(mask->GetPlatformBitmap()), 8);
  EXPECT_EQ(mask->GetBits()[0], 128);
  const std::unique_ptr<ISharedBitmap> again(cache_.GetAlphaMask("a.png"));
  EXPECT_EQ(again->GetBits(), mask->GetBits());
  // The two returned masks and the cache's own entry share one bitmap.
  EXPECT_EQ(mask->GetReferenceCount(), 3);

  // Unlike GetAlphaMask, this gives a mask for an opaque picture as well and stores it. A missing
  // picture still gives null and adds no entry.
  const std::unique_ptr<ISharedBitmap> grey(cache_.GetMaskBitmap("opaque.png"));
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(GetBitmapContextBitsPerPixel(grey->GetPlatformBitmap()), 8);
  EXPECT_NE(grey->GetBits()[0], 0) << "the opaque picture leaves no pixel at 0";
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetMaskEntryCount(cache_), 2u);
  EXPECT_EQ(cache_.GetMaskBitmap("missing.png"), nullptr);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetMaskEntryCount(cache_), 2u);
}

// The mask read from a decoded picture's alpha bytes is the one drawing it over transparent black gives.
TEST_F(ImageCacheTest, AlphaMaskIsTheAlphaOfThePictureDrawn) {
  struct Case {
    unsigned alpha, oddAlpha;
    bool interlaced;
  };
  // Covers the ends of the range, 0, 1, 254 and 255, where a rounding slip in the alpha would
  // show, and one interlaced file.
  const Case cases[] = {{128, 0, false}, {1, 255, false}, {254, 7, true}, {0, 200, false}};
  int index = 0;
  for (const Case& c : cases) {
    const std::string path = "varied" + std::to_string(index++) + ".png";
    OrvelTest::PngSpec spec = Rgba(c.alpha);
    spec.width = 9;
    spec.interlaced = c.interlaced;
    // A pixel with a different alpha away from the centre of the 9 by 3 picture, so a shifted or
    // mirrored mask does not match.
    spec.oddX = 5, spec.oddY = 2;
    spec.oddPixel = {10, 250, 90, c.oddAlpha};
    ASSERT_TRUE(OrvelTest::WritePng(path, spec));
    bool alpha = false;
    const std::unique_ptr<ISharedImage> image(cache_.GetImage(path.c_str(), alpha));
    ASSERT_NE(image, nullptr);
    const std::unique_ptr<ISharedBitmap> mask(CreateAlphaMaskBitmap(*image));
    ASSERT_NE(mask, nullptr);
    CDIBBitmap drawn(image->GetSize(), 32);
    // Drawing over fully transparent pixels leaves the picture's own alpha in the bitmap, which is
    // what the mask is compared with.
    drawn.Clear();
    RenderImage(*image, drawn, {0, 0});
    // The mask has one byte per pixel and the drawn bitmap four, with alpha at offset 3. Rows may
    // be padded past the width, so each bitmap is walked with its own stride.
    const std::size_t maskStride = GetBitmapContextRowBytes(mask->GetPlatformBitmap());
    const std::size_t drawnStride = GetBitmapContextRowBytes(drawn.GetPlatformBitmap());
    for (int y = 0; y < spec.height; ++y)
      for (int x = 0; x < spec.width; ++x)
        EXPECT_EQ(mask->GetBits()[y * maskStride + x], drawn.GetBits()[y * drawnStride + 4 * x + 3])
            << path << " at " << x << "," << y;
  }
}

// The instance is shared by the whole process, so the counts rely on no earlier use having left
// entries in it. The failed load leaves a null entry, which Release(false) keeps and Release(true)
// removes.
TEST(ResourcesManager, OneInstanceOwnsTheCache) {
  auto& manager = Orvel::GUI::CResourcesManager::GetInstance();
  EXPECT_EQ(&manager, &Orvel::GUI::CResourcesManager::GetInstance());
  bool alpha = true;
  EXPECT_EQ(manager.GetGraphicResources().GetImage("/nonexistent/x.png", alpha), nullptr);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(manager.GetGraphicResources()), 1u);
  manager.Release(false);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(manager.GetGraphicResources()), 1u);
  manager.Release(true);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(manager.GetGraphicResources()), 0u);
}

int gNextRandom = 0;
// Stands in for the random source, so the tests choose the raw number that gets scaled to the
// range.
int FixedRandom() {
  return gNextRandom;
}

TEST(Random, BothEndsAreReachable) {
  SetRandomSource(FixedRandom);
  gNextRandom = 2147483647;
  EXPECT_EQ(RandomDouble(0.0, 1.0), 1.0);
  EXPECT_EQ(RandomFloat(0.0f, 1.0f), 1.0f);
  EXPECT_EQ(RandomDouble(-2.0, 2.0), 2.0);
  // Floats are 128 apart just below 2^31, and this number is 48 below it, so it rounds up. The
  // result must still be the upper end and not pass it.
  gNextRandom = 2147483600;  // rounds up to 2^31 in single precision
  EXPECT_EQ(RandomFloat(0.0f, 1.0f), 1.0f);
  gNextRandom = 0;
  EXPECT_EQ(RandomDouble(3.0, 5.0), 3.0);
  EXPECT_EQ(RandomFloat(3.0f, 5.0f), 3.0f);
  // 2^30 is slightly more than half of the largest raw value, 2147483647, which is the divisor.
  gNextRandom = 1073741824;
  EXPECT_DOUBLE_EQ(RandomDouble(0.0, 1.0), 1073741824.0 / 2147483647.0);
  // Takes the fixed source away so that later tests do not get its number. The value is no longer
  // known from here on, so just its range is checked.
  SetRandomSource(nullptr);
  InitRandom();
  const double value = RandomDouble(0.0, 1.0);
  EXPECT_GE(value, 0.0);
  EXPECT_LE(value, 1.0);
}

}  // namespace

namespace {

// A gate that records what it was asked and answers as told.
class CRecordingGate final : public IDecodeGate {
 public:
  explicit CRecordingGate(bool admit) : mAdmit(admit) {}
  bool Admit(std::size_t bytes) override {
    asked = bytes;
    return mAdmit;
  }
  // Stays 0 until Admit runs, so comparing it with the picture's size also proves that the gate
  // was asked.
  std::size_t asked = 0;

 private:
  bool mAdmit;
};

class ImageBudgetTest : public ImageCacheTest {
 protected:
  static constexpr std::size_t kSide = 64;
  // 64 * 64 * 4 = 16384 bytes for each decoded picture.
  static constexpr std::size_t kBytes = kSide * kSide * 4;
  void SetUp() override {
    // Runs first because it creates the folder and moves into it; the files below are written by
    // relative name.
    ImageCacheTest::SetUp();
    OrvelTest::PngSpec spec = Rgba(128);
    spec.width = spec.height = static_cast<int>(kSide);
    for (const char* name : {"b0.png", "b1.png", "b2.png"}) ASSERT_TRUE(OrvelTest::WritePng(name, spec));
  }
  // The caller owns the result. Without a budget, just the cache's own limit applies.
  ISharedImage* Get(const char* path, CPictureBudget* budget = nullptr) {
    bool alpha = false;
    return cache_.GetImage(path, alpha, budget);
  }
};

TEST_F(ImageBudgetTest, TheLoaderAsksTheGateBeforeDecodingAndARefusalIsNoError) {
  Orvel::CoreUtilities::CMemMessageLog log;
  for (const bool admit : {true, false}) {
    CRecordingGate gate(admit);
    bool alpha = false;
    PlatformImage* image = LoadImageFile("b0.png", alpha, &log, &gate);
    // The full decoded size is known before decoding, so it is the same whether the gate admits or
    // refuses.
    EXPECT_EQ(gate.asked, kBytes);
    EXPECT_EQ(image != nullptr, admit);
    ReleasePlatformImage(image);
  }
  EXPECT_EQ(log.GetMessageCount(), 0);
}

TEST_F(ImageBudgetTest, TheProcessBoundRefusesWithoutRememberingAndPurgingMakesRoom) {
  // 24576 bytes: one picture of 16384 fits, two of them do not.
  cache_.SetDecodedLimit(kBytes + kBytes / 2);
  std::unique_ptr<ISharedImage> first(Get("b0.png"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache_.GetDecodedBytes(), kBytes);
  EXPECT_EQ(Get("b1.png"), nullptr);
  EXPECT_EQ(cache_.GetRefusedCount(), 1u);
  EXPECT_EQ(cache_.GetDecodeCount(), 1u);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 1u) << "no null entry for a refusal";
  // The partial purge keeps pictures that are still held, so the first one is let go before it.
  first.reset();
  cache_.Purge(false);
  EXPECT_EQ(cache_.GetDecodedBytes(), 0u);
  const std::unique_ptr<ISharedImage> second(Get("b1.png"));
  EXPECT_NE(second, nullptr) << "tried again once there is room";
  EXPECT_EQ(cache_.GetDecodedBytes(), kBytes);
}

// Two skins share the cache: each is charged for what it is given, decoded for it or not, once per key.
TEST_F(ImageBudgetTest, EachSkinsBudgetCountsWhatItIsGivenOnce) {
  CPictureBudget one(2 * kBytes);
  CPictureBudget other(kBytes);
  // b0.png is charged to one budget once although asked for twice, then to the other without a
  // second decode. b1.png is refused to the full budget before decoding, so the decode count stays
  // at 1 until the roomier one asks. By b2.png that one is full as well.
  const struct {
    const char* path;
    CPictureBudget* budget;
    bool given;
    std::size_t oneUsed, otherUsed;
    std::uint64_t decodes;
  } steps[] = {
      {"b0.png", &one, true, kBytes, 0, 1},          {"b0.png", &one, true, kBytes, 0, 1},
      {"b0.png", &other, true, kBytes, kBytes, 1},   {"b1.png", &other, false, kBytes, kBytes, 1},
      {"b1.png", &one, true, 2 * kBytes, kBytes, 2}, {"b2.png", &one, false, 2 * kBytes, kBytes, 2},
  };
  std::vector<std::unique_ptr<ISharedImage>> held;
  for (const auto& s : steps) {
    held.emplace_back(Get(s.path, s.budget));
    EXPECT_EQ(held.back() != nullptr, s.given) << s.path;
    EXPECT_EQ(one.GetUsed(), s.oneUsed) << s.path;
    EXPECT_EQ(other.GetUsed(), s.otherUsed) << s.path;
    EXPECT_EQ(cache_.GetDecodeCount(), s.decodes) << s.path;
  }
  EXPECT_EQ(other.GetFirstRefused(), "b1.png");
  EXPECT_EQ(one.GetFirstRefused(), "b2.png");
  EXPECT_EQ(one.GetRefusedCount(), 1u);
}

TEST_F(ImageBudgetTest, CompositesAndMasksPastTheBudgetAreNeitherMadeNorStored) {
  // 32768 bytes, used up by the picture and its mask, so the composite is the first thing refused.
  CPictureBudget budget(2 * kBytes);
  bool alpha = false;
  // The picture and its mask fit; the composite they make would not.
  EXPECT_EQ(cache_.GetCompositeImage("b0.png", "b1.png", alpha, &budget), nullptr);
  EXPECT_EQ(budget.GetRefusedCount(), 1u);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetImageEntryCount(cache_), 2u) << "nothing under the composite key";
  // Already charged to this budget, so it is given again although the budget is full.
  const std::unique_ptr<ISharedImage> plain(cache_.GetImage("b0.png", alpha, &budget));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(cache_.GetAlphaMask("b0.png", &budget), nullptr);
  EXPECT_EQ(CGraphicResourcesManagerTestAccess::GetMaskEntryCount(cache_), 0u);
  CPictureBudget roomy;
  const std::unique_ptr<ISharedBitmap> mask(cache_.GetAlphaMask("b0.png", &roomy));
  EXPECT_NE(mask, nullptr);
  // A new budget pays for the picture as well as the mask made from it: 16384 + 64 * 64 = 20480
  // bytes, at one byte per mask pixel.
  EXPECT_EQ(roomy.GetUsed(), kBytes + kSide * kSide);
  // The cache counts both pictures and the one mask, 36864 bytes, however many budgets were
  // charged for them.
  EXPECT_EQ(cache_.GetDecodedBytes(), 2 * kBytes + kSide * kSide);
}

}  // namespace
