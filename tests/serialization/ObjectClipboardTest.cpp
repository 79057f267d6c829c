// Objects through the in-process clipboard: type texts, the payload other builds read, which entries
// match a kind and an interface, and payloads that must not be pasted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/clipboard/CObjectClipboard.h"
#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CDataBuffer.h"
#include "core/xml/CXmlDataObject.h"
#include "tests/serialization/TestShapes.h"
#include "tests/support/MemClipboard.h"

namespace OrvelTest {

using CTriangle = TShape<3>;
// TShape declares ClassId without a value, so this instantiation needs its own definition. It has
// to stand before the first use that would instantiate the member implicitly.
template <>
inline const char* const CTriangle::ClassId = "{7A7A7A7A-0000-4000-8000-000000007A7A}";

namespace {

using Orvel::Serialization::CObjectClipboard;
using Orvel::Serialization::GetClipboardSubtype;
using Orvel::Serialization::IsClipboardType;
using OrvelTest::CMemClipboard;

// Registers the triangle during static initialization, before any test runs. PasteNew depends on
// it to build an IShape from the class identifier. Nothing here registers the triangle for
// IOtherShape, so queries for that interface find no match.
const Orvel::Runtime::TObjectFactoryRegistration<CTriangle, IShape> gTriangle;

// Writes the int "version"; its class identifier is the data buffer's.
class CVersioned final : public Orvel::Serialization::ITypeSerializable {
 public:
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    // Shows up in the payload as the attribute version="2" of the Data element.
    return writer.WriteInt("version", 2);
  }
  // These tests only copy this object and never paste into it, so reading just reports failure.
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return false; }
  const char* GetClassId() const override { return Orvel::Serialization::CDataBuffer::ClassId; }
};

// Lists the clipboard's types in iteration order. The texts are copied into strings, so the result
// doesn't depend on the iterator, which is deleted on return.
std::vector<std::string> TypesOf(CMemClipboard& clipboard) {
  std::vector<std::string> types;
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> it(clipboard.GetTypes());
  // First is required: a new iterator reports done until it is called, and the loop would
  // otherwise collect nothing.
  for (it->First(); !it->IsDone(); it->Next()) types.emplace_back(it->Current());
  return types;
}

