/*
 * Checks how an XML data object writes, parses and refuses documents, in its three write modes
 * numbered 0 to 2, along with the number formatting and parsing behind it. The usual path is to
 * write keyed values into one object, print it to text, load that text into a second object of the
 * same mode and compare what is read back. Small serializable structs and two text helpers serve
 * the tests as sample data and free the arrays the object hands out. Other tests feed in hand-made
 * text, oversized documents, broken buffers and a pipe, where a load must fail cleanly.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "core/serialization/CMemDataObject.h"
#include "core/serialization/ContainerKeys.h"
#include "core/xml/CXmlDataObject.h"
#include "core/xml/XmlNumbers.h"

using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CXmlBaseDataObject;
using Orvel::Serialization::CXmlDataObject;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::ISerializable;
using Orvel::Serialization::IWriteDataStream;

namespace {

// SaveToString hands over an array made with new[], so it is copied and freed here. A failed save
// is recorded as a test failure and printing carries on; null text gives an empty string.
std::string Print(const CXmlDataObject& doc) {
  char* text = nullptr;
  EXPECT_TRUE(doc.SaveToString(text));
  std::string s = text ? text : "";
  delete[] text;
  return s;
}

// The two markers keep three results apart in a comparison: a key that is absent, a key that is
// present with a null text, and a stored empty string, which comes back as "".
std::string ReadString(const IReadDataStream& s, const char* key) {
  char* text = nullptr;
  if (!s.ReadString(key, text)) return "<missing>";
  std::string out = text ? text : "<null>";
  delete[] text;
  return out;
}

struct Gui : ISerializable {
  int version = 2;
  bool Serialize(IWriteDataStream& w) const override { return w.WriteInt("version", version); }
  bool DeSerialize(const IReadDataStream& r) override { return r.ReadInt("version", version); }
};

// The order of the writes fixes the order of the items in the golden texts below: version,
// progName, then the nested GUI.
struct PresetLike : ISerializable {
  int version = 3;
  std::string name = "Default";
  Gui gui;
  bool Serialize(IWriteDataStream& w) const override {
    return w.WriteInt("version", version) && w.WriteString("progName", name.c_str()) && w.WriteObject("GUI", gui);
  }
  bool DeSerialize(const IReadDataStream& r) override {
    // An absent name does not make this fail: the helper returns "<missing>", which then shows in
    // the comparison of the name. The result depends on version and GUI alone.
    name = ReadString(r, "progName");
    return r.ReadInt("version", version) && r.ReadObject("GUI", gui);
  }
};

// No line break follows the declaration in the printed form, so an expected text is this string
// plus the root element.
const char kDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

TEST(XmlDataObject, GoldenCompactFormPerWriteMode) {
  // Indexed by mode: 0 stores plain values as attributes, 1 as child elements named after the key,
  // 2 as elements named after the type with the key in a name attribute.
  const std::string expected[] = {
      "<Preset version=\"3\" progName=\"Default\"><GUI version=\"2\" /></Preset>",
      "<Preset><version>3</version><progName>Default</progName><GUI><version>2</version></GUI></Preset>",
      "<Preset><INTEGER name=\"version\">3</INTEGER><STRING name=\"progName\">Default</STRING>"
      "<OBJECT name=\"GUI\"><INTEGER name=\"version\">2</INTEGER></OBJECT></Preset>",
  };
  for (int mode = 0; mode < 3; ++mode) {
    CXmlDataObject doc("Preset", mode);
    PresetLike p;
    ASSERT_TRUE(p.Serialize(doc));
    EXPECT_EQ(Print(doc), kDecl + expected[mode]) << "mode " << mode;

    CXmlDataObject back("Preset", mode);
    const std::string text = Print(doc);
    ASSERT_TRUE(back.LoadFromBuffer(text.c_str(), text.size()));
    PresetLike q;
    // Clears the defaults, which equal the expected values; otherwise a read that stored nothing
    // would still pass.
    q.version = 0;
    q.name.clear();
    q.gui.version = 0;
    ASSERT_TRUE(q.DeSerialize(back));
    EXPECT_EQ(q.version, 3);
    EXPECT_EQ(q.name, "Default");
    EXPECT_EQ(q.gui.version, 2);
  }
}

TEST(XmlDataObject, EmptyDocument) {
  CXmlDataObject doc("Preset", 0);
  EXPECT_EQ(Print(doc), std::string(kDecl) + "<Preset />");
}

TEST(XmlNumbers, WrittenTexts) {
  using namespace Orvel::Serialization;
  XmlNumberText t;
  struct FloatCase {
    float value;
    const char* text;
  };
  // Floats carry up to 11 significant digits, more than the 9 that any float needs to read back
  // exactly. Trailing zeros are dropped, so -2.0f gives "-2".
  for (const FloatCase& c : {FloatCase{0.1f, "0.10000000149"}, FloatCase{0.5f, "0.5"},
                             FloatCase{1e-7f, "1.0000000117e-07"}, FloatCase{-2.0f, "-2"}}) {
    ASSERT_TRUE(FormatFloat(c.value, t));
    EXPECT_STREQ(t.chars, c.text);
  }
  ASSERT_TRUE(FormatDouble(0.1, t));
  // Doubles carry up to 20 significant digits, where 17 are enough to restore the exact value.
  EXPECT_STREQ(t.chars, "0.10000000000000000555");
  ASSERT_TRUE(FormatDouble(1.0, t));
  EXPECT_STREQ(t.chars, "1");
  ASSERT_TRUE(FormatInt(-12, t));
  EXPECT_STREQ(t.chars, "-12");
}

TEST(XmlNumbers, ParsedTexts) {
  using Orvel::Serialization::ParseNumber;
  struct IntCase {
    const char* text;
    int expected;
  };
  for (const IntCase& c : {IntCase{"12abc", 12}, IntCase{"  7", 7}, IntCase{"+5", 5}, IntCase{"-3", -3},
                           IntCase{"abc", 99}, IntCase{"", 99}, IntCase{"99999999999", 99}}) {
    // 99 stands for "left alone": a text with no leading number, an empty one, or 99999999999,
    // which does not fit an int, must not touch the variable. "12abc" stops at the first letter
    // and gives 12.
    int v = 99;
    ParseNumber(c.text, v);
    EXPECT_EQ(v, c.expected) << c.text;
  }
  bool b = true;
  // A bool text must be a valid one: "true" and "2" are refused and b keeps its earlier value,
  // while "0" sets it to false.
  EXPECT_FALSE(ParseNumber("true", b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(ParseNumber("2", b));
  EXPECT_TRUE(ParseNumber("0", b));
  EXPECT_FALSE(b);
  float f = 0;
  EXPECT_TRUE(ParseNumber("0.10000000149", f));
  EXPECT_EQ(f, 0.1f);
}

TEST(XmlDataObject, EveryKindRoundTripsInEveryMode) {
  // Holds a zero byte and values above 127, so data treated as a C string or as signed characters
  // would come back changed.
  const unsigned char bytes[] = {0, 1, 2, 250, 255};
  for (int mode = 0; mode < 3; ++mode) {
    CXmlDataObject doc("Root", mode);
    ASSERT_TRUE(doc.WriteBool("b", true));
    // The smallest int has no positive counterpart, so reading the digits as a positive int and
    // negating it would overflow.
    ASSERT_TRUE(doc.WriteInt("i", std::numeric_limits<int>::min()));
    ASSERT_TRUE(doc.WriteFloat("f", 0.1f));
    ASSERT_TRUE(doc.WriteDouble("d", 1.0 / 3.0));
    ASSERT_TRUE(doc.WriteDouble("inf", -std::numeric_limits<double>::infinity()));
    ASSERT_TRUE(doc.WriteDouble("nan", std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(doc.WriteString("s", "a <b> & \"c\" 'd' \xC2\xB5"));
    ASSERT_TRUE(doc.WriteData("data", bytes, sizeof bytes));
    const std::string text = Print(doc);

    CXmlDataObject back("Root", mode);
    ASSERT_TRUE(back.LoadFromBuffer(text.c_str(), text.size())) << text;
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0, inf = 0, nan = 0;
    EXPECT_TRUE(back.ReadBool("b", b) && b);
    EXPECT_TRUE(back.ReadInt("i", i));
    EXPECT_EQ(i, std::numeric_limits<int>::min());
    EXPECT_TRUE(back.ReadFloat("f", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(back.ReadDouble("d", d));
    EXPECT_EQ(d, 1.0 / 3.0);
    EXPECT_TRUE(back.ReadDouble("inf", inf));
    EXPECT_EQ(inf, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(back.ReadDouble("nan", nan));
    // NaN is not equal to itself, so EXPECT_EQ would fail here even after a correct read.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(ReadString(back, "s"), "a <b> & \"c\" 'd' \xC2\xB5");
    unsigned char* data = nullptr;
    int size = 0;
    ASSERT_TRUE(back.ReadData("data", data, size));
    ASSERT_EQ(size, 5);
    // The strings are built with an explicit length of 5, because the first byte is zero and would
    // end a C string at once.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 5), std::string(reinterpret_cast<const char*>(bytes), 5));
    delete[] data;
    EXPECT_FALSE(back.ReadInt("missing", i));
  }
}

TEST(XmlDataObject, KeyRulesOfTheModes) {
  CXmlDataObject m0("R", 0);
  m0.WriteInt("x", 5);
  // Writing a key again replaces its value, also with another type, and never adds a second
  // attribute of that name.
  m0.WriteInt("x", 5);
  EXPECT_EQ(Print(m0), std::string(kDecl) + "<R x=\"5\" />");
  m0.WriteString("x", "s");
  EXPECT_EQ(Print(m0), std::string(kDecl) + "<R x=\"s\" />");
  m0.WriteInt("a", 1);
  Gui g;
  m0.WriteObject("a", g);  // the object replaces the attribute of the same name
  EXPECT_EQ(Print(m0), std::string(kDecl) + "<R x=\"s\"><a version=\"2\" /></R>");

  CXmlDataObject m2("R", 2);
  // The key decides the match, not the element's type: an int read accepts a STRING element whose
  // text is a number.
  const std::string foreign = "<R><STRING name=\"x\">7</STRING></R>";
  ASSERT_TRUE(m2.LoadFromBuffer(foreign.c_str(), foreign.size()));
  int x = 0;
  EXPECT_TRUE(m2.ReadInt("x", x));
  EXPECT_EQ(x, 7);

  CXmlDataObject m1("R", 1);
  const std::string empty = "<R><name/></R>";
  ASSERT_TRUE(m1.LoadFromBuffer(empty.c_str(), empty.size()));
  EXPECT_EQ(ReadString(m1, "name"), "");

  CXmlDataObject other("Preset", 0);
  // The root name given to the constructor does not bind a load; a document with another root is
  // accepted.
  const std::string doc = "<Other a=\"1\"/>";
  ASSERT_TRUE(other.LoadFromBuffer(doc.c_str(), doc.size()));
  int a = 0;
  EXPECT_TRUE(other.ReadInt("a", a));
  EXPECT_EQ(a, 1);
  int unchanged = 42;
  const std::string letters = "<R v=\"abc\"/>";
  ASSERT_TRUE(other.LoadFromBuffer(letters.c_str(), letters.size()));
  // The read reports that the key exists, not that its text is a number: "abc" returns true and
  // leaves 42 in place.
  EXPECT_TRUE(other.ReadInt("v", unchanged));
  EXPECT_EQ(unchanged, 42);
}

TEST(XmlDataObject, NestedMemoryObjectRoundTrips) {
  CMemDataObject inner;
  inner.WriteInt("count", 3);
  inner.WriteString("label", "band");
  CMemDataObject outer;
  outer.WriteObject("inner", inner);
  outer.WriteDouble("gain", -6.5);

  CXmlDataObject doc("Preset", 0);
  // The in-memory object is written like any serializable one, so its own nested object becomes a
  // second level in the XML.
  ASSERT_TRUE(doc.WriteObject("state", outer));
  const std::string text = Print(doc);
  CXmlDataObject back("Preset", 0);
  ASSERT_TRUE(back.LoadFromBuffer(text.c_str(), text.size()));
  CMemDataObject restored;
  ASSERT_TRUE(back.ReadObject("state", restored));
  double gain = 0;
  EXPECT_TRUE(restored.ReadDouble("gain", gain));
  EXPECT_EQ(gain, -6.5);
  CMemDataObject innerBack;
  ASSERT_TRUE(restored.ReadObject("inner", innerBack));
  int count = 0;
  EXPECT_TRUE(innerBack.ReadInt("count", count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ReadString(innerBack, "label"), "band");
}

TEST(XmlDataObject, FileFormIsIndentedAndReadsBack) {
  const std::string path = ::testing::TempDir() + "xml_file_form.preset";
  CXmlDataObject doc("Preset", 0);
  PresetLike p;
  p.Serialize(doc);
  ASSERT_TRUE(doc.SaveToFile(path.c_str()));
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  // The file form puts each child on its own line, indented by four blanks, unlike the compact
  // form that Print returns.
  EXPECT_NE(ss.str().find("\n    <GUI version=\"2\" />\n"), std::string::npos) << ss.str();
  CXmlDataObject back("Preset", 0);
  ASSERT_TRUE(back.LoadFromFile(path.c_str()));
  // Comparing compact prints shows that the line breaks and indentation of the file did not become
  // content.
  EXPECT_EQ(Print(back), Print(doc));
  std::remove(path.c_str());
  // The file is gone by now, so this covers a path that cannot be opened.
  EXPECT_FALSE(back.LoadFromFile(path.c_str()));
}

// Texts come back byte for byte in every mode and through the file form: blanks inside and around
// element text, control characters, quotes and text that looks like a character reference.
TEST(XmlDataObject, TextKeepsItsBytesInEveryMode) {
  // An XML parser turns a raw tab or line break in an attribute into a blank and a raw CR LF into
  // LF, so these bytes survive only when written as character references. The literal "&#x41;"
  // needs its ampersand escaped, or it would come back as "A".
  const std::string texts[] = {"  two  spaces  ", "\ttab\nline\r\nend",  " ", "&#x41; is not A", "a \"b\" 'c'",
                               "x<y>&z;",         "\xC2\xB5 caf\xC3\xA9"};
  const std::string path = ::testing::TempDir() + "xml_text_bytes.preset";
  for (int mode = 0; mode < 3; ++mode) {
    CXmlDataObject doc("Root", mode);
    for (size_t i = 0; i < std::size(texts); ++i)
      ASSERT_TRUE(doc.WriteString(("s" + std::to_string(i)).c_str(), texts[i].c_str()));
    const std::string text = Print(doc);
    ASSERT_TRUE(doc.SaveToFile(path.c_str()));
    CXmlDataObject fromText("Root", mode), fromFile("Root", mode);
    ASSERT_TRUE(fromText.LoadFromBuffer(text.c_str(), text.size())) << text;
    ASSERT_TRUE(fromFile.LoadFromFile(path.c_str()));
    for (size_t i = 0; i < std::size(texts); ++i) {
      const std::string key = "s" + std::to_string(i);
      EXPECT_EQ(ReadString(fromText, key.c_str()), texts[i]) << "mode " << mode << ": " << text;
      EXPECT_EQ(ReadString(fromFile, key.c_str()), texts[i]) << "mode " << mode << " (file)";
    }
    // For element text, blanks that belong to a value must be kept while the indentation between
    // elements is dropped; equal prints show both.
    EXPECT_EQ(Print(fromFile), text);
  }
  std::remove(path.c_str());
}

// Attribute values always stand in double quotes, with quotes inside as entities.
TEST(XmlDataObject, QuotesInValuesAreEscapedInsideDoubleQuotes) {
  CXmlDataObject doc("R", 0);
  ASSERT_TRUE(doc.WriteString("s", "say \"hi\" & 'bye'"));
  EXPECT_EQ(Print(doc), std::string(kDecl) + "<R s=\"say &quot;hi&quot; &amp; &apos;bye&apos;\" />");
  CXmlDataObject m1("R", 1);
  ASSERT_TRUE(m1.WriteString("s", "\"q\""));
  EXPECT_EQ(Print(m1), std::string(kDecl) + "<R><s>&quot;q&quot;</s></R>");
}

// Builds a root element with count distinct, empty attributes a0, a1 and so on, so a refusal comes
// from their number and not from a repeated name.
std::string ManyAttributes(int count) {
  std::string text = std::string(kDecl) + "<Preset";
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"\"";
  return text + " />";
}

std::string ManyChildren(int count) {
  std::string text = std::string(kDecl) + "<Preset>";
  for (int i = 0; i < count; ++i) text += "<c" + std::to_string(i) + " />";
  return text + "</Preset>";
}

// Beyond what our documents hold, an element is refused as soon as it is read that far.
TEST(XmlDataObject, ElementsBeyondTheBoundsAreRefused) {
  const int over = CXmlDataObject::kMaxItemsPerElement + 1;
  std::string manyTexts = "<Preset>";
  // The empty comment ends each run of text; without it the letters would join into one single
  // text item.
  for (int i = 0; i < over; ++i) manyTexts += "t<!---->";
  manyTexts += "</Preset>";
  std::string manyElements = "<R>";
  // Gives 1100 * 1001 + 1 = 1101101 elements, while no single element has more than 1100 children.
  // This aims at the total and not at the bound per element.
  for (int i = 0; i < 1100; ++i) {  // more elements in all than a document may hold
    manyElements += "<e>";
    for (int j = 0; j < 1000; ++j) manyElements += "<x/>";
    manyElements += "</e>";
  }
  manyElements += "</R>";
  // Cuts off the declaration and the 7 characters of "<Preset", leaving the attributes a0 to a39
  // behind a first a0. The repeat is thus tested among 41 attributes, and in the last case among
  // three.
  const std::string duplicate = "<R a0=\"1\"" + ManyAttributes(40).substr(std::strlen(kDecl) + 7);
  const std::string cases[] = {ManyAttributes(100000),
                               ManyAttributes(over),
                               ManyChildren(100000),
                               ManyChildren(over),
                               manyTexts,
                               manyElements,
                               duplicate,
                               "<R a=\"1\" b=\"2\" a=\"3\" />"};
  for (const std::string& text : cases) {
    CXmlDataObject doc("Preset", 0);
    EXPECT_FALSE(doc.LoadFromBuffer(text.data(), text.size())) << text.substr(0, 60);
    // A refused load leaves no root behind, so the name is empty and not the "Preset" of the
    // constructor.
    EXPECT_STREQ(doc.GetRootName(), "");
  }
  CXmlDataObject doc("Preset", 0);
  // Exactly the bound is still accepted; the cases above start at one more.
  const std::string atBound = ManyAttributes(CXmlDataObject::kMaxItemsPerElement);
  EXPECT_TRUE(doc.LoadFromBuffer(atBound.data(), atBound.size()));
  const std::string big(CXmlDataObject::kMaxBytes + 1, ' ');
  EXPECT_FALSE(doc.LoadFromBuffer(big.data(), big.size()));
}

struct ListItem : ISerializable {
  int value = 0;
  bool Serialize(IWriteDataStream& w) const override { return w.WriteInt("v", value); }
  bool DeSerialize(const IReadDataStream& r) override { return r.ReadInt("v", value); }
};

// Items item0, item1, ... as objects or as plain values; reading back counts the wrong ones.
struct ItemList : ISerializable {
  // Not stored in the document, so it must be set before reading as well as before writing.
  int count = 0;
  bool objects = true;
  int wrong = 0;
  bool Serialize(IWriteDataStream& w) const override;
  bool DeSerialize(const IReadDataStream& r) override;
};

// Item i holds i * 3 as an object or -i as a plain value: item4 is 12 or -4. The first failed
// write ends the list.
bool ItemList::Serialize(IWriteDataStream& w) const {
  ListItem item;
  for (int i = 0; i < count; ++i) {
    const std::string key = "item" + std::to_string(i);
    item.value = i * 3;
    const bool written = objects ? w.WriteObject(key.c_str(), item) : w.WriteInt(key.c_str(), -i);
    if (!written) return false;
  }
  return true;
}

bool ItemList::DeSerialize(const IReadDataStream& r) {
  // Reads from the last key to the first, against the stored order, so a look-up that walks on
  // from the previous hit gains nothing.
  for (int i = count - 1; i >= 0; --i) {
    const std::string key = "item" + std::to_string(i);
    ListItem item;
    // Starts at 1, which -i can never be, so a value left unset cannot pass as right.
    int n = 1;
    const bool right =
        objects ? (r.ReadObject(key.c_str(), item) && item.value == i * 3) : (r.ReadInt(key.c_str(), n) && n == -i);
    if (!right) ++wrong;
  }
  // Returns true even with wrong items; the caller has to look at the wrong counter.
  return true;
}

// The longest list our documents hold reads back whole; each key is found by a hashed look-up.
TEST(XmlDataObject, LongestStoredListReadsBackInEveryMode) {
  for (int mode = 0; mode < 3; ++mode) {
    CXmlDataObject doc("Preset", mode);
    ItemList objects, numbers;
    objects.count = numbers.count = Orvel::Serialization::kMaxStoredCount;
    numbers.objects = false;
    ASSERT_TRUE(doc.WriteObject("objects", objects));
    ASSERT_TRUE(doc.WriteObject("numbers", numbers));
    const std::string text = Print(doc);
    CXmlDataObject back("Preset", mode);
    ASSERT_TRUE(back.LoadFromBuffer(text.c_str(), text.size()));
    // Reads into the objects that were written: count and the kind of list are still set, and
    // wrong is still 0 because writing is const.
    ASSERT_TRUE(back.ReadObject("objects", objects));
    ASSERT_TRUE(back.ReadObject("numbers", numbers));
    EXPECT_EQ(objects.wrong + numbers.wrong, 0) << "mode " << mode;
  }
}

TEST(XmlDataObject, FileThatIsNotRegularIsRefusedWithoutWaiting) {
  const std::string path = ::testing::TempDir() + "xml_fifo.preset";
  // A leftover from an aborted run would make mkfifo fail, as it does not replace an existing
  // path.
  std::remove(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Opening a pipe to read waits for a writer; this one comes late, so a wait shows in the time taken.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // With O_NONBLOCK, opening for writing fails at once if nobody reads, so the thread ends
    // either way. If the load were stuck in its own open, this would release it after two seconds
    // and the time check would fail instead of the test hanging.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  });
  const auto start = std::chrono::steady_clock::now();
  CXmlDataObject document("Preset", 0);
  EXPECT_FALSE(document.LoadFromFile(path.c_str()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // Must be set before the join, so the writer stops at its next 10 ms check and does not use up
  // its two seconds.
  done = true;
  writer.join();
  std::remove(path.c_str());
}

TEST(XmlDataObject, BadBuffersFailAndLeaveNoCurrentElement) {
  const std::string deep = std::string(100000 * 3, 'x');
  std::string nested;
  // 100000 open tags with no end: a parser that recurses without a depth limit could exhaust the
  // stack here.
  for (int i = 0; i < 100000; ++i) nested += "<a>";
  // The explicit length of 15 keeps the NUL and the "<x/>" behind it in the string: 10 characters,
  // the NUL, then 4 more.
  const std::string withNul = std::string("<R a=\"1\"/>\0<x/>", 15);
  // Both lead bytes lack their continuation bytes, one before the closing quote and one at the
  // very end, where a decoder trusting the lead byte would read past the buffer.
  const std::string truncatedUtf8 = "<R a=\"\xC3\"/><\xF2";
  const std::string cases[] = {"", "<R a=\"1\"", "not xml at all", "<R><a></R>", withNul, nested, deep, truncatedUtf8};
  for (const std::string& c : cases) {
    CXmlDataObject doc("R", 0);
    EXPECT_FALSE(doc.LoadFromBuffer(c.data(), c.size())) << c.substr(0, 40);
    int v = 0;
    // Without a current element, writes are refused as well as reads, so nothing can be added to a
    // half-loaded document.
    EXPECT_FALSE(doc.WriteInt("v", 1));
    EXPECT_FALSE(doc.ReadInt("v", v));
    EXPECT_STREQ(doc.GetRootName(), "");
  }
  CXmlDataObject doc("R", 0);
  EXPECT_STREQ(doc.GetRootName(), "R");
  // A null buffer is refused even with a nonzero size. The same object then loads the next text,
  // so a failed load does not spoil it for later ones.
  EXPECT_FALSE(doc.LoadFromBuffer(nullptr, 10));
  // A state chunk carries its terminating NUL.
  const std::string chunk = std::string("<R a=\"1\"/>") + '\0';
  EXPECT_TRUE(doc.LoadFromBuffer(chunk.data(), chunk.size()));
  // The declaration and the comment ahead of the root are skipped, and the root name now comes
  // from the loaded text.
  const std::string other = "<?xml version=\"1.0\" ?><!-- c --><GlobalSettings version=\"3\" />";
  EXPECT_TRUE(doc.LoadFromBuffer(other.data(), other.size()));
  EXPECT_STREQ(doc.GetRootName(), "GlobalSettings");
}

}  // namespace
