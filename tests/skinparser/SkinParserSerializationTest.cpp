// Definitions, templates and the parser's public state written to a stream and read back.
#include <gtest/gtest.h>

#include <string>

#include "SkinEngine/parser/CDefineParser.h"
#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/parser/CTemplateParser.h"
#include "core/serialization/CMemDataObject.h"

namespace OrvelTest {
namespace {

using Orvel::Containers::CNamedAttributes;

// Turns a replay into one line of text, so order and nesting can be checked with a single
// comparison.
struct Sink : Orvel::AppEngine::IParserElementHandler {
  std::string trace;
  bool StartElement(const char* name, Orvel::Containers::INamedAttributes& a) override {
    // An element without "v" leaves no " v=" part, which keeps a missing attribute apart from an
    // empty one.
    trace += std::string("S:") + name + (a.GetValue("v") ? std::string(" v=") + a.GetValue("v") : "") + "|";
    return true;
  }
  bool EndElement(const char* name) override {
    trace += std::string("E:") + name + "|";
    return true;
  }
};

TEST(SkinParserSerialization, DefinitionsReadBackIntoAnEmptyParser) {
  Orvel::AppEngine::CDefineParser written(nullptr);
  CNamedAttributes a;
  a.SetValue("base_type", "W");
  a.SetValue("color", "red");
  written.Define("A", a);
  CNamedAttributes b;
  b.SetValue("base_type", "A");
  written.Define("B", b);
  Orvel::Serialization::CMemDataObject stream;
  ASSERT_TRUE(written.Serialize(stream));
  // The count is read by its key before the whole is restored: A and B make 2.
  int count = 0;
  ASSERT_TRUE(stream.ReadInt("itemsCount", count));
  EXPECT_EQ(count, 2);

  Orvel::AppEngine::CDefineParser read(nullptr);
  ASSERT_TRUE(read.DeSerialize(stream));
  CNamedAttributes element;
  // Resolve goes one step up the chain and not to its end: B answers A, and only asking for A
  // answers W.
  EXPECT_STREQ(read.Resolve("B", element), "A");
  EXPECT_STREQ(read.Resolve("A", element), "W");
  // The colour stands in A's definition alone, so finding it in the element shows that attributes
  // were restored as well as base types.
  EXPECT_STREQ(element.GetValue("color"), "red");
}

TEST(SkinParserSerialization, TemplatesReadBackWithTheirInnerContentAsAnOrdinaryElement) {
  Orvel::AppEngine::CTemplateParser parser("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
  CNamedAttributes id;
  // "id" names the template, while "v" serves as the value for $v$ when an instance gives none.
  id.SetValue("id", "T");
  id.SetValue("v", "red");
  ASSERT_TRUE(parser.BeginDefinition(id));
  CNamedAttributes w;
  w.SetValue("v", "$v$");
  // Recorded starts and ends have to nest like the elements they stand for, all between
  // BeginDefinition and EndDefinition.
  parser.RecordStart("W", w);
  parser.RecordStart("TEMPLATE_INNER_CONTENT", CNamedAttributes());
  parser.RecordEnd("TEMPLATE_INNER_CONTENT");
  parser.RecordEnd("W");
  parser.EndDefinition();
  Orvel::Serialization::CMemDataObject stream;
  ASSERT_TRUE(parser.GetTemplatesMap().Serialize(stream));

  Orvel::AppEngine::CTemplateParser::CTemplatesMap read;
  ASSERT_TRUE(read.DeSerialize(stream));
  Orvel::AppEngine::IParsedTemplate* found = read.Find("T");
  ASSERT_NE(found, nullptr);
  Sink sink;
  // No attributes are passed, so $v$ becomes "red" from the template's own "v". The inner content
  // marker reaches the sink as a plain start and end, and the call returns nullptr.
  EXPECT_EQ(found->Instantiate(CNamedAttributes(), &sink), nullptr);
  EXPECT_EQ(sink.trace, "S:W v=red|S:TEMPLATE_INNER_CONTENT|E:TEMPLATE_INNER_CONTENT|E:W|");
}

TEST(SkinParserSerialization, PublicStateKeepsTheFolders) {
  Orvel::AppEngine::CSkinParser parser(nullptr);
  Orvel::Serialization::CMemDataObject stream;
  // The keys are written by hand and not through Serialize, so renaming one in the parser makes
  // this test fail.
  stream.WriteString("rootFilePath", "/skins/a/");
  stream.WriteString("currentFile", "/skins/a/b.xml");
  ASSERT_TRUE(parser.GetPublicState().DeSerialize(stream));
  EXPECT_STREQ(parser.GetRootFolder(), "/skins/a/");
  Orvel::Serialization::CMemDataObject copy;
  ASSERT_TRUE(parser.GetPublicState().Serialize(copy));
  // ReadString hands over an array that the caller releases with delete[].
  char* text = nullptr;
  ASSERT_TRUE(copy.ReadString("currentFile", text));
  EXPECT_STREQ(text, "/skins/a/b.xml");
  delete[] text;
}

TEST(SkinParserSerialization, ARestoredFolderNeverWidensWhatMayBeOpened) {
  Orvel::AppEngine::CSkinParser parser(nullptr);
  Orvel::Serialization::CMemDataObject stream;
  // The restored root "/" is a prefix of every absolute path, so a check against that text alone
  // would let this file through. The expected answer is still false.
  stream.WriteString("rootFilePath", "/");
  stream.WriteString("currentFile", "/etc/passwd");
  ASSERT_TRUE(parser.GetPublicState().DeSerialize(stream));
  EXPECT_FALSE(parser.FileExistsCached("/etc/passwd"));
}

}  // namespace
}  // namespace OrvelTest