// Gives an empty string for an absent type as well as for a buffer without data, so an empty
// result alone does not tell the two apart.
std::string PayloadOf(CMemClipboard& clipboard, const std::string& type) {
  std::unique_ptr<Orvel::Core::IConstBuffer> buffer(clipboard.GetData(type.c_str()));
  if (!buffer || !buffer->GetData()) return std::string();
  // The length comes from the buffer and not from a search for a terminator, which keeps the
  // trailing NUL in the comparison.
  return std::string(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
}

TEST(ObjectClipboard, TypeTextsGiveKindAndSubtype) {
  // The kind ends at the first "]-", so "[K]-x]-y" gives kind "K" and subtype "x]-y". A null kind
  // accepts any kind, while a given one must match in full: "K" does not match "[KK]", nor "KK"
  // match "[K]". The prefix is case-sensitive.
  const struct Case {
    const char* type;
    const char* kind;
    const char* subtype;  // null: not ours, or not of that kind
  } cases[] = {
      {"_CorvaneAudio_-[K]-x]-y", "K", "x]-y"},
      {"_CorvaneAudio_-[K]-x]-y", nullptr, "x]-y"},
      {"_CorvaneAudio_-[K]-", "K", ""},
      {"_CorvaneAudio_-[]-x", "", "x"},
      {"_CorvaneAudio_-[K]-x", "L", nullptr},
      {"_CorvaneAudio_-[KK]-x", "K", nullptr},
      {"_CorvaneAudio_-[K]-x", "KK", nullptr},
      {"_CorvaneAudio_-[K]x", "K", nullptr},
      {"_CorvaneAudio_-[K", nullptr, nullptr},
      {"_CorvaneAudio_-K]-x", nullptr, nullptr},
      {"_corvaneaudio_-[K]-x", nullptr, nullptr},
      {"UTF8_STRING", nullptr, nullptr},
      {"", nullptr, nullptr},
      {nullptr, "K", nullptr},
  };
  for (const Case& c : cases) {
    const char* subtype = GetClipboardSubtype(c.type, c.kind);
    // Nulls are replaced by a text because std::string must not be built from a null pointer.
    SCOPED_TRACE(std::string(c.type ? c.type : "(null)") + " / " + (c.kind ? c.kind : "(null)"));
    // An empty subtype is still a match: "_CorvaneAudio_-[K]-" must give a pointer to "", not
    // null.
    if (c.subtype) {
      ASSERT_NE(subtype, nullptr);
      EXPECT_STREQ(subtype, c.subtype);
      EXPECT_TRUE(IsClipboardType(c.type, c.kind));
    } else {
      EXPECT_EQ(subtype, nullptr);
      EXPECT_FALSE(IsClipboardType(c.type, c.kind));
    }
  }
}

TEST(ObjectClipboard, CopiesMakeTheTypeAndThePayloadOtherBuildsRead) {
  CMemClipboard clipboard;
  CObjectClipboard objects(&clipboard);
  const CVersioned versioned;
  // With a null subtype CopyObject puts the class identifier into the type text, whereas Copy on
  // the next line leaves the subtype empty and omits DataType from the payload.
  ASSERT_TRUE(objects.CopyObject(versioned, nullptr, "K"));
  ASSERT_TRUE(objects.Copy(versioned, nullptr, "K"));
  // A given subtype replaces the class identifier in the type text only; the payload still names
  // the class in DataType.
  ASSERT_TRUE(objects.CopyObject(versioned, "S", "L"));
  const std::string classType = "_CorvaneAudio_-[K]-{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
  EXPECT_EQ(TypesOf(clipboard), (std::vector<std::string>{classType, "_CorvaneAudio_-[K]-", "_CorvaneAudio_-[L]-S"}))
      << "a copy adds to the clipboard";

  const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
  const std::string withClass = declaration +
                                "<ClipboardData DataType=\"{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}\">"
                                "<Data version=\"2\" /></ClipboardData>";
  // The terminating NUL is part of the stored bytes, so it is added to each expected text
  // explicitly.
  EXPECT_EQ(PayloadOf(clipboard, classType), withClass + std::string(1, '\0'));
  EXPECT_EQ(PayloadOf(clipboard, "_CorvaneAudio_-[K]-"),
            declaration + "<ClipboardData><Data version=\"2\" /></ClipboardData>" + std::string(1, '\0'));
  EXPECT_EQ(PayloadOf(clipboard, "_CorvaneAudio_-[L]-S"), withClass + std::string(1, '\0'));

  ASSERT_TRUE(objects.Clear());
  EXPECT_TRUE(TypesOf(clipboard).empty());
}

// What each query answers for one clipboard content.
struct Expected {
  // Null asks for any interface; likewise a null kind asks for any kind.
  const char* interfaceId;
  const char* kind;
  // True when some entry matches. This is weaker than canPaste, which also needs an interface and
  // a class that can be created for it.
  bool has;
  bool canPaste;
  double pastedSize;     // 0: PasteInto false
  const char* newClass;  // null: PasteNew gives nothing
};

// Runs every query against the same clipboard with a fresh target each time. Queries must not
// change the clipboard, or later rows would see other content.
void Check(CMemClipboard& clipboard, const std::vector<Expected>& expected) {
  CObjectClipboard objects(&clipboard);
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.interfaceId ? e.interfaceId : "(any)") + " / " + (e.kind ? e.kind : "(any)"));
    EXPECT_EQ(objects.HasData(e.interfaceId, e.kind), e.has);
    EXPECT_EQ(objects.CanPaste(e.interfaceId, e.kind), e.canPaste);
    // The target is a circle although the entries come from triangles: PasteInto reads the data
    // into the given object without requiring the same class.
    CCircle target;
    // No payload contains 42, so finding it afterwards proves that a refused paste left the target
    // alone.
    target.mSize = 42.0;
    EXPECT_EQ(objects.PasteInto(target, e.interfaceId, e.kind), e.pastedSize != 0.0);
    EXPECT_EQ(target.mSize, e.pastedSize != 0.0 ? e.pastedSize : 42.0);
    // The caller owns the new object. Each row that expects one asks for IShape, which is what
    // makes this cast fit the pointer.
    std::unique_ptr<IShape> created(static_cast<IShape*>(objects.PasteNew(e.interfaceId, e.kind)));
    if (e.newClass) {
      ASSERT_NE(created, nullptr);
      EXPECT_STREQ(created->GetClassId(), e.newClass);
      // 1.0 is the default size of a shape; the copied triangles hold 3.0 or 7.0.
      EXPECT_EQ(created->Size(), 1.0) << "the content is not read";
    } else {
      EXPECT_EQ(created, nullptr);
    }
  }
}

