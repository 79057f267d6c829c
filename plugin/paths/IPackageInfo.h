#pragma once
// Who makes the plug-in and which product and flavour it is; names the user's folders.

namespace Orvel::Audio::Plugin {

class IPackageInfo {
 public:
  // Never null; "" when empty.
  virtual const char* GetCompany() const = 0;
  virtual const char* GetProduct() const = 0;
  virtual const char* GetFlavour() const = 0;
  virtual ~IPackageInfo() = default;
};

}  // namespace Orvel::Audio::Plugin
