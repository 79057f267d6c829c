/*
 * Builds one placeholder filter with empty product and process information. It is created on the
 * first GetNoFilter call and handed out by const reference, so callers neither own nor free it;
 * Clone makes a separate instance.
 */
#include "plugin/engine/CNoFilter.h"

#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CProcessInfo.h"

namespace Orvel::Audio::Plugin {

namespace {

class CNoFilter : public DSP::CBaseCoreDSPFilter {
 public:
  CNoFilter() : mProcessInfo(0, 0), mProduct(nullptr, nullptr, nullptr, nullptr, nullptr, 9) {}
  DSP::IFilter* Clone() const override { return new CNoFilter(); }
  const DSP::IConstFilterProductInfo& GetProductInfo() const override { return mProduct; }
  const DSP::IProcessInfo& GetProcessInfo() const override { return mProcessInfo; }

 private:
  DSP::CProcessInfo mProcessInfo;
  DSP::CFilterProductInfo mProduct;
};

}  // namespace

const DSP::IFilter& GetNoFilter() {
  static const CNoFilter none;
  return none;
}

}  // namespace Orvel::Audio::Plugin