TEST(ObjectClipboard, EntriesMatchByKindAndInterface) {
  const char* shape = IShape::InterfaceId;
  const char* other = IOtherShape::InterfaceId;
  const char* triangle = CTriangle::ClassId;
  CTriangle three;
  // The two sizes differ so that the pasted value shows which entry was used.
  three.mSize = 3.0;
  CTriangle seven;
  seven.mSize = 7.0;
  {
    SCOPED_TRACE("subtype: a class registered for the interface");
    CMemClipboard clipboard;
    ASSERT_TRUE(CObjectClipboard(&clipboard).CopyObject(three, nullptr, "K"));
    // The subtype is the triangle's class identifier, which matches IShape through the
    // registration. Without an interface the data can be pasted into an object (3.0), but no new
    // object can be made. A wrong kind or interface blocks even PasteInto.
    Check(clipboard, {{nullptr, "K", true, false, 3.0, nullptr},
                      {nullptr, nullptr, true, false, 3.0, nullptr},
                      {nullptr, "L", false, false, 0.0, nullptr},
                      {shape, "K", true, true, 3.0, triangle},
                      {shape, nullptr, true, true, 3.0, triangle},
                      {shape, "L", false, false, 0.0, nullptr},
                      {other, "K", false, false, 0.0, nullptr}});
  }
  {
    SCOPED_TRACE("subtype: the interface itself");
    CMemClipboard clipboard;
    ASSERT_TRUE(CObjectClipboard(&clipboard).CopyObject(three, shape, "K"));
    // Here the subtype equals the requested interface, so the entry matches directly, and DataType
    // in the payload supplies the class to create.
    Check(clipboard, {{shape, "K", true, true, 3.0, triangle}, {other, "K", false, false, 0.0, nullptr}});
  }
  {
    SCOPED_TRACE("subtype: the interface, no class in the payload");
    CMemClipboard clipboard;
    ASSERT_TRUE(CObjectClipboard(&clipboard).Copy(three, shape, "K"));
    // Copy stored no DataType: the entry matches and its data can be read, but there is no class
    // from which to make a new object.
    Check(clipboard, {{shape, "K", true, false, 3.0, nullptr}});
  }
  {
    SCOPED_TRACE("foreign types and another kind first");
    CMemClipboard clipboard;
    ASSERT_TRUE(clipboard.SetData("text", 4, "UTF8_STRING"));
    // This has the right prefix but its kind is never closed, so the search has to pass over it
    // just like the plain text entry.
    ASSERT_TRUE(clipboard.SetData("x", 1, "_CorvaneAudio_-["));
    ASSERT_TRUE(CObjectClipboard(&clipboard).CopyObject(seven, nullptr, "L"));
    ASSERT_TRUE(CObjectClipboard(&clipboard).CopyObject(three, nullptr, "K"));
    // The kind selects the entry, not the position: the L entry was copied first, yet the K query
    // reads 3.0 and not 7.0.
    Check(clipboard, {{shape, "K", true, true, 3.0, triangle}, {shape, "L", true, true, 7.0, triangle}});
  }
  {
    // The walk does not stop at an entry that cannot be pasted; pasting still takes the first match.
    SCOPED_TRACE("two matches, only the second can be pasted");
    CMemClipboard clipboard;
    ASSERT_TRUE(CObjectClipboard(&clipboard).Copy(three, shape, "K"));
    ASSERT_TRUE(CObjectClipboard(&clipboard).CopyObject(seven, nullptr, "K"));
    // CanPaste is true because of the second entry. PasteInto reads 3.0 from the first, and
    // PasteNew also takes the first, which has no class, so it gives null.
    Check(clipboard, {{shape, "K", true, true, 3.0, nullptr}});
  }
}

