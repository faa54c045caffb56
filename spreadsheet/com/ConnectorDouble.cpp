/*
 * Implements the connector test double. QueryInterface always hands out the connector's dual
 * interface for IUnknown and IDispatch, and for the connector's own id only while answersInterface
 * is set. The IDispatch half answers nothing by name, so a client must call the interface's slots
 * directly. Each slot appends to calls and returns the HRESULT the test stored. The count starts
 * at one and the object deletes itself when Release brings it to zero.
 */
#include "spreadsheet/com/ConnectorDouble.h"

#include "platform/win32/DispatchClient.h"

namespace vellicor::standin::com {

namespace {

using platform::win32::BstrText;

// Widens the decimal digits one unit at a time, which holds because std::to_string yields only
// ASCII; -5 gives u"-5".
std::u16string Number(long n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

DispatchPtr ConnectorDouble::HostObject() { return platform::win32::DispatchClient::Attach(this); }

::HRESULT STDMETHODCALLTYPE ConnectorDouble::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  bool connector = IsEqualIID(riid, platform::win32::kIidProjectWiseConnector);
  // Logged before the decision, so a refused query for the connector's id (answersInterface false)
  // still shows as "query".
  if (connector) calls.push_back(u"query");
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || (connector && answersInterface)) {
    AddRef();
    *out = static_cast<IProjectWiseConnectorDual*>(this);
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE ConnectorDouble::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
  if (out) *out = nullptr;
  return DISP_E_BADINDEX;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  // Every name is marked unknown, so a client trying late binding fails at the lookup rather than
  // at Invoke.
  for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                    UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::Reserved1() {
  calls.push_back(u"reserved 1");
  return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::LookupDocument(BSTR* ref, long* st) {
  calls.push_back(u"lookup");
  if (!ref || !st) return E_POINTER;
  // A failing lookupResult leaves *ref and *st untouched, so the caller has no string to free; a
  // success code such as S_FALSE still fills both and is passed back.
  if (FAILED(lookupResult)) return lookupResult;
  *ref = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(reference.data()), static_cast<UINT>(reference.size()));
  *st = status;
  return lookupResult;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::DocumentAction(BSTR ref, long code) {
  calls.push_back(u"action " + BstrText(ref) + u" " + Number(code));
  return actionResult;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::Reserved4() {
  calls.push_back(u"reserved 4");
  return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE ConnectorDouble::SetTablePath(BSTR path) {
  calls.push_back(u"path " + BstrText(path));
  return pathResult;
}

}  // namespace vellicor::standin::com
