/*
 * Checks the name-to-text attribute list, its saved form, and the helpers that read typed values
 * or replace variables in its texts. Two helpers carry most tests: one fills a list from pairs,
 * the other turns a list into a sorted map through its iterators so that whole contents can be
 * compared. Saving goes through separate serializer objects that wrap the list, and the result is
 * inspected both as raw numbered items and after being read back. The typed reads take a fallback,
 * which is returned when a name is missing or its text does not fit.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/attributes/CNamedAttributes.h"
#include "core/attributes/CNamedAttributesSerializer.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/TSerializableNamedValue.h"
#include "tests/serialization/PartialReader.h"

using namespace Orvel::Containers;
using namespace Orvel::Serialization;
using Orvel::Core::CCharString;

namespace {

// SetValue is called in the order given, so a repeated name ends up with its last value.
CNamedAttributes Make(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CNamedAttributes attributes;
  for (const auto& [name, value] : pairs) attributes.SetValue(name, value);
  return attributes;
}

// The pairs as the two iterators yield them, stepped together.
std::map<std::string, std::string> Pairs(const IConstNamedAttributes& attributes) {
  // The caller owns the iterators, hence the smart pointers.
  std::unique_ptr<IConstValueIterator<const char*>> names(attributes.GetNamesIterator());
  std::unique_ptr<IConstValueIterator<const char*>> values(attributes.GetValuesIterator());
  // An iterator stands on nothing until First is called.
  EXPECT_TRUE(names->IsDone());
  std::map<std::string, std::string> pairs;
  for (names->First(), values->First(); !names->IsDone(); names->Next(), values->Next()) {
    EXPECT_FALSE(values->IsDone());
    pairs[names->Current()] = values->Current();
    // Looking the name up again proves that both iterators visit the pairs in the same order.
    EXPECT_STREQ(attributes.GetValue(names->Current()), values->Current());
  }
  // The loop watches only the names, so this catches a value iterator with entries left over.
  EXPECT_TRUE(values->IsDone());
  return pairs;
}

TEST(NamedAttributes, SetValueRules) {
  CNamedAttributes attributes;
  attributes.SetValue("", "x");
  attributes.SetValue(nullptr, "x");
  // A pair without a usable name is dropped silently instead of being stored under an empty name.
  EXPECT_EQ(attributes.GetCount(), 0);
  attributes.SetValue("a", nullptr);
  // A null value is stored as empty text, so a null from GetValue can only mean that the name is
  // absent.
  EXPECT_STREQ(attributes.GetValue("a"), "");
  attributes.SetValue("a", "1");
  attributes.SetValue("A", "2");  // names are case-sensitive
  EXPECT_EQ(attributes.GetCount(), 2);
  EXPECT_STREQ(attributes.GetValue("a"), "1");
  EXPECT_EQ(attributes.GetValue("b"), nullptr);
  EXPECT_EQ(attributes.GetValue(nullptr), nullptr);
  attributes.RemoveValue("a");
  attributes.RemoveValue("absent");
  attributes.RemoveValue(nullptr);
  EXPECT_EQ(Pairs(attributes), (std::map<std::string, std::string>{{"A", "2"}}));
}

TEST(NamedAttributes, IteratorsAndCopiesCoverEveryPairPastTableGrowth) {
  CNamedAttributes attributes;
  std::map<std::string, std::string> expected;
  // Names and values are numbered differently, as in name2 with "6", so a pair matched up wrongly
  // after the table grows would show.
  for (int i = 0; i < 500; ++i) {
    const std::string name = "name" + std::to_string(i);
    attributes.SetValue(name.c_str(), std::to_string(i * 3).c_str());
    expected[name] = std::to_string(i * 3);
  }
  EXPECT_EQ(attributes.GetCount(), 500);
  EXPECT_EQ(Pairs(attributes), expected);
  const CNamedAttributes copy(attributes);
  EXPECT_EQ(Pairs(copy), expected);
  // The cast selects the constructor that takes the interface; without it the plain copy
  // constructor would be tested twice.
  const CNamedAttributes fromInterface(static_cast<const IConstNamedAttributes&>(attributes));
  EXPECT_EQ(Pairs(fromInterface), expected);
  attributes.Clear();
  EXPECT_EQ(attributes.GetCount(), 0);
  EXPECT_TRUE(Pairs(attributes).empty());
}

TEST(NamedAttributes, SerializesPairsSortedByName) {
  // The names are added out of order, so sorted output cannot be a mere result of insertion.
  const CNamedAttributes attributes = Make({{"b", "2"}, {"a", "1"}, {"B", "3"}});
  CMemDataObject out;
  ASSERT_TRUE(CNamedAttributesSerializer(attributes).Serialize(out));

  // Read the list back as plain values to see its numbering.
  struct CList : ISerializable {
    bool Serialize(IWriteDataStream&) const override { return false; }
    bool DeSerialize(const IReadDataStream& reader) override {
      reader.ReadInt("itemCount", count);
      for (int i = 0; i < 3; ++i) {
        TSerializableNamedValue<char*> item;
        // A missing item is skipped, and the gap then shows up in the collected text.
        if (!reader.ReadObject(("item" + std::to_string(i)).c_str(), item)) continue;
        order += std::string(item.mName.GetText()) + "=" + item.mValue.GetText() + ";";
      }
      return true;
    }
    int count = 0;
    std::string order;
  } list;
  ASSERT_TRUE(out.ReadObject("namedValues", list));
  EXPECT_EQ(list.count, 3);
  // Sorting goes by character code, where capitals come before small letters, so "B" precedes "a".
  EXPECT_EQ(list.order, "B=3;a=1;b=2;");

  // The old pair has to vanish, because reading replaces the whole list instead of merging into
  // it.
  CNamedAttributes read = Make({{"stale", "x"}});
  EXPECT_TRUE(CNamedAttributesDeSerializer(read).DeSerialize(out));
  EXPECT_EQ(Pairs(read), Pairs(attributes));
}

TEST(NamedAttributes, MissingListClearsOnCompleteStreamAndKeepsOnPartial) {
  CNamedAttributes target = Make({{"a", "1"}});
  OrvelTest::CPartialMemDataObject partial;
  // On a partial stream a missing list means no change, so the read succeeds and the pairs stay.
  EXPECT_TRUE(CNamedAttributesDeSerializer(target).DeSerialize(partial));
  EXPECT_EQ(Pairs(target), (std::map<std::string, std::string>{{"a", "1"}}));

  CMemDataObject full;
  // On a complete stream the same gap is an error, and the list is emptied so that old pairs are
  // not taken for loaded ones.
  EXPECT_FALSE(CNamedAttributesDeSerializer(target).DeSerialize(full));
  EXPECT_EQ(target.GetCount(), 0);
}

TEST(NamedAttributesUtils, TypedReads) {
  const CNamedAttributes a = Make({{"n", "12abc"},
                                   {"letters", "abc"},
                                   {"neg", " -7"},
                                   {"wide", "4294967297"},
                                   {"d", "1.5e3x"},
                                   {"red", "#FF0000"},
                                   {"green", "#00ff00"},
                                   {"blue", "#0000FF"},
                                   {"bare", "FF0000"},
                                   {"path", "skin//img\\a.png"}});
  using namespace NamedAttributesUtils;
  // The number at the start is used and the text after it ignored. Leading spaces are skipped, and
  // only a text without any number gives the fallback.
  EXPECT_EQ(GetInt(a, "n", -1), 12);
  EXPECT_EQ(GetInt(a, "letters", -1), -1);
  EXPECT_EQ(GetInt(a, "neg", 0), -7);
  EXPECT_EQ(GetInt(a, "wide", -1), -1);  // out of range: refused, not wrapped to 1
  EXPECT_EQ(GetInt(a, "missing", 5), 5);
  EXPECT_EQ(GetDouble(a, "d", 0.0), 1500.0);
  EXPECT_EQ(GetDouble(a, "letters", 2.5), 2.5);
  EXPECT_EQ(GetFloat(a, "d", 0.0f), 1500.0f);
  EXPECT_TRUE(IsEqual(a, "n", "12abc"));
  EXPECT_FALSE(IsEqual(a, "n", "12"));
  // A missing name is not the same as an empty value.
  EXPECT_FALSE(IsEqual(a, "missing", ""));

  const unsigned char grey[3] = {1, 2, 3};
  // Red sits in the lowest byte, so "#FF0000" gives 255, "#00ff00" gives 255 * 256 = 65280 and
  // "#0000FF" gives 255 * 65536 = 16711680. A missing value or one without "#" falls back to the
  // three default bytes packed the same way: 1 + 512 + 196608 = 197121.
  const struct {
    const char* name;
    unsigned int color;
  } colors[] = {{"red", 255u},
                {"green", 65280u},
                {"blue", 16711680u},
                {"bare", 1u + 2u * 256u + 3u * 65536u},
                {"missing", 1u + 2u * 256u + 3u * 65536u}};
  for (const auto& c : colors) EXPECT_EQ(GetColor(a, c.name, grey), c.color) << c.name;

  // The value is joined to the base folder and then normalized, which removes the double slash and
  // turns the backslash. The caller owns the returned array.
  std::unique_ptr<char[]> path(GetPath(a, "path", "/skins/x/"));
  EXPECT_STREQ(path.get(), "/skins/x/skin/img/a.png");
  // The base folder alone is not returned, so null tells the caller that no path was set.
  EXPECT_EQ(GetPath(a, "missing", "/skins"), nullptr);
}

TEST(NamedAttributesUtils, ReplaceVariablesTable) {
  const CNamedAttributes both = Make({{"a", "1"}, {"b", "2"}});
  const CNamedAttributes onlyA = Make({{"a", "1"}});
  // In "$x$a$" the name x is unknown, so its first marker stays as text and the second one is
  // tried as a new start: "$a$" becomes 1 and the result is "$x1". In "$a$$b$" each marker is used
  // once, giving "12". An empty name or a missing end marker leaves the text alone.
  const struct {
    const CNamedAttributes& variables;
    const char* text;
    const char* expected;
    bool replaced;
  } cases[] = {
      {both, "$a$-$b$", "1-2", true},
      {onlyA, "$x$a$", "$x1", true},
      {both, "pre $a$ post $", "pre 1 post $", true},
      {both, "$a$$b$", "12", true},
      {both, "no variables", "no variables", false},
      {both, "$x$ and $y$", "$x$ and $y$", false},
      {both, "$$", "$$", false},
      {both, "$a", "$a", false},
  };
  for (const auto& c : cases) {
    CCharString text(c.text);
    // The result says whether at least one variable was replaced, not whether all of them were
    // known.
    EXPECT_EQ(NamedAttributesUtils::ReplaceVariables(c.variables, text, '$'), c.replaced) << c.text;
    EXPECT_STREQ(text.GetText(), c.expected) << c.text;
  }
}

TEST(NamedAttributesUtils, ReplaceVariablesInValuesChangesOnlyValuesWithKnownNames) {
  const CNamedAttributes variables = Make({{"dir", "skins"}});
  CNamedAttributes target = Make({{"image", "$dir$/knob.png"}, {"plain", "x"}, {"unknown", "$nope$"}});
  EXPECT_TRUE(NamedAttributesUtils::ReplaceVariablesInValues(variables, target, '$'));
  EXPECT_EQ(Pairs(target),
            (std::map<std::string, std::string>{{"image", "skins/knob.png"}, {"plain", "x"}, {"unknown", "$nope$"}}));
  // The known variable is gone after the first pass and "$nope$" stays unknown, so a second pass
  // changes nothing and reports that.
  EXPECT_FALSE(NamedAttributesUtils::ReplaceVariablesInValues(variables, target, '$'));
}

}  // namespace
