// The document-store connector add-in as the Windows layer reaches it: its dual interface
// {4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}, declared here from what the document check needs of
// it, and the client that gives the check that interface as an IProjectWiseConnector.
//
// Only the second, third and fifth methods after IDispatch's are called; the first and fourth
// are placeholders that keep the later slots where the connector has them and are never called.
// Strings are BSTRs: the connector allocates the reference it returns, the caller frees it.
#pragma once

#include <memory>

#include "addin/host/Dispatch.h"
#include "drawing/ProjectWiseCheck.h"
#include "platform/win32/ComExportable.h"
#include "platform/win32/ComRef.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

extern const GUID kIidProjectWiseConnector;

struct IProjectWiseConnectorDual : public IDispatch {
  virtual ::HRESULT STDMETHODCALLTYPE Reserved1() = 0;
  // The active workbook's document reference (a new BSTR, the caller's to free) and status.
  virtual ::HRESULT STDMETHODCALLTYPE LookupDocument(BSTR* reference, long* status) = 0;
  // What happens to the document: code 1010 or 1013.
  virtual ::HRESULT STDMETHODCALLTYPE DocumentAction(BSTR reference, long code) = 0;
  virtual ::HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  // The document reference or local path the imported table refers to.
  virtual ::HRESULT STDMETHODCALLTYPE SetTablePath(BSTR path) = 0;
};

// The connector's object: late-bound calls go through its IDispatch, the check's calls through
// the interface's own slots.
class ConnectorClient final : public Dispatch, public ComExportable, public IProjectWiseConnector {
 public:
  // Takes over a reference the caller owns; null gives null.
  static std::shared_ptr<ConnectorClient> Adopt(IProjectWiseConnectorDual* connector);
  ~ConnectorClient() override;
  ConnectorClient(const ConnectorClient&) = delete;
  ConnectorClient& operator=(const ConnectorClient&) = delete;

  Variant Invoke(host::Member member, DispKind kind, std::span<const Variant> args) override;
  HRESULT Query(HostInterface iid, std::shared_ptr<Dispatch>& out) override;
  IDispatch* NewComReference() override;

  HRESULT LookupDocument(std::u16string& reference, std::int32_t& status) override;
  HRESULT DocumentAction(std::u16string_view reference, std::int32_t code) override;
  HRESULT SetTablePath(std::u16string_view path) override;

  IProjectWiseConnectorDual* Interface() const { return connector_.Get(); }  // no reference added

 private:
  explicit ConnectorClient(ComRef<IProjectWiseConnectorDual> connector);

  ComRef<IProjectWiseConnectorDual> connector_;
  std::shared_ptr<Dispatch> late_;  // the same object through IDispatch; goes first
};

}  // namespace vellicor::platform::win32
