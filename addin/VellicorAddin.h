// CVellicorAddin: the one object through which the host loads the add-in. It owns what lives as
// long as the host runs the add-in: the application reference, the host's major version, the
// import log, the last traced step and the hidden window through which the companion reaches
// the add-in. The Windows library puts COM plumbing around it (addin/com/AddinObject.h); every
// behaviour of its three interfaces lives here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/com/Hresult.h"
#include "addin/host/Dispatch.h"
#include "addin/log/LogFile.h"
#include "import/ImportContext.h"
#include "import/SignalDialog.h"

namespace vellicor {

class CVellicorAddin final : public ImportContext {
 public:
  CVellicorAddin();
  ~CVellicorAddin();  // ends the log session, releases the application
  CVellicorAddin(const CVellicorAddin&) = delete;
  CVellicorAddin& operator=(const CVellicorAddin&) = delete;

  // ---- _IDTExtensibility2 (ConnectMode, RemoveMode and the custom arrays are not used) ----

  // Connection by the host. `application` is the host's Application object; `addInInstance` the
  // add-in's entry in the host's COM add-in list, or null (InitApp). S_OK, or S_FALSE after a
  // reported failure.
  HRESULT OnConnection(const DispatchPtr& application, const DispatchPtr& addInInstance);
  // S_OK, or S_FALSE after a reported failure.
  HRESULT OnDisconnection();
  HRESULT OnAddInsUpdate() { return hr::NotImpl; }
  HRESULT OnStartupComplete() { return hr::Ok; }
  HRESULT OnBeginShutdown() { return hr::NotImpl; }

  // ---- IRibbonExtensibility ----

  // E_NOTIMPL below host version 12 (ribbonXml untouched), E_POINTER for a null ribbonXml,
  // otherwise S_OK and the ribbon definition. The ribbon id is not looked at.
  HRESULT GetCustomUI(std::u16string_view ribbonId, std::u16string* ribbonXml) const;

  // ---- IVellicorAddin, in vtable order (DISPIDs 1 to 13: addin/automation/AddinMethods.h) ----
  // All but the two picture methods answer S_OK whatever their command did.

  HRESULT LoadAutoCADImage(std::u16string_view imageId, DispatchPtr& picture);
  HRESULT GetAutoCADImage(const DispatchPtr& control, DispatchPtr& picture);
  HRESULT OnRibbonFinish(const DispatchPtr& control);
  HRESULT OnRibbonRangeImport(const DispatchPtr& control);
  HRESULT OnRibbonOptions(const DispatchPtr& control);
  HRESULT OnRibbonHelp(const DispatchPtr& control);
  HRESULT InitApp(const DispatchPtr& application);  // OnConnection without an add-in entry
  HRESULT Vellicor_Finish();
  HRESULT Vellicor_RangeImport();
  HRESULT Vellicor_Option();
  HRESULT Vellicor_Help();
  HRESULT UninitApp();  // OnDisconnection
  // Method 13 runs ImportWorksheet below at once, without the document check, and answers S_OK.
  HRESULT ImportWorksheetMethod(std::int32_t bSelectedRange);

  // ---- Operations ----

  // Imports the active sheet (0) or the selection (non-zero) to the companion. Returns 0 when
  // finished, a fixed code for an early refusal, 0x800AC472 when the host was busy, or the step
  // marker at which a failure ended the import.
  std::int32_t ImportWorksheet(std::int32_t bSelectedRange) override;
  void ImportShapes(ShapeImport& pass, double left, double top, double width, double height,
                    std::int32_t bSelectedRange) override;

  // The commands behind the ribbon buttons and the automation methods.
  void RunFinishCommand();       // document check, then the whole sheet
  void RunRangeImportCommand();  // document check, then the selection
  void RunOptionsCommand();
  void RunHelpCommand();         // opens Vellicor.chm in the installation folder

  // Step tracing: stores the step number and writes the marker line to the log.
  void Trace(std::u16string_view source, std::int32_t step) override;
  // A log entry that is not a marker (m_nStepMarker stays).
  void Log(std::u16string_view text, std::int32_t number) override { m_logFile.WriteMarker(text, number); }

  std::int32_t StepMarker() const override { return m_nStepMarker; }
  std::int32_t ExcelVersion() const override { return m_nExcelVersion; }
  std::int32_t SupportWMF() const override { return m_nSupportWMF; }
  void DebugOutput(std::u16string_view text) override;  // to the debugger, through the platform
  const DispatchPtr& Application() const override { return m_pApplication; }
  CSignalDialog* SignalDialog() const override { return m_pSignalDlg.get(); }
  CLogFile& LogFile() override { return m_logFile; }

  // The automation object that connection publishes as the Object of the add-in's entry, made
  // afresh for each publication and not kept here. By default a core object that answers
  // IVellicorAddin's methods by name while this object lives (addin/automation/
  // AutomationObject.h). The Windows layer installs a maker of its own IDispatch instead; since
  // nothing keeps what it makes, a reference to the COM object inside it makes no cycle.
  DispatchPtr AutomationObject();
  void SetAutomationObjectMaker(std::function<DispatchPtr()> maker) { automationMaker_ = std::move(maker); }

 private:
  std::int32_t m_nStepMarker = 0;
  CLogFile m_logFile;
  DispatchPtr m_pApplication;
  std::int32_t m_nExcelVersion = 9;
  std::int32_t m_nSupportWMF = 1;
  std::unique_ptr<CSignalDialog> m_pSignalDlg;
  bool m_bDisconnecting = false;  // the unloading status is being sent
  std::function<DispatchPtr()> automationMaker_;
  // Expires with this object, so that a published automation object outliving it stops calling.
  std::shared_ptr<CVellicorAddin*> self_;
};

// Parses a host version text as a decimal floating-point number ("16.0", " 12.5", "11.0 SP3")
// and truncates toward zero. Nothing when the text does not start with a number or the number
// does not fit a 32-bit integer.
std::optional<std::int32_t> ParseHostVersion(std::u16string_view text);

}  // namespace vellicor