TEST(ObjectClipboard, BadPayloadsAreNotPastedAndLeaveTheTargetAlone) {
  // With the interface as subtype every entry matches the query, so the outcome of each case
  // depends on its payload alone.
  const std::string type = "_CorvaneAudio_-[K]-" + std::string(IShape::InterfaceId);
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
  const std::string good =
      declaration + "<ClipboardData DataType=\"" + CTriangle::ClassId + "\"><Data size=\"5\" /></ClipboardData>";
  // Pads with spaces to total - 1 bytes and ends with a NUL, giving exactly total bytes. The total
  // must be larger than the good text, as a smaller one would cut it off.
  const auto padded = [&](std::size_t total) {
    std::string bytes = good;
    bytes.resize(total - 1, ' ');
    return bytes + std::string(1, '\0');
  };
  // The limit counts the NUL: padded(cap) is cap bytes long and accepted, while one byte more is
  // refused.
  const unsigned long cap = Orvel::Serialization::CXmlDataObject::kMaxBytes;
  // A payload needs a NUL, and only the text before it is parsed, so junk behind it does no harm.
  // The "hello" case passes its length of 6 because a string built from the literal alone would
  // lose the NUL.
  const struct Case {
    const char* name;
    std::string payload;
    bool pasted;
  } cases[] = {
      {"good", good + std::string(1, '\0'), true},
      {"the largest", padded(cap), true},
      {"text after the NUL", good + std::string(1, '\0') + "<junk", true},
      {"not XML", std::string("hello\0", 6), false},
      {"empty", std::string(), false},
      {"only a NUL", std::string(1, '\0'), false},
      {"no Data", declaration + "<ClipboardData />" + std::string(1, '\0'), false},
      {"no NUL", good, false},
      {"one byte too large", padded(cap + 1), false},
      {"bad UTF-8", declaration + "<ClipboardData><Data size=\"\xFF\" /></ClipboardData>" + std::string(1, '\0'),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMemClipboard clipboard;
    // The empty payload still passes a non-null pointer with size 0, which the clipboard accepts;
    // a null pointer would be refused.
    ASSERT_TRUE(clipboard.SetData(c.payload.data(), static_cast<int>(c.payload.size()), type.c_str()));
    CObjectClipboard objects(&clipboard);
    CCircle target;
    target.mSize = 42.0;
    EXPECT_EQ(objects.PasteInto(target, IShape::InterfaceId, "K"), c.pasted);
    EXPECT_EQ(target.mSize, c.pasted ? 5.0 : 42.0);
    std::unique_ptr<IShape> created(static_cast<IShape*>(objects.PasteNew(IShape::InterfaceId, "K")));
    EXPECT_EQ(created != nullptr, c.pasted);
  }
  // A payload without "DataType" gives no new object, though its data can be pasted.
  CMemClipboard clipboard;
  // The NUL is added as a char; the literal "\0" would append nothing.
  const std::string classless = declaration + "<ClipboardData><Data size=\"5\" /></ClipboardData>" + '\0';
  ASSERT_TRUE(clipboard.SetData(classless.data(), static_cast<int>(classless.size()), type.c_str()));
  CObjectClipboard objects(&clipboard);
  // Neither call can make an object: the first finds no class in the payload, and the second does
  // not even name an interface.
  EXPECT_EQ(objects.PasteNew(IShape::InterfaceId, "K"), nullptr);
  EXPECT_EQ(objects.PasteNew(nullptr, "K"), nullptr);
  CCircle target;
  // The failed PasteNew calls leave the entry usable for this paste.
  EXPECT_TRUE(objects.PasteInto(target, IShape::InterfaceId, "K"));
  EXPECT_EQ(target.mSize, 5.0);
}

TEST(MemClipboard, KeepsTypesInOrderAndHandsOutCopies) {
  CMemClipboard clipboard;
  // A null type or null data is refused, and nothing is stored.
  EXPECT_FALSE(clipboard.SetData("x", 1, nullptr));
  EXPECT_FALSE(clipboard.SetData(nullptr, 1, "A"));
  ASSERT_TRUE(clipboard.SetData("one", 3, "A"));
  ASSERT_TRUE(clipboard.SetData("two", 3, "B"));
  // Fetched before "A" is replaced. It must still read "one" below, which shows that GetData
  // returns an independent copy.
  std::unique_ptr<Orvel::Core::IConstBuffer> before(clipboard.GetData("A"));
  ASSERT_TRUE(clipboard.SetData("three", 5, "A"));
  EXPECT_EQ(TypesOf(clipboard), (std::vector<std::string>{"A", "B"})) << "a replaced type keeps its place";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(before->GetData()), 3), "one");
  EXPECT_EQ(PayloadOf(clipboard, "A"), "three");
  EXPECT_TRUE(clipboard.HasType("B"));
  EXPECT_FALSE(clipboard.HasType("C"));
  EXPECT_EQ(clipboard.GetData("C"), nullptr);
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> it(clipboard.GetTypes());
  EXPECT_TRUE(it->IsDone()) << "done until First";
  // An iterator that is not on an entry gives an empty text and not null.
  EXPECT_STREQ(it->Current(), "");
  it->First();
  // Close ends the walk early: "A" and "B" are still there, yet the iterator reports done.
  it->Close();
  EXPECT_TRUE(it->IsDone());
  ASSERT_TRUE(clipboard.Clear());
  it.reset(clipboard.GetTypes());
  // On an empty clipboard even First leaves the iterator done.
  it->First();
  EXPECT_TRUE(it->IsDone());
}

}  // namespace
}  // namespace OrvelTest
