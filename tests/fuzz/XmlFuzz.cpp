// Outside XML (state chunks, presets, settings) through the loader and every reader of each write mode.
#include <cstddef>
#include <cstdint>

#include "core/serialization/CMemDataObject.h"
#include "core/xml/CXmlDataObject.h"

// Loads the same bytes once per write mode, tries each typed reader on the result, then changes
// the document and prints it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Orvel::Serialization;
  for (int mode = 0; mode < 3; ++mode) {
    CXmlDataObject doc("Preset", mode);
    // A failed load skips only this mode; the others still get their turn.
    if (!doc.LoadFromBuffer(reinterpret_cast<const char*>(data), size)) continue;
    int i = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    doc.ReadInt("version", i);
    doc.ReadFloat("value", f);
    doc.ReadDouble("gain", d);
    doc.ReadBool("on", b);
    char* text = nullptr;
    // A successful read hands over an array that the caller frees with delete[]; ReadData and
    // SaveToString work the same way.
    if (doc.ReadString("progName", text)) delete[] text;
    unsigned char* bytes = nullptr;
    int n = 0;
    if (doc.ReadData("data", bytes, n)) delete[] bytes;
    CMemDataObject nested;
    doc.ReadObject("GUI", nested);
    doc.WriteInt("version", 1);
    char* printed = nullptr;
    if (doc.SaveToString(printed)) delete[] printed;
  }
  return 0;
}
