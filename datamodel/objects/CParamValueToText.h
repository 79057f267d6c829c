#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "core/containers/TMadeOnFirstUse.h"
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
  ~CParamValueToText() override;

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

  const char* GetTemplate() const { return mSettings->textTemplate.c_str(); }
  const char* GetFormat() const { return mSettings->format.c_str(); }
  bool GetSIPrefix() const { return mSettings->siPrefix; }
  int GetSignificantDigits() const { return mSettings->significantDigits; }
  bool GetDropTrailingZeros() const { return mSettings->dropTrailingZeros; }
  bool GetSpaceBeforePrefix() const { return mSettings->spaceBeforePrefix; }

  Core::IEventProvider& GetChangedEvent();

  // The number as "{value}" shows it: rounding, SI prefix, format, trailing zeros, space and prefix.
  std::string FormatValue(double value) const;

 protected:
  // Expands the template; replace gets each "{...}" token and returns false to keep it literally.
  static std::string ExpandTemplate(std::string_view textTemplate,
                                    const std::function<bool(std::string_view token, std::string& out)>& replace);
  void NotifyChanged() {
    if (Core::CEventProvider* event = mChangedEvent.IfMade()) event->Notify();
  }

 private:
  // The settings, shared by a converter and its clones until one of them changes a setting (every description
  // copy clones its converter, and hardly any is changed afterwards). Clones may be made on several threads at
  // once, hence the atomic count; a shared block is never written.
  struct Values {
    std::string textTemplate;
    std::string format;
    bool siPrefix = false;
    int significantDigits = -1;
    bool dropTrailingZeros = false;
    bool spaceBeforePrefix = false;
  };
  struct Settings : Values {
    explicit Settings(const Values& values) : Values(values) {}
    std::atomic<int> references{1};
  };
  static Settings* SettingsFor(const char* format, bool siPrefix, const char* textTemplate);
  static void Release(Settings* settings);
  // The settings for writing, copied first when they are shared.
  Settings& Writable();

  Settings* mSettings;
  // Most converters never get a listener.
  Containers::TMadeOnFirstUse<Core::CEventProvider> mChangedEvent;
};

}  // namespace Orvel::DataModel::Objects
