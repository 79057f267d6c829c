#pragma once
// A fresh folder under the test temp folder, removed with everything in it.
#include <string>

namespace OrvelTest {

class CTempFolder {
 public:
  CTempFolder();
  ~CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::string& Path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }
  // An empty regular file.
  void Touch(const std::string& name) const;
  void MakeFolder(const std::string& name) const;

 private:
  std::string mPath;
};

}  // namespace OrvelTest
