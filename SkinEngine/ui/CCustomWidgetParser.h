#pragma once
// Widget kinds the program hosting the skin engine supplies: each registered name becomes a skin element whose
// widgets the type's factory makes.
#include <memory>
#include <utility>

#include "SkinEngine/ui/ICustomWidget.h"
#include "core/attributes/INamedAttributes.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

class CSkinBuildContext;

// One registered kind: its element name, its factory (shared with every handler and collection item factory that
// knows the kind; deleted with the last of them when it was handed over) and the handler whose context its
// elements use.
class CCustomWidgetParser {
 public:
  using SharedFactory = std::shared_ptr<const ICustomWidgetFactory>;

  CCustomWidgetParser(CSkinBuildContext& context, const char* name, SharedFactory factory)
      : mFactory(std::move(factory)), mContext(context), mName(name) {}
  CCustomWidgetParser(const CCustomWidgetParser&) = delete;
  CCustomWidgetParser& operator=(const CCustomWidgetParser&) = delete;

  const char* GetName() const { return mName.GetText(); }
  const ICustomWidgetFactory* GetFactory() const { return mFactory.get(); }
  const SharedFactory& GetSharedFactory() const { return mFactory; }

  // Start of an element of the kind, parse pass: the widget is wrapped, attached and queued for linking. False
  // when the factory makes nothing.
  bool Parse(const Containers::IConstNamedAttributes& attributes);
  // Start of an element of the kind, pre-parse pass: a throw-away instance connects to a model that notes the ids
  // it asks for. False when the factory makes nothing.
  bool PreParse(const Containers::IConstNamedAttributes& attributes);

 private:
  SharedFactory mFactory;
  CSkinBuildContext& mContext;
  Core::CCharString mName;
};

}  // namespace Orvel::AppEngine
