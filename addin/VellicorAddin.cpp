#include "addin/VellicorAddin.h"

#include <charconv>
#include <cmath>
#include <string>

#include "addin/automation/AutomationObject.h"
#include "addin/log/Reports.h"
#include "base/text/Utf16.h"
#include "drawing/ShapeImport.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/Platform.h"

namespace vellicor {

namespace {

constexpr std::u16string_view kSource = u"addin\\VellicorAddin.cpp";

std::int64_t Number(std::int32_t v) { return v; }

}  // namespace

CVellicorAddin::CVellicorAddin() : self_(std::make_shared<CVellicorAddin*>(this)) {}

CVellicorAddin::~CVellicorAddin() {
  self_.reset();  // a published automation object stops reaching this object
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

std::optional<std::int32_t> ParseHostVersion(std::u16string_view text) {
  // The leading number, as the C runtime's wide-to-double conversion reads it, in any locale.
  std::size_t i = 0;
  while (i < text.size() && text::IsSpace(text[i])) ++i;
  std::string narrow;
  for (; i < text.size() && narrow.size() < 64; ++i) {
    char16_t c = text[i];
    bool numeric = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
    if (!numeric) break;
    narrow += static_cast<char>(c);
  }
  const char* first = narrow.data();
  const char* last = first + narrow.size();
  if (first != last && *first == '+') ++first;
  double v = 0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || end == first || !std::isfinite(v)) return std::nullopt;
  double whole = std::trunc(v);
  if (whole < -2147483648.0 || whole > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

DispatchPtr CVellicorAddin::AutomationObject() {
  return automationMaker_ ? automationMaker_() : std::make_shared<AddinAutomation>(self_);
}

HRESULT CVellicorAddin::OnConnection(const DispatchPtr& application, const DispatchPtr& addInInstance) {
  try {
    Trace(kSource, 150);
    CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
    m_nStepMarker = 153;
    m_nSupportWMF = CRegistry::ReadDword(options::kProductKey, u"SupportWMF", m_nSupportWMF);

    DispatchPtr app;
    HRESULT hr = application ? application->Query(HostInterface::Application, app) : hr::NoInterface;
    if (hr == hr::NoInterface || (Succeeded(hr) && !app)) {
      m_pApplication.reset();
      ShowReport(u"Can't get the application object.");
      return hr::False;
    }
    if (Failed(hr)) throw ComError(hr);
    m_pApplication = app;

    if (addInInstance) {
      DispatchPtr entry;
      hr = addInInstance->Query(HostInterface::COMAddIn, entry);
      if (Failed(hr) || !entry) throw ComError(hr::Pointer);  // used as a pointer it would be invalid
      entry->Put(host::Member::Object, Variant::Object(AutomationObject()));
    }

    // A version text that is no number leaves the version as it was (9 before the first
    // connection, so no ribbon); the hidden window is still needed by the companion.
    if (auto version = ParseHostVersion(m_pApplication->Get(host::Member::Version).ToString()))
      m_nExcelVersion = *version;

    if (!m_pSignalDlg) {
      m_pSignalDlg = std::make_unique<CSignalDialog>(this);
      if (m_pSignalDlg->Create()) m_pSignalDlg->Hide();
      else ShowReport(u"Can't initialize Vellicor add-in.");
    }
    return hr::Ok;
  } catch (const ComError& e) {
    ShowReport(text::Format(u"Failed to add the toolbar: %s: %d",
                            {std::u16string_view(ComErrorText(e.Error())), Number(m_nStepMarker)}));
    return hr::False;
  } catch (...) {
    ShowReport(text::Format(u"Unknown fatal error raised: %d.", {Number(m_nStepMarker)}));
    return hr::False;
  }
}

HRESULT CVellicorAddin::OnDisconnection() {
  try {
    m_logFile.WriteMarker(kSource, 452);
    m_logFile.WriteMarker(kSource, 463);
    // The companion handles the status inside our send and may disconnect us again from
    // there; that inner disconnection leaves the window to this one.
    if (m_pSignalDlg && !m_bDisconnecting) {
      {
        m_bDisconnecting = true;
        struct Reset {
          bool& flag;
          ~Reset() { flag = false; }
        } reset{m_bDisconnecting};
        m_pSignalDlg->SendStatus(kStatusUnloading);
      }
      if (auto dialog = std::move(m_pSignalDlg)) dialog->DestroyWindow();
    }
    m_logFile.WriteMarker(kSource, 472);
    m_logFile.WriteMarker(kSource, 487);
    return hr::Ok;
  } catch (const ComError& e) {
    ShowReport(text::Format(u"Failed to disconnect from Excel: %s", {std::u16string_view(ComErrorText(e.Error()))}));
    return hr::False;
  } catch (...) {
    ShowReport(u"Unknown fatal error in ondisconnect.");
    return hr::False;
  }
}

HRESULT CVellicorAddin::InitApp(const DispatchPtr& application) {
  OnConnection(application, nullptr);
  return hr::Ok;
}

HRESULT CVellicorAddin::UninitApp() {
  OnDisconnection();
  return hr::Ok;
}

std::int32_t CVellicorAddin::ImportWorksheet(std::int32_t bSelectedRange) {
  return vellicor::ImportWorksheet(*this, bSelectedRange);
}

void CVellicorAddin::DebugOutput(std::u16string_view text) { platform::Current().ui->DebugOutput(text); }

void CVellicorAddin::ImportShapes(ShapeImport& pass, double left, double top, double width, double height,
                                  std::int32_t bSelectedRange) {
  vellicor::ImportShapes(pass, left, top, width, height, bSelectedRange);
}

}  // namespace vellicor
