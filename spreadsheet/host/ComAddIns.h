// The host's COM add-in list (Application.COMAddIns) and its workbook collection
// (Application.Workbooks) in the stand-in host. An entry's Object is whatever its add-in
// published there: the add-in under test publishes its automation object on connection, and a
// test puts a double of another add-in's object there.
#pragma once

#include <memory>
#include <string>

#include "addin/host/Dispatch.h"
#include "spreadsheet/host/Objects.h"

namespace vellicor::standin {

// One add-in of the host's COM add-in list.
struct ComAddInEntry {
  std::u16string progId;
  std::u16string description;
  bool connected = true;
  Variant object = Variant::Object(nullptr);  // COMAddIn.Object; Nothing until published
};

// Workbooks: Count.
class WorkbooksObject final : public HostObject {
 public:
  explicit WorkbooksObject(AppPtr app) : HostObject(std::move(app), u"Workbooks") {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
};

// COMAddIns: Count and Item (a 1-based index or a ProgID; an unknown one is an error).
class ComAddInsObject final : public HostObject {
 public:
  explicit ComAddInsObject(AppPtr app) : HostObject(std::move(app), u"COMAddIns") {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
};

// COMAddIn: ProgId, Connect and Object (the last two readable and writable). It answers the
// COMAddIn interface.
class ComAddInObject final : public HostObject {
 public:
  ComAddInObject(AppPtr app, std::shared_ptr<ComAddInEntry> entry)
      : HostObject(std::move(app), u"COMAddIn"), entry_(std::move(entry)) {}
  HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) override;
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  std::shared_ptr<ComAddInEntry> entry_;
};

}  // namespace vellicor::standin
