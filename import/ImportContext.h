// What an import needs of the add-in object that runs it: the host application, the host's
// version, the step tracing into the import log, the hidden window to the companion, and the
// drawing-object pass, which the add-in object wires in. The add-in object implements it; the
// import never sees the add-in object itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "addin/host/Dispatch.h"

namespace vellicor {

class CLogFile;
class CSignalDialog;
struct ShapeImport;

class ImportContext {
 public:
  // Step tracing: stores the step number and writes the marker line to the log.
  virtual void Trace(std::u16string_view source, std::int32_t step) = 0;
  // A log entry that is not a marker (the step marker stays).
  virtual void Log(std::u16string_view text, std::int32_t number) = 0;
  virtual std::int32_t StepMarker() const = 0;
  virtual std::int32_t ExcelVersion() const = 0;
  // SupportWMF as read at connection: objects of no known kind go as metafile pictures.
  virtual std::int32_t SupportWMF() const = 0;
  // A line for a debugger watching the process (diagnostics only, never shown to the user).
  virtual void DebugOutput(std::u16string_view text) = 0;
  virtual const DispatchPtr& Application() const = 0;  // null when not connected
  virtual CSignalDialog* SignalDialog() const = 0;     // null when not connected
  virtual CLogFile& LogFile() = 0;
  // An import asked for through the hidden window: as ImportWorksheet below.
  virtual std::int32_t ImportWorksheet(std::int32_t bSelectedRange) = 0;
  // The drawing-object pass over a range that was just read (lengths in points).
  virtual void ImportShapes(ShapeImport& pass, double left, double top, double width, double height,
                            std::int32_t bSelectedRange) = 0;

 protected:
  ~ImportContext() = default;
};

// Imports the active sheet (0) or the selection (non-zero) to the companion. Returns 0 when
// finished, a fixed code for an early refusal, 0x800AC472 when the host was busy, or the step
// marker at which a failure ended the import.
std::int32_t ImportWorksheet(ImportContext& addin, std::int32_t bSelectedRange);

}  // namespace vellicor
