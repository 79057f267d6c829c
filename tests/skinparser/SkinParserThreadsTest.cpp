// Parsers on two threads at once (the editor's skin and a model on the message loop): the XML library is
// started once and shared, and each thread keeps its own locale.
#include <locale.h>

#include <thread>

#include "SkinParserFixture.h"

namespace OrvelTest {
namespace {

TEST_F(SkinParserTest, TwoThreadsParseAtOnce) {
  const std::string path =
      Write("skin.xml", "<SKIN><VARIABLE id='a' formula='1/4'/><REPEAT count='20'><W v='$a$'/></REPEAT></SKIN>");
  auto parseMany = [&path](bool& ok) {
    ok = true;
    for (int i = 0; i < 20; ++i) {
      Orvel::CoreUtilities::CMemMessageLog log;
      Orvel::AppEngine::CSkinParser parser(&log);
      parser.SetRootElementName("SKIN");
      parser.AddStartElementHandler("W", new CLambdaStart([&ok](const auto& attributes) {
                                      ok = ok && std::string(attributes.GetValue("v")) == "0.25";
                                      return true;
                                    }));
      ok = parser.ParseFile(path.c_str()) && ok;
      ok = ok && uselocale(nullptr) == LC_GLOBAL_LOCALE;
    }
  };
  bool first = false;
  bool second = false;
  std::thread a(parseMany, std::ref(first));
  std::thread b(parseMany, std::ref(second));
  a.join();
  b.join();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

}  // namespace
}  // namespace OrvelTest
