#pragma once
// Widget kinds the program hosting the skin engine supplies: each registered name becomes a skin element whose
// widgets the type's factory makes.
#include "core/attributes/INamedAttributes.h"
#include "core/ownership/TOwnership.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

class CSkinUIElementsHandler;

// A widget of a registered kind; its owner deletes it through this interface.
class ICustomWidget {
 public:
  virtual ~ICustomWidget() = default;
};

class ICustomWidgetFactory {
 public:
  // A new widget built from the element's attributes, owned by the caller, or null.
  virtual ICustomWidget* Create(const Containers::IConstNamedAttributes& attributes) const = 0;
  virtual ~ICustomWidgetFactory() = default;
};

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

  // Start of an element of the kind, parse pass.
  bool Parse(const Containers::IConstNamedAttributes& attributes);
  // Start of an element of the kind, pre-parse pass: declares nothing yet; always true.
  bool PreParse(const Containers::IConstNamedAttributes& attributes);

 private:
  Core::TOwnership<const ICustomWidgetFactory> mFactory;
  CSkinUIElementsHandler* mHandler;
  Core::CCharString mName;
};

}  // namespace Orvel::AppEngine
