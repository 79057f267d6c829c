#pragma once
// Texts, text fields, images, image group boxes and edit boxes.
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkinTextBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  bool CreateText(const Attributes& attributes);
  bool CreateTextField(const Attributes& attributes);
  bool CreateImage(const Attributes& attributes);
  bool CreateImageGroupBox(const Attributes& attributes);
  bool CreateTextEditBox(const Attributes& attributes);
  bool CreateParamTextEditBox(const Attributes& attributes);
  // Colours, border, font, commit mode and size of an edit box, then its native attachment.
  bool ReadTextEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes);
};

}  // namespace Orvel::AppEngine
