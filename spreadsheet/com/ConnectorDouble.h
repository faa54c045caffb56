// A stand-in for the document-store connector add-in's object, as a COM object: the Object of the
// connector's entry in the stand-in host's COM add-in list. It answers the connector's dual
// interface (or, when told, only IDispatch), records every call made through that interface's
// slots, and answers as the test sets it up.
//
//   platform::win32::ComRef<ConnectorDouble> connector(new ConnectorDouble());   // one reference
//   connector->reference = u"pw://doc/7";
//   host->AddComAddIn(u"VellicorPW.Connect").object = Variant::Object(connector->HostObject());
//   ... run the check; then connector->calls is {"lookup", "action pw://doc/7 1010", ...}
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "addin/host/Dispatch.h"
#include "platform/win32/ConnectorClient.h"

namespace vellicor::standin::com {

class ConnectorDouble final : public platform::win32::IProjectWiseConnectorDual {
 public:
  ConnectorDouble() = default;

  // The object as a host value: the same COM object, handed on as it is.
  DispatchPtr HostObject();
  long References() const { return refs_; }

  // What it answers.
  bool answersInterface = true;
  std::u16string reference;  // the lookup's reference (or error text)
  long status = 0;
  ::HRESULT lookupResult = S_OK, actionResult = S_OK, pathResult = S_OK;

  // What it was asked: "query" for each QueryInterface with the connector's id, then one entry
  // per call of the interface: "lookup", "action REFERENCE CODE", "path PATH", "reserved N".
  std::vector<std::u16string> calls;

  ::HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override;

  // Nothing by name: the check calls the interface's slots.
  ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  ::HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
  ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override;
  ::HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  ::HRESULT STDMETHODCALLTYPE Reserved1() override;
  ::HRESULT STDMETHODCALLTYPE LookupDocument(BSTR* reference, long* status) override;
  ::HRESULT STDMETHODCALLTYPE DocumentAction(BSTR reference, long code) override;
  ::HRESULT STDMETHODCALLTYPE Reserved4() override;
  ::HRESULT STDMETHODCALLTYPE SetTablePath(BSTR path) override;

 private:
  ~ConnectorDouble() = default;
  std::atomic<ULONG> refs_{1};
};

}  // namespace vellicor::standin::com
