#pragma once
// Widget kinds the program hosting the skin engine supplies: each registered name becomes a skin element whose
// widgets the type's factory makes.
#include "SkinEngine/ui/ICustomWidget.h"
#include "core/attributes/INamedAttributes.h"
#include "core/ownership/TOwnership.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

class CSkinUIElementsHandler;

// One registered kind: its element name, its factory (deleted with the parser when owned) and the handler whose
// context its elements use.
class CCustomWidgetParser {
 public:
  CCustomWidgetParser(CSkinUIElementsHandler* handler, const char* name, const ICustomWidgetFactory* factory,
                      int ownership)
      : mFactory(factory, ownership), mHandler(handler), mName(name) {}
  CCustomWidgetParser(const CCustomWidgetParser&) = delete;
  CCustomWidgetParser& operator=(const CCustomWidgetParser&) = delete;

  const char* GetName() const { return mName.GetText(); }
  const ICustomWidgetFactory* GetFactory() const { return mFactory.GetConst(); }

  // Start of an element of the kind, parse pass: the widget is wrapped, attached and queued for linking. False
  // when the factory makes nothing.
  bool Parse(const Containers::IConstNamedAttributes& attributes);
  // Start of an element of the kind, pre-parse pass: a throw-away instance connects to a model that notes the ids
  // it asks for. False when the factory makes nothing.
  bool PreParse(const Containers::IConstNamedAttributes& attributes);

 private:
  Core::TOwnership<const ICustomWidgetFactory> mFactory;
  CSkinUIElementsHandler* mHandler;
  Core::CCharString mName;
};

}  // namespace Orvel::AppEngine
