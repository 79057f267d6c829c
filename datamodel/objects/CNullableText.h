#pragma once
#include <string>

namespace Orvel::DataModel::Objects {

// An owned copy of a text that may be null; descriptions keep a null text as null.
class CNullableText {
 public:
  explicit CNullableText(const char* text = nullptr) { Set(text); }
  void Set(const char* text) {
    mIsNull = (text == nullptr);
    mText = text ? text : "";
  }
  const char* Get() const { return mIsNull ? nullptr : mText.c_str(); }

 private:
  std::string mText;
  bool mIsNull = true;
};

}  // namespace Orvel::DataModel::Objects
