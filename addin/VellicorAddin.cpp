#include "addin/VellicorAddin.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "addin/log/Reports.h"
#include "addin/text/Utf16.h"
#include "options/OptionValues.h"
#include "options/Registry.h"

namespace vellicor {

namespace {
constexpr std::u16string_view kSource = u"addin\\VellicorAddin.cpp";
}

CVellicorAddin::CVellicorAddin() = default;

CVellicorAddin::~CVellicorAddin() {
  // A hidden window that no disconnection removed goes with the object, so it can never call
  // into it afterwards.
  if (m_pSignalDlg) m_pSignalDlg->DetachAddin();
  m_pSignalDlg.reset();
  m_logFile.Close();
  m_pApplication.reset();
}

void CVellicorAddin::Trace(std::u16string_view source, std::int32_t step) {
  m_nStepMarker = step;
  m_logFile.WriteMarker(source, step);
}

std::int32_t ParseHostVersion(std::u16string_view text) {
  std::string narrow = text::ToUtf8(text::Trim(text));
  char* end = nullptr;
  double v = std::strtod(narrow.c_str(), &end);
  if (narrow.empty() || end == narrow.c_str() || !std::isfinite(v) || std::fabs(v) > 2147483647.0)
    throw ComError(DISP_E_TYPEMISMATCH, u"Type mismatch.");
  return static_cast<std::int32_t>(std::trunc(v));
}

HRESULT CVellicorAddin::OnConnection(const DispatchPtr& application, const DispatchPtr& addInInstance) {
  try {
    Trace(kSource, 150);
    CRegistry::SetRootKey(platform::HKEY_CURRENT_USER, options::kMakerFolder);
    m_nStepMarker = 153;
    m_nSupportWMF = CRegistry::ReadDword(options::kProductKey, u"SupportWMF", m_nSupportWMF);

    DispatchPtr app;
    HRESULT hr = application ? application->Query(HostInterface::Application, app) : E_NOINTERFACE;
    if (hr == E_NOINTERFACE || (Succeeded(hr) && !app)) {
      m_pApplication.reset();
      ShowReport(u"Can't get the application object.");
      return S_FALSE;
    }
    if (Failed(hr)) throw ComError(hr);
    m_pApplication = app;

    if (addInInstance) {
      DispatchPtr entry;
      hr = addInInstance->Query(HostInterface::COMAddIn, entry);
      if (Failed(hr) || !entry) throw ComError(E_POINTER);
      // The add-in's own automation object is published by the Windows layer, which knows it;
      // the core only passes the entry through (see AutomationObject below).
      entry->Put(host::Member::Object, Variant::Object(automationObject_ ? automationObject_ : nullptr));
    }

    m_nExcelVersion = ParseHostVersion(m_pApplication->Get(host::Member::Version).ToString());

    if (!m_pSignalDlg) {
      m_pSignalDlg = std::make_unique<CSignalDialog>(this);
      if (m_pSignalDlg->Create()) m_pSignalDlg->Hide();
      else ShowReport(u"Can't initialize Vellicor add-in.");
    }
    return S_OK;
  } catch (const ComError& e) {
    ShowReport(text::Format(u"Failed to add the toolbar: %s: %d",
                            {std::u16string_view(ComErrorText(e.Error())), static_cast<std::int64_t>(m_nStepMarker)}));
    return S_FALSE;
  } catch (...) {
    ShowReport(text::Format(u"Unknown fatal error raised: %d.", {static_cast<std::int64_t>(m_nStepMarker)}));
    return S_FALSE;
  }
}

HRESULT CVellicorAddin::OnDisconnection() {
  try {
    m_logFile.WriteMarker(kSource, 452);
    m_logFile.WriteMarker(kSource, 463);
    if (m_pSignalDlg) {
      m_pSignalDlg->SendStatus(kStatusUnloading);
      m_pSignalDlg->DestroyWindow();
      m_pSignalDlg.reset();
    }
    m_logFile.WriteMarker(kSource, 472);
    m_logFile.WriteMarker(kSource, 487);
    return S_OK;
  } catch (const ComError& e) {
    ShowReport(text::Format(u"Failed to disconnect from Excel: %s", {std::u16string_view(ComErrorText(e.Error()))}));
    return S_FALSE;
  } catch (...) {
    ShowReport(u"Unknown fatal error in ondisconnect.");
    return S_FALSE;
  }
}

}  // namespace vellicor
