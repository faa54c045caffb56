// The stand-in spreadsheet host: the object model that the add-in calls (Application,
// Workbook, Worksheet, Range, ...) answered from in-memory workbooks. Any member can be told to
// fail with a chosen HRESULT so that every error path of the add-in can be exercised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/host/Dispatch.h"
#include "spreadsheet/model/Workbook.h"

namespace vellicor::standin {

struct ComAddInEntry;  // spreadsheet/host/ComAddIns.h

// A member told to fail.
struct Fault {
  std::u16string object;       // "Application", "Workbook", "Worksheet", "Range", ...; empty = any
  host::Member member{};
  HRESULT error = hr::Fail;
  std::u16string description;  // EXCEPINFO text; may be empty
  std::u16string address;      // for Range objects: only when the range's address equals this ($C$7)
  int skip = 0;                // let this many matching calls pass first
  int times = -1;              // fail this many times, then pass; -1 = always
};

class HostApplication : public std::enable_shared_from_this<HostApplication> {
 public:
  static std::shared_ptr<HostApplication> Create();

  // The Application object the add-in receives on connection.
  DispatchPtr ApplicationObject();

  model::Workbook& AddWorkbook(std::unique_ptr<model::Workbook> workbook);  // becomes active
  model::Workbook* ActiveWorkbook();
  void SetNoActiveWorkbook() { active_.reset(); }
  std::size_t WorkbookCount() const { return workbooks_.size(); }

  std::u16string version = u"16.0";
  bool screenUpdating = true;
  std::vector<bool> screenUpdatingLog;  // every value put, in order
  // When set, the selection is an object without a cell range (a picture, a chart).
  bool selectionIsShape = false;
  double windowZoom = 100;  // ActiveWindow.Zoom, percent
  std::vector<double> windowZoomLog;  // every Zoom put, in order
  // Application.Evaluate / Worksheet.Evaluate answered in place of the formula evaluator.
  std::function<Variant(std::u16string_view formula, model::Sheet* sheet)> evaluator;
  // The local date and time for TODAY and NOW, as an automation date (days since 1899-12-30);
  // empty: the system clock.
  std::function<double()> clock;

  // The COM add-in list (Application.COMAddIns), in order. AddComAddIn appends an entry;
  // ComAddInObject gives the entry's COMAddIn object, the add-in instance a host hands to
  // OnConnection (null when no entry has that ProgID).
  std::vector<std::shared_ptr<ComAddInEntry>> comAddIns;
  ComAddInEntry& AddComAddIn(std::u16string progId, std::u16string description = {});
  DispatchPtr ComAddInObject(std::u16string_view progId);

  // Failure injection.
  void AddFault(Fault fault) { faults_.push_back(std::move(fault)); }
  void ClearFaults() { faults_.clear(); }
  // Throws the ComError of a matching fault. `address` is computed only when a fault needs it.
  void CheckFault(std::u16string_view object, host::Member member, const std::function<std::u16string()>& address);
  bool HasFaults() const { return !faults_.empty(); }

  // Counters for tests and benchmarks.
  std::uint64_t calls = 0;

 private:
  HostApplication() = default;
  std::vector<std::unique_ptr<model::Workbook>> workbooks_;
  std::optional<std::size_t> active_;
  std::vector<Fault> faults_;
};

}  // namespace vellicor::standin
