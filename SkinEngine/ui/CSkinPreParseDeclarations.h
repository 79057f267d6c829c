#pragma once
// The UI part of the pre-parse pass: for each widget element, the ids its attributes name are declared to the
// model factory, so that the objects the skin needs are asked for before the model is built. Each handler answers
// true; attributes a skin leaves out declare nothing.
//
// GUI thread only. Skin files are untrusted: every handler survives any attribute values.
#include "core/attributes/INamedAttributes.h"

namespace Orvel::AppEngine {

class CSkinModelFactory;
class CSkinParser;

class CSkinPreParseDeclarations {
 public:
  using Attributes = Containers::IConstNamedAttributes;
  using StartMember = bool (CSkinPreParseDeclarations::*)(const Attributes&);
  struct ElementRow {
    const char* element;
    StartMember start;
  };

  // Not owned: the factory the ids are declared to.
  explicit CSkinPreParseDeclarations(CSkinModelFactory& modelFactory) : mModelFactory(modelFactory) {}
  CSkinPreParseDeclarations(const CSkinPreParseDeclarations&) = delete;
  CSkinPreParseDeclarations& operator=(const CSkinPreParseDeclarations&) = delete;

  // The elements that declare ids, in registration order.
  static const ElementRow* GetElementTable(int& count);
  // Hands one start command per row to the parser, which owns them from then on.
  void RegisterElements(CSkinParser& parser);

  bool PreParseStringId(const Attributes& attributes);
  bool PreParseParamId(const Attributes& attributes);
  bool PreParseXYZParamIds(const Attributes& attributes);
  bool PreParseZoomPadIds(const Attributes& attributes);
  bool PreParseParamInfoId(const Attributes& attributes);
  bool PreParseXYZParamInfoIds(const Attributes& attributes);
  bool PreParseCurveId(const Attributes& attributes);
  bool PreParseXYCurveIds(const Attributes& attributes);
  bool PreParseSurfaceId(const Attributes& attributes);
  bool PreParseActionIds(const Attributes& attributes);
  bool PreParseMenuItemIds(const Attributes& attributes);
  // A 3D view with a persistent viewpoint asks for the six values of its transform.
  bool PreParseView3D(const Attributes& attributes);

 private:
  void Declare(const Attributes& attributes, const char* name);
  void DeclarePrefixed(const Attributes& attributes, const char* base, const char* prefixes);

  CSkinModelFactory& mModelFactory;
};

}  // namespace Orvel::AppEngine
