// IRibbonExtensibility::GetCustomUI: the host asks for the ribbon once per ribbon it builds.
#include "addin/VellicorAddin.h"
#include "resources/Ribbon.h"

namespace vellicor {

namespace {
// The first host version with a ribbon.
constexpr std::int32_t kFirstRibbonVersion = 12;
}  // namespace

HRESULT CVellicorAddin::GetCustomUI(std::u16string_view, std::u16string* ribbonXml) const {
  if (m_nExcelVersion < kFirstRibbonVersion) return hr::NotImpl;
  if (!ribbonXml) return hr::Pointer;
  *ribbonXml = resources::RibbonXml();
  return hr::Ok;
}

}  // namespace vellicor
