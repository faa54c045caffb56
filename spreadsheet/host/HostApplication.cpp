#include "spreadsheet/host/HostApplication.h"

#include "spreadsheet/host/ComAddIns.h"
#include "spreadsheet/host/Objects.h"
#include "base/text/Utf16.h"

namespace vellicor::standin {

std::shared_ptr<HostApplication> HostApplication::Create() {
  // The constructor is private, so make_shared cannot reach it. The object must be owned by a
  // shared_ptr because ApplicationObject and ComAddInObject call shared_from_this.
  return std::shared_ptr<HostApplication>(new HostApplication());
}

DispatchPtr HostApplication::ApplicationObject() { return std::make_shared<standin::ApplicationObject>(shared_from_this()); }

model::Workbook& HostApplication::AddWorkbook(std::unique_ptr<model::Workbook> workbook) {
  workbooks_.push_back(std::move(workbook));
  active_ = workbooks_.size() - 1;
  return *workbooks_.back();
}

model::Workbook* HostApplication::ActiveWorkbook() {
  // Null also after SetNoActiveWorkbook has cleared the index.
  if (!active_ || *active_ >= workbooks_.size()) return nullptr;
  return workbooks_[*active_].get();
}

ComAddInEntry& HostApplication::AddComAddIn(std::u16string progId, std::u16string description) {
  auto entry = std::make_shared<ComAddInEntry>();
  entry->progId = std::move(progId);
  entry->description = std::move(description);
  comAddIns.push_back(entry);
  return *entry;
}

DispatchPtr HostApplication::ComAddInObject(std::u16string_view progId) {
  for (const auto& e : comAddIns)
    if (text::EqualsIgnoreCase(e->progId, progId)) return std::make_shared<standin::ComAddInObject>(shared_from_this(), e);
  return nullptr;
}

void HostApplication::CheckFault(std::u16string_view object, host::Member member,
                                 const std::function<std::u16string()>& address) {
  // Faults are tried in order, and the first one that passes its filters throws; an earlier fault
  // still spending its skip lets a later one fire. With skip 1 and times 2, the first matching
  // call passes, the next two throw, and later calls pass because times is then 0. A times of -1
  // is never decremented.
  for (auto& f : faults_) {
    if (f.member != member || f.times == 0) continue;
    if (!f.object.empty() && f.object != object) continue;
    if (!f.address.empty() && (!address || address() != f.address)) continue;
    if (f.skip > 0) { --f.skip; continue; }
    if (f.times > 0) --f.times;
    throw ComError(f.error, f.description);
  }
}

}  // namespace vellicor::standin
