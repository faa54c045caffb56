// CVellicorAddin: the one object through which the host loads the add-in. It owns what lives as
// long as the host runs the add-in: the application reference, the host's major version, the
// import log, the last traced step and the hidden window through which the companion reaches
// the add-in. The Windows library puts COM plumbing around it; the behaviour lives here.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "addin/com/Hresult.h"
#include "addin/host/Dispatch.h"
#include "addin/log/LogFile.h"
#include "import/SignalDialog.h"

namespace vellicor {

class CVellicorAddin {
 public:
  CVellicorAddin();
  ~CVellicorAddin();  // ends the log session, releases the application
  CVellicorAddin(const CVellicorAddin&) = delete;
  CVellicorAddin& operator=(const CVellicorAddin&) = delete;

  // Connection and disconnection by the host (or by InitApp/UninitApp of an automation client).
  // `application` is the host's Application object; `addInInstance` its COM add-in entry (may be
  // null). S_OK, or S_FALSE after a reported failure.
  HRESULT OnConnection(const DispatchPtr& application, const DispatchPtr& addInInstance);
  HRESULT OnDisconnection();

  // Imports the active sheet (0) or the selection (non-zero) to the companion. Returns 0 when
  // finished, a fixed code for an early refusal, 0x800AC472 when the host was busy, or the step
  // marker at which a failure ended the import.
  std::int32_t ImportWorksheet(std::int32_t bSelectedRange);

  // Step tracing: stores the step number and writes the marker line to the log.
  void Trace(std::u16string_view source, std::int32_t step);
  // A log entry that is not a marker (m_nStepMarker stays).
  void Log(std::u16string_view text, std::int32_t number) { m_logFile.WriteMarker(text, number); }

  std::int32_t StepMarker() const { return m_nStepMarker; }
  std::int32_t ExcelVersion() const { return m_nExcelVersion; }
  std::int32_t SupportWMF() const { return m_nSupportWMF; }
  const DispatchPtr& Application() const { return m_pApplication; }
  CSignalDialog* SignalDialog() const { return m_pSignalDlg.get(); }
  CLogFile& LogFile() { return m_logFile; }
  // The automation object that connection publishes on the add-in entry (the COM layer sets it).
  void SetAutomationObject(DispatchPtr object) { automationObject_ = std::move(object); }

 private:
  std::int32_t m_nStepMarker = 0;
  CLogFile m_logFile;
  DispatchPtr m_pApplication;
  std::int32_t m_nExcelVersion = 9;
  std::int32_t m_nSupportWMF = 1;
  std::unique_ptr<CSignalDialog> m_pSignalDlg;
  DispatchPtr automationObject_;  // what connection publishes as the add-in entry's Object
};

// Parses a host version text ("16.0") and truncates toward zero; throws ComError when the
// text is no number.
std::int32_t ParseHostVersion(std::u16string_view text);

}  // namespace vellicor
