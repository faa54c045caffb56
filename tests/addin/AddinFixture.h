// Fixtures of the add-in tests: the import fixture with the host's COM add-in list, and a
// double of the document-store connector reached through that list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/com/Identifiers.h"
#include "base/text/Utf16.h"
#include "drawing/ProjectWiseCheck.h"
#include "spreadsheet/host/ComAddIns.h"
#include "support/Fixtures.h"

namespace vellicor::testing {

// The connector add-in as this library sees it: an object on its COM add-in entry answering the
// connector interface. Records every call in order.
class ConnectorDouble final : public Dispatch, public IProjectWiseConnector {
 public:
  Variant Invoke(host::Member member, DispKind, std::span<const Variant>) override {
    throw ComError(hr::DispMemberNotFound, std::u16string(host::MemberName(member)));
  }
  HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) override {
    bool ok = iid == HostInterface::ProjectWiseConnector && answersInterface;
    out = ok ? shared_from_this() : nullptr;
    return ok ? hr::Ok : hr::NoInterface;
  }
  HRESULT LookupDocument(std::u16string& ref, std::int32_t& st) override {
    calls.push_back(u"lookup");
    if (Failed(lookupResult)) return lookupResult;
    ref = reference;
    st = status;
    return lookupResult;
  }
  HRESULT DocumentAction(std::u16string_view ref, std::int32_t code) override {
    calls.push_back(u"action " + std::u16string(ref) + u" " + text::Widen(std::to_string(code)));
    return actionResult;
  }
  HRESULT SetTablePath(std::u16string_view path) override {
    calls.push_back(u"path " + std::u16string(path));
    return pathResult;
  }

  bool answersInterface = true;
  std::u16string reference;
  std::int32_t status = 0;
  HRESULT lookupResult = hr::Ok, actionResult = hr::Ok, pathResult = hr::Ok;
  std::vector<std::u16string> calls;
};

class AddinTest : public ImportTest {
 public:
  // Public so that the tables of cases can arrange through a reference to the fixture.
  using ImportTest::host_;
  using ImportTest::sim_;

  // A host member that fails `times` times (-1: always).
  static standin::Fault Fails(std::u16string object, host::Member member, HRESULT error, int times = -1) {
    standin::Fault f;
    f.object = std::move(object);
    f.member = member;
    f.error = error;
    f.times = times;
    return f;
  }

  // The add-in's own entry in the host's COM add-in list: the instance handed to OnConnection.
  DispatchPtr OwnEntry() {
    if (!host_->ComAddInObject(kProgId)) host_->AddComAddIn(std::u16string(kProgId), u"Vellicor2025");
    return host_->ComAddInObject(kProgId);
  }
  standin::ComAddInEntry& EntryOf(std::u16string_view progId) {
    for (auto& e : host_->comAddIns)
      if (e->progId == progId) return *e;
    throw std::logic_error("no such add-in entry");
  }

  // The connector: its class registered, its add-in loaded with the double as its object.
  std::shared_ptr<ConnectorDouble> InstallConnector(bool registered = true, bool loaded = true) {
    if (registered) {
      platform::RegKey key = 0;
      sim_.registry.CreateKey(platform::reg::ClassesRoot, kConnectorClassKey, platform::reg::KeyWrite, key);
      sim_.registry.CloseKey(key);
    }
    auto connector = std::make_shared<ConnectorDouble>();
    if (loaded) host_->AddComAddIn(std::u16string(kProjectWiseConnectorProgId)).object = Variant::Object(connector);
    return connector;
  }

  // The log file's bytes as UTF-16LE text.
  std::u16string LogText() {
    const auto& bytes = sim_.files.contents[u"/home/user/Documents/Vellicor-Import.log"];
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
  }
};

}  // namespace vellicor::testing
