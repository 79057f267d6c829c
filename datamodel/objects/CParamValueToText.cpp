/*
 * Turns numbers into text using a format, an optional SI prefix and a template, and parses text
 * back as a real number. The settings live in reference-counted blocks that clones share, so
 * copying a converter only raises a count. Each setter compares first, then obtains a block of its
 * own through Writable, changes it and notifies; other holders of the old block keep their
 * settings. ToText expands the template and calls FormatValue for the value token.
 */
#include "datamodel/objects/CParamValueToText.h"

#include <cmath>
#include <cstring>

#include "datamodel/objects/NumberFormat.h"
#include "datamodel/objects/ParamRounding.h"
#include "datamodel/objects/ParseParamText.h"

#include "core/string/AsciiChars.h"

#include "core/files/FileSystem.h"

namespace Orvel::DataModel::Objects {
namespace {

// A group is a power of one thousand. Group 0 and groups outside the table return null, which
// leaves the number unscaled.
const char* PrefixFor(int group) {
  switch (group) {
    case 1:
      return "k";
    case 2:
      return "M";
    case 3:
      return "G";
    case 4:
      return "T";
    case -1:
      return "m";
    case -2:
      return "\xC2\xB5";  // micro sign, UTF-8
    case -3:
      return "n";
    default:
      return nullptr;
  }
}

// Drops the zeros that end the fractional digits, then a separator left alone at the end. Only a text that
// ends in fractional digits is touched, so an exponent such as "e+00" keeps its zeros.
void DropTrailingZeros(std::string& text) {
  const std::size_t separator = text.find_last_of(".,");
  if (separator == std::string::npos) return;
  for (std::size_t i = separator + 1; i < text.size(); ++i) {
    // In "1.50e+00" the "e" stops the scan and the text is left alone.
    if (!Core::IsAsciiDigit(text[i])) return;
  }
  std::size_t end = text.size();
  while (end > separator + 1 && text[end - 1] == '0') --end;
  // "1.500" becomes "1.5", while "2.00" loses all its decimals and then the separator, leaving
  // "2".
  if (end == separator + 1) end = separator;
  text.resize(end);
}

}  // namespace

CParamValueToText::CParamValueToText(const char* format, bool siPrefix, const char* textTemplate)
    : mSettings(SettingsFor(format ? format : "", siPrefix, textTemplate ? textTemplate : "")) {}

CParamValueToText::Settings* CParamValueToText::SettingsFor(const char* format, bool siPrefix,
                                                            const char* textTemplate) {
  const auto make = [](const char* f, bool si, const char* t) { return new Settings(Values{t, f, si}); };
  // The plain formats of whole and real numbers (every default converter and most of the filters' own) share
  // one block each while the library is loaded; the library's own reference is given back when it unloads.
  struct CKept {
    Settings* settings;
    ~CKept() { Release(settings); }
  };
  static const CKept kWhole{make("%.0f", false, "{value}")};
  static const CKept kReal{make("%.2f", false, "{value}")};
  if (!siPrefix && std::strcmp(textTemplate, "{value}") == 0) {
    Settings* shared = std::strcmp(format, "%.0f") == 0   ? kWhole.settings
                       : std::strcmp(format, "%.2f") == 0 ? kReal.settings
                                                          : nullptr;
    if (shared != nullptr) {
      // The kept reference remains counted, so a converter using this block sees a count of at
      // least 2 and Writable copies the block instead of changing it for everyone.
      shared->references.fetch_add(1, std::memory_order_relaxed);
      return shared;
    }
  }
  return make(format, siPrefix, textTemplate);
}

// Shares the settings block but not the listeners: mChangedEvent starts fresh in the copy.
CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(other), mSettings(other.mSettings) {
  mSettings->references.fetch_add(1, std::memory_order_relaxed);
}

CParamValueToText::~CParamValueToText() {
  Release(mSettings);
}

void CParamValueToText::Release(Settings* settings) {
  // fetch_sub returns the count before the decrease, so 1 means this was the last holder. The
  // acquire-release order makes the other holders' earlier use of the block complete before it is
  // deleted.
  if (settings->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete settings;
}

CParamValueToText::Settings& CParamValueToText::Writable() {
  // Only clones of this converter raise the count, and none is made while this one changes.
  if (mSettings->references.load(std::memory_order_acquire) == 1) return *mSettings;
  // Copying only the Values part gives the new block its own count. The copy must precede Release,
  // which may delete the old block if the other holders have gone meanwhile.
  auto* copy = new Settings(static_cast<const Values&>(*mSettings));
  Release(mSettings);
  mSettings = copy;
  return *copy;
}

Core::IEventProvider& CParamValueToText::GetChangedEvent() {
  return mChangedEvent.Get();
}

IParamValueToText* CParamValueToText::Clone() const {
  return new CParamValueToText(*this);
}

// The steps depend on their order: rounding first, then scaling, formatting and dropping zeros,
// and the prefix last so that it does not hide the trailing digits. With "%.2f", SI prefix,
// dropped zeros and the space all on, 1500 becomes 1.5, "1.50", "1.5", "1.5 " and finally "1.5 k".
std::string CParamValueToText::FormatValue(double value) const {
  const Settings& settings = *mSettings;
  if (settings.significantDigits > 0 && value != 0) value = RoundToSignificantDigits(settings.significantDigits, value);
  const char* prefix = nullptr;
  // The logarithm needs a positive finite value, so zero, negative numbers, infinities and NaN are
  // formatted without a prefix.
  if (settings.siPrefix && value > 0 && std::isfinite(value)) {
    const int exponent = static_cast<int>(std::log10(value));
    // Both the cast and this division truncate towards zero. 0.05 has a logarithm of about -1.3
    // and lands in group 0, without a prefix; 0.0005, at about -3.3, lands in group -1 and is
    // scaled to 0.5 with "m".
    const int group = exponent / 3;
    prefix = PrefixFor(group);
    if (prefix != nullptr) value *= static_cast<double>(std::pow(10.0f, static_cast<float>(-3 * group)));
  }
  std::string text = FormatNumber(settings.format.c_str(), value);
  if (settings.dropTrailingZeros) DropTrailingZeros(text);
  // Added even when there is no prefix, so a template such as "{value}Hz" keeps the number apart
  // from the unit either way.
  if (settings.spaceBeforePrefix) text += ' ';
  if (prefix != nullptr) text += prefix;
  return text;
}

// Here p marks the first character not yet copied and i the brace being looked at. Replacements go
// straight to the result and are not searched for tokens themselves.
std::string CParamValueToText::ExpandTemplate(
    std::string_view tmpl, const std::function<bool(std::string_view token, std::string& out)>& replace) {
  std::string result;
  std::size_t p = 0;
  std::size_t i = tmpl.find('{');
  while (i != std::string_view::npos) {
    // The brace found can lie inside a token already copied, which puts i before p; without the
    // test, i - p would wrap around.
    if (p < i) result.append(tmpl.substr(p, i - p));
    if (i + 1 < tmpl.size() && tmpl[i + 1] == '{') {
      result += '{';
      p = i + 2;
      // Steps onto the second brace so that it does not open a token. "{{{value}" therefore gives
      // a literal "{" followed by the formatted value.
      ++i;
    } else {
      const std::size_t j = tmpl.find('}', i);
      if (j != std::string_view::npos) {
        const std::string_view token = tmpl.substr(i, j - i + 1);
        std::string replacement;
        if (replace(token, replacement)) {
          result += replacement;
        } else {
          result.append(token);
        }
        p = j + 1;
      } else {
        // No closing brace: the brace stays literal text, copied once with what follows it.
        p = i;
      }
    }
    // The search resumes just after the brace handled, not after its token.
    i = tmpl.find('{', i + 1);
  }
  if (p < tmpl.size()) result.append(tmpl.substr(p));
  return result;
}

void CParamValueToText::ToText(char*& text, double value) const {
  const std::string result = ExpandTemplate(mSettings->textTemplate, [&](std::string_view token, std::string& out) {
    if (token != "{value}") return false;
    out = FormatValue(value);
    return true;
  });
  // The old pointer in text is overwritten, not freed; the new text belongs to the caller.
  text = System::DuplicateText(result.c_str());
}

bool CParamValueToText::FromText(const char* text, double& value) const {
  return ParseParamText(text, value, kParamTypeReal);
}

void CParamValueToText::SetTemplate(const char* textTemplate) {
  const char* newTemplate = textTemplate ? textTemplate : "";
  // An unchanged template returns before Writable, so it neither splits a shared block nor wakes
  // listeners.
  if (mSettings->textTemplate == newTemplate) return;
  Writable().textTemplate = newTemplate;
  NotifyChanged();
}

void CParamValueToText::SetFormat(const char* format) {
  const char* newFormat = format ? format : "";
  if (mSettings->format == newFormat) return;
  Writable().format = newFormat;
  NotifyChanged();
}

void CParamValueToText::SetSIPrefix(bool on) {
  if (mSettings->siPrefix == on) return;
  Writable().siPrefix = on;
  NotifyChanged();
}

void CParamValueToText::SetSignificantDigits(int digits) {
  if (mSettings->significantDigits == digits) return;
  Writable().significantDigits = digits;
  NotifyChanged();
}

void CParamValueToText::SetDropTrailingZeros(bool on) {
  if (mSettings->dropTrailingZeros == on) return;
  Writable().dropTrailingZeros = on;
  NotifyChanged();
}

void CParamValueToText::SetSpaceBeforePrefix(bool on) {
  if (mSettings->spaceBeforePrefix == on) return;
  Writable().spaceBeforePrefix = on;
  NotifyChanged();
}

}  // namespace Orvel::DataModel::Objects
