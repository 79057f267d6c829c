// xml-echo --echo FILE [MODE]: loads an XML data file (a preset, a state chunk, the settings file) and
// prints it back in the compact form other instances read. Exit status 1 when it does not load.
#include <cstdio>
#include <cstring>

#include "core/xml/CXmlDataObject.h"
#include "tools/common/ToolUsage.h"

constexpr char kUsage[] = "usage: xml-echo --echo FILE [WRITE-MODE 0|1|2]\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc < 3 || argc > 4 || std::strcmp(argv[1], "--echo") != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  int mode = 0;
  if (argc == 4) {
    if (std::strlen(argv[3]) != 1 || argv[3][0] < '0' || argv[3][0] > '2') {
      std::fputs("xml-echo: the write mode is 0, 1 or 2\n", stderr);
      return 2;
    }
    mode = argv[3][0] - '0';
  }
  Orvel::Serialization::CXmlDataObject doc("Root", mode);
  if (!doc.LoadFromFile(argv[2])) {
    std::fprintf(stderr, "xml-echo: '%s' is not a readable XML data file\n", argv[2]);
    return 1;
  }
  char* text = nullptr;
  if (!doc.SaveToString(text)) {
    std::fputs("xml-echo: the document could not be printed\n", stderr);
    return 1;
  }
  std::puts(text);
  delete[] text;
  return 0;
}
