/*
 * Keeps three texts in string members and hands them out through IPackageInfo as plain pointers.
 * CopyFrom reads its source only through that interface, so any implementation will do. It assigns
 * the members those pointers come from, so fetch them again after calling it.
 */
#pragma once
#include "core/string/CCharString.h"
#include "plugin/paths/IPackageInfo.h"

namespace Orvel::Audio::Plugin {

class CPackageInfo : public virtual IPackageInfo {
 public:
  // Null texts give empty ones.
  CPackageInfo(const char* company, const char* product, const char* flavour)
      : mCompany(company), mProduct(product), mFlavour(flavour) {}
  ~CPackageInfo() override = default;

  const char* GetCompany() const override { return mCompany.GetText(); }
  const char* GetProduct() const override { return mProduct.GetText(); }
  const char* GetFlavour() const override { return mFlavour.GetText(); }

  // All three texts become the source's (itself included).
  void CopyFrom(const IPackageInfo& source) {
    mCompany = source.GetCompany();
    mProduct = source.GetProduct();
    mFlavour = source.GetFlavour();
  }

 private:
  Core::CCharString mCompany;
  Core::CCharString mProduct;
  Core::CCharString mFlavour;
};

}  // namespace Orvel::Audio::Plugin
