#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/events/CEventProvider.h"
#include "datamodel/objects/IParamValueToText.h"

namespace Orvel::DataModel::Objects {

// Formats a value through a template in which "{value}" stands for the number ("{{" writes one brace), with a
// printf-style number format, optional significant-digit rounding, SI prefixes and trailing-zero dropping.
class CParamValueToText : public virtual IParamValueToText {
 public:
  CParamValueToText(const char* format, bool siPrefix, const char* textTemplate);
  CParamValueToText(const CParamValueToText& other);
  CParamValueToText& operator=(const CParamValueToText&) = delete;

  void ToText(char*& text, double value) const override;
  // Reads the text as a real number, whatever the parameter's type.
  bool FromText(const char* text, double& value) const override;
  IParamValueToText* Clone() const override;

  // Each setter notifies the change event only when the setting changes.
  void SetTemplate(const char* textTemplate);
  void SetFormat(const char* format);
  void SetSIPrefix(bool on);
  void SetSignificantDigits(int digits);
  void SetDropTrailingZeros(bool on);
  void SetSpaceBeforePrefix(bool on);

  const char* GetTemplate() const { return mTemplate.c_str(); }
  const char* GetFormat() const { return mFormat.c_str(); }
  bool GetSIPrefix() const { return mSIPrefix; }
  int GetSignificantDigits() const { return mSignificantDigits; }
  bool GetDropTrailingZeros() const { return mDropTrailingZeros; }
  bool GetSpaceBeforePrefix() const { return mSpaceBeforePrefix; }

  Core::IEventProvider& GetChangedEvent() { return mChangedEvent; }

  // The number as "{value}" shows it: rounding, SI prefix, format, trailing zeros, space and prefix.
  std::string FormatValue(double value) const;

 protected:
  // Expands the template; replace gets each "{...}" token and returns false to keep it literally.
  static std::string ExpandTemplate(std::string_view textTemplate,
                                    const std::function<bool(std::string_view token, std::string& out)>& replace);
  void NotifyChanged() { mChangedEvent.Notify(); }

 private:
  std::string mTemplate;
  std::string mFormat;
  bool mSIPrefix;
  Core::CEventProvider mChangedEvent;
  int mSignificantDigits = -1;
  bool mDropTrailingZeros = false;
  bool mSpaceBeforePrefix = false;
};

}  // namespace Orvel::DataModel::Objects
