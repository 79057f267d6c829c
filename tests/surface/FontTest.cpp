/*
 * Checks the font classes from the plain description up to the cached, shared platform font. A
 * description notifies on change and yields a key (face, height, weight, italic, escapement); a
 * CFont makes its own platform font from it, while a CSharedFont asks a CFontManager for one that
 * all fonts with the same key use together. The manager tests build their own CFontManager and
 * read its counts through CFontManagerTestAccess, so they start from an empty cache. Platform
 * fonts that a test receives as its own go through Own(), which releases them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/commands/TCommand.h"
#include "graphics/fonts/CFont.h"
#include "graphics/fonts/CFontManager.h"
#include "graphics/fonts/CSharedFont.h"
#include "graphics/fonts/DefaultFonts.h"
#include "graphics/fonts/FontConversion.h"
#include "tests/surface/CFontManagerTestAccess.h"

namespace {

using namespace Orvel::Graphics;

// Counts the notifications of an event while it lives.
class EventCounter {
 public:
  // The command's address goes to the event, so the destructor has to take it out again. The event
  // must therefore outlive the counter.
  explicit EventCounter(Orvel::Core::IEventProvider& event) : mEvent(event) { mEvent.AddListener(&mCommand); }
  ~EventCounter() { mEvent.RemoveAllListener(&mCommand); }
  int count = 0;

 private:
  void Count() { ++count; }
  Orvel::Core::IEventProvider& mEvent;
  // Bound to this object's address, so a counter has to stay where it was built and must not be
  // copied or moved.
  Orvel::Core::TCommand<EventCounter> mCommand{this, &EventCounter::Count};
};

// Leaves width, quality, the style flags and the escapement at the defaults that
// StartsWithTheDefaultValues pins down.
CFontDescription Description(const char* face, int height, int weight = 400) {
  CFontDescription d;
  d.SetFaceName(face);
  d.SetHeight(height);
  d.SetWeight(weight);
  return d;
}

using PlatformFontPtr = std::unique_ptr<PlatformFont, void (*)(PlatformFont*)>;
// A null font is fine here: unique_ptr does not call its deleter for null, so a failed creation
// can be compared with nullptr directly.
PlatformFontPtr Own(PlatformFont* font) {
  return {font, &ReleasePlatformFont};
}

TEST(FontDescription, StartsWithTheDefaultValues) {
  const CFontDescription d;
  // An unset face reads as an empty string, not as null, so callers may use it as a C string
  // without a check.
  EXPECT_STREQ(d.GetFaceName(), "");
  EXPECT_EQ(d.GetWidth(), 0);
  EXPECT_EQ(d.GetHeight(), 0);
  EXPECT_EQ(d.GetQuality(), 1);
  EXPECT_EQ(d.GetWeight(), 400);
  EXPECT_FALSE(d.IsItalic());
  EXPECT_FALSE(d.IsUnderline());
  EXPECT_FALSE(d.GetThirdStyleFlag());
  EXPECT_EQ(d.GetEscapement(), 0.0f);
}

TEST(FontDescription, SettersNotifyOnlyRealChanges) {
  struct Case {
    const char* name;
    std::function<void(CFontDescription&)> sameValue;
    std::function<void(CFontDescription&)> newValue;
  };
  // Each sameValue must leave a fresh description as it is. A null face counts as the empty one,
  // and a NaN escapement is refused rather than compared, since NaN is unequal even to itself.
  const Case cases[] = {
      {"face", [](auto& d) { d.SetFaceName(nullptr); }, [](auto& d) { d.SetFaceName("Serif"); }},
      {"width", [](auto& d) { d.SetWidth(0); }, [](auto& d) { d.SetWidth(7); }},
      {"height", [](auto& d) { d.SetHeight(0); }, [](auto& d) { d.SetHeight(16); }},
      {"quality", [](auto& d) { d.SetQuality(1); }, [](auto& d) { d.SetQuality(3); }},
      {"weight", [](auto& d) { d.SetWeight(400); }, [](auto& d) { d.SetWeight(700); }},
      {"italic", [](auto& d) { d.SetItalic(false); }, [](auto& d) { d.SetItalic(true); }},
      {"underline", [](auto& d) { d.SetUnderline(false); }, [](auto& d) { d.SetUnderline(true); }},
      {"third", [](auto& d) { d.SetThirdStyleFlag(false); }, [](auto& d) { d.SetThirdStyleFlag(true); }},
      {"escapement NaN", [](auto& d) { d.SetEscapement(std::nanf("")); }, [](auto& d) { d.SetEscapement(90.0f); }},
  };
  for (const Case& c : cases) {
    // A new description per row, so that the same value is tried against the defaults and the
    // count starts at zero.
    CFontDescription d;
    EventCounter events(d.GetChangeEvent());
    c.sameValue(d);
    EXPECT_EQ(events.count, 0) << c.name;
    c.newValue(d);
    EXPECT_EQ(events.count, 1) << c.name;
    // The new value set a second time is no change any more, so the count stays at one.
    c.newValue(d);
    EXPECT_EQ(events.count, 1) << c.name;
  }
}

TEST(FontDescription, SetDescriptionCopiesOnlyForADifferentKey) {
  CFontDescription target = Description("Sans", 16);
  EventCounter events(target.GetChangeEvent());

  // Differs from the target in values outside the key only, so SetDescription sees the same key
  // and copies none of them.
  CFontDescription outsideKey = Description("Sans", 16);
  outsideKey.SetUnderline(true);
  outsideKey.SetWidth(9);
  outsideKey.SetQuality(3);
  outsideKey.SetThirdStyleFlag(true);
  target.SetDescription(outsideKey);
  EXPECT_EQ(events.count, 0);
  EXPECT_FALSE(target.IsUnderline());
  EXPECT_EQ(target.GetWidth(), 0);

  // One difference in the key is enough for everything to be copied, the values outside the key
  // too. Five values change but the target notifies once.
  outsideKey.SetItalic(true);
  target.SetDescription(static_cast<const IFontDescription&>(outsideKey));
  EXPECT_EQ(events.count, 1);
  EXPECT_TRUE(target.IsItalic());
  EXPECT_TRUE(target.IsUnderline());
  EXPECT_TRUE(target.GetThirdStyleFlag());
  EXPECT_EQ(target.GetWidth(), 9);
  EXPECT_EQ(target.GetQuality(), 3);
}

TEST(FontDescription, KeyAndHash) {
  const CFontDescription base = Description("Sans", 16, 700);
  CFontDescription other = Description("Sans", 16, 700);
  other.SetUnderline(true);
  other.SetWidth(3);
  other.SetQuality(0);
  EXPECT_TRUE(IsSameFontKey(base, other));
  // One key value is changed at a time. The face is compared with its case, so "sans" and "Sans"
  // are different keys.
  for (const auto& change : std::initializer_list<std::function<void(CFontDescription&)>>{
           [](auto& d) { d.SetFaceName("sans"); }, [](auto& d) { d.SetHeight(17); }, [](auto& d) { d.SetWeight(600); },
           [](auto& d) { d.SetItalic(true); }, [](auto& d) { d.SetEscapement(0.5f); }}) {
    CFontDescription differs = Description("Sans", 16, 700);
    change(differs);
    EXPECT_FALSE(IsSameFontKey(base, differs));
  }
  // The weight is 400 here and yet the hash is 0, so a hash of 0 does not mean that all values are
  // zero.
  EXPECT_EQ(HashFontDescription(Description("", 0)), 0u);
  // Each character is added to five times the hash so far: 65 for 'A', then 5 * 65 + 98 = 423 with
  // 'b'.
  EXPECT_EQ(HashFontDescription(Description("Ab", 0)), 5u * 'A' + 'b');
  // Bytes above 0x7F count as negative values.
  EXPECT_EQ(HashFontDescription(Description("\xFF", 0)), std::numeric_limits<unsigned long long>::max());
}

TEST(FontConversion, PixelsAndPointsAndTraits) {
  // Heights are in pixels and platform sizes in points, at 0.75 points a pixel: 16 pixels give 12
  // points.
  auto font = Own(CreateNativeFont(Description("Sans", 16, 700)));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetPlatformFontSize(font.get()), 12.0);
  EXPECT_TRUE(IsPlatformFontBold(font.get()));
  EXPECT_FALSE(IsPlatformFontItalic(font.get()));
  // Only 700 is bold.
  for (int weight : {600, 800, 400}) {
    EXPECT_FALSE(IsPlatformFontBold(Own(CreateNativeFont(Description("Sans", 16, weight))).get())) << weight;
  }
  // Heights are kept to 0..1000 pixels; 0 (and below) asks for the system size.
  EXPECT_EQ(GetPlatformFontSize(Own(CreateNativeFont(Description("Sans", 0))).get()), kSystemFontSize);
  EXPECT_EQ(GetPlatformFontSize(Own(CreateNativeFont(Description("Sans", -5))).get()), kSystemFontSize);
  // Cut to 1000 pixels first, then 1000 * 0.75 = 750 points.
  EXPECT_EQ(GetPlatformFontSize(Own(CreateNativeFont(Description("Sans", 100000))).get()), 750.0);
  // 0xC3 opens a two-byte UTF-8 sequence and '(' cannot continue it. A face name that is not valid
  // UTF-8 gives no font instead of a fallback face.
  EXPECT_EQ(CreateNativeFont(Description("Bad\xC3(", 16)), nullptr);

  CFontDescription back;
  // Back from points to pixels: 12 / 0.75 = 16, the height the font was made with.
  FillFontDescription(font.get(), back);
  EXPECT_EQ(back.GetHeight(), 16);
}

TEST(FontConversion, FillFromAnElevenPointItalicFont) {
  auto font = Own(CreatePlatformFont("DejaVu Sans", 11.0, false, true));
  // Every value set here differs from what the font should give, so one that the fill left alone
  // would show.
  CFontDescription d = Description("Other", 40, 700);
  d.SetUnderline(true);
  d.SetWidth(5);
  d.SetEscapement(30.0f);
  FillFontDescription(font.get(), d);
  EXPECT_STREQ(d.GetFaceName(), "DejaVu Sans");
  // 11 / 0.75 is 14.67, and the fraction is dropped, not rounded. An 11-point font therefore does
  // not come back at quite its own size.
  EXPECT_EQ(d.GetHeight(), 14);
  EXPECT_TRUE(d.IsItalic());
  // The platform font only tells bold or not, so the weight comes back as 700 or 400.
  EXPECT_EQ(d.GetWeight(), 400);
  EXPECT_EQ(d.GetQuality(), 2);
  EXPECT_FALSE(d.IsUnderline());
  EXPECT_EQ(d.GetWidth(), 0);
  EXPECT_EQ(d.GetEscapement(), 0.0f);
}

TEST(Font, MakesItsPlatformFontLazilyAndAgainAfterAChange) {
  CFont font(Description("Sans", 16));
  PlatformFont* first = font.GetNativeFont();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(font.GetNativeFont(), first);
  // The same height is no change, so the platform font made before is kept.
  font.SetHeight(16);
  EXPECT_EQ(font.GetNativeFont(), first);
  font.SetHeight(20);
  // 20 pixels are 15 points. The size is compared and not the address, because a new font could
  // land where a released one was.
  EXPECT_EQ(GetPlatformFontSize(font.GetNativeFont()), 15.0);

  // The caller owns the clone. It copies the description but makes a platform font of its own.
  std::unique_ptr<IFont> clone(font.Clone());
  EXPECT_EQ(clone->GetHeight(), 20);
  EXPECT_NE(clone->GetNativeFont(), font.GetNativeFont());
}

TEST(Font, FromANullPlatformFontHasNoneUntilTheDescriptionChanges) {
  // A null platform font is taken as it is: the description stays at its defaults, and asking for
  // the native font does not make one from them.
  CFont font(nullptr);
  EXPECT_STREQ(font.GetFaceName(), "");
  EXPECT_EQ(font.GetQuality(), 1);
  EXPECT_EQ(font.GetNativeFont(), nullptr);
  font.SetFaceName("Sans");
  EXPECT_NE(font.GetNativeFont(), nullptr);

  // Detaching hands the font to the caller, who must release it. The CFont then stays without one,
  // although its description still names a face.
  auto detached = Own(font.DetachNativeFont());
  EXPECT_NE(detached, nullptr);
  EXPECT_EQ(font.GetNativeFont(), nullptr);

  // The description follows the font handed in: 12 points become 16 pixels and bold becomes weight
  // 700.
  font.SetNativeFont(CreatePlatformFont("DejaVu Sans", 12.0, true, false));
  EXPECT_EQ(font.GetHeight(), 16);
  EXPECT_EQ(font.GetWeight(), 700);
  EXPECT_TRUE(IsPlatformFontBold(font.GetNativeFont()));
}

TEST(FontManager, OneCountedPlatformFontPerKey) {
  CFontManager manager;
  auto first = std::make_unique<CSharedFont>(manager, Description("Sans", 16, 700));
  auto second = std::make_unique<CSharedFont>(manager, Description("Sans", 16, 700));
  // These three values are outside the key, so both fonts must still end up with one platform
  // font.
  second->SetUnderline(true);
  second->SetWidth(4);
  second->SetQuality(3);
  // Constructing a shared font takes no use yet; the first GetNativeFont() does.
  EXPECT_EQ(CFontManagerTestAccess::GetEntryCount(manager), 0u);

  PlatformFont* font = first->GetNativeFont();
  ASSERT_NE(font, nullptr);
  // The entry's event lives as long as the entry.
  auto events = std::make_unique<EventCounter>(*CFontManagerTestAccess::GetEntryChangeEvent(manager, *first));
  EXPECT_EQ(second->GetNativeFont(), font);
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, *first), 2);
  EXPECT_EQ(CFontManagerTestAccess::GetEntryCount(manager), 1u);
  // The counter came after the first use, so it has seen only the second one.
  EXPECT_EQ(events->count, 1);

  // A different key is a different entry.
  CSharedFont italic(manager, Description("Sans", 16, 700));
  italic.SetItalic(true);
  EXPECT_NE(italic.GetNativeFont(), font);
  EXPECT_EQ(CFontManagerTestAccess::GetEntryCount(manager), 2u);

  second.reset();
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, *first), 1);
  EXPECT_EQ(events->count, 2);
  // The counter has to go before the last use does. Its destructor reaches into the entry's event,
  // which is gone once the count falls to zero.
  events.reset();
  const CFontDescription key = Description("Sans", 16, 700);
  first.reset();
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, key), 0);
  EXPECT_EQ(CFontManagerTestAccess::GetEntryChangeEvent(manager, key), nullptr);
  // The entry for the italic key is the one that remains.
  EXPECT_EQ(CFontManagerTestAccess::GetEntryCount(manager), 1u);
  // Unknown keys are ignored.
  manager.ReleaseFont(key);
  EXPECT_EQ(CFontManagerTestAccess::GetEntryCount(manager), 1u);
}

TEST(FontManager, AChangedSharedFontMovesItsUseToTheNewKey) {
  CFontManager manager;
  CSharedFont font(manager, Description("Sans", 16));
  font.GetNativeFont();
  font.SetHeight(20);
  // A changed description keeps its old use until the next GetNativeFont(), which then moves it
  // from the key for 16 to the key for 20.
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, Description("Sans", 16)), 1);
  PlatformFont* native = font.GetNativeFont();
  EXPECT_EQ(GetPlatformFontSize(native), 15.0);
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, Description("Sans", 16)), 0);
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, Description("Sans", 20)), 1);

  // A clone takes its own use on first use.
  std::unique_ptr<IFont> clone(font.Clone());
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, font), 1);
  EXPECT_EQ(clone->GetNativeFont(), native);
  // The clone shares the platform font but counts separately, so each of the two can end its use
  // alone.
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, font), 2);
}

TEST(FontManager, CachesAFontThatCannotBeMade) {
  CFontManager manager;
  // These bytes are not UTF-8, so no font can be made from the face.
  CSharedFont bad(manager, Description("\xFF\xFE", 16));
  EXPECT_EQ(bad.GetNativeFont(), nullptr);
  CSharedFont again(manager, Description("\xFF\xFE", 16));
  EXPECT_EQ(again.GetNativeFont(), nullptr);
  // The entry with a null font is counted like any other. Null from GetNativeFont() therefore does
  // not mean that no use was taken.
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(manager, bad), 2);
}

TEST(DefaultFonts, SansAtTheSystemSize) {
  auto ui = Own(GetSystemUIFont());
  // Both calls give the same font, yet each result is released by its own owner.
  auto again = Own(GetSystemUIFont());
  EXPECT_EQ(ui.get(), again.get());
  EXPECT_EQ(GetPlatformFontSize(ui.get()), kSystemFontSize);

  IFontDescription& d = GetDefaultFont();
  // The default description and the default shared font are one object, so a change through either
  // reference shows in the other.
  EXPECT_EQ(&d, static_cast<IFontDescription*>(&GetDefaultSharedFont()));
  EXPECT_STREQ(d.GetFaceName(), "Sans");
  EXPECT_EQ(d.GetHeight(), 17);
  EXPECT_EQ(d.GetQuality(), 2);
  EXPECT_NE(GetDefaultSharedFont().GetNativeFont(), nullptr);
  // This manager is not the test's own: a font with the same key still in use there would raise
  // the count.
  EXPECT_EQ(CFontManagerTestAccess::GetUseCount(GetFontManager(), d), 1);

  // Holds as long as no font file lies at this path. Unloading what was not loaded must do
  // nothing.
  EXPECT_FALSE(LoadFontFile("/tmp/any.ttf"));
  UnloadFontFile("/tmp/any.ttf");
}

}  // namespace
