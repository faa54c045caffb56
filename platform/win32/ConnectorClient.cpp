#include "platform/win32/ConnectorClient.h"

#include <new>

#include "platform/win32/DispatchClient.h"

namespace vellicor::platform::win32 {

const GUID kIidProjectWiseConnector = {0x4F0485EF, 0xCBC0, 0x4A33, {0x8D, 0xE9, 0x25, 0x3C, 0xF7, 0x6D, 0x5F, 0x64}};

namespace {

// A BSTR freed when it goes.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text)
      : s_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {
    if (!s_) throw ComError(E_OUTOFMEMORY);
  }
  ~Bstr() { SysFreeString(s_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return s_; }
  BSTR* Out() { return &s_; }
  std::u16string Text() const { return std::u16string(reinterpret_cast<const char16_t*>(s_), SysStringLen(s_)); }

 private:
  BSTR s_ = nullptr;
};

// The check counts a failed call as a failure of the connector; so does running out of memory
// for the strings it passes.
template <typename Call>
HRESULT Guarded(Call call) {
  try {
    return call();
  } catch (const ComError& e) {
    return e.Error();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

std::shared_ptr<ConnectorClient> ConnectorClient::Adopt(IProjectWiseConnectorDual* connector) {
  if (!connector) return nullptr;
  return std::shared_ptr<ConnectorClient>(new ConnectorClient(connector));
}

ConnectorClient::ConnectorClient(IProjectWiseConnectorDual* connector)
    : connector_(connector), late_(DispatchClient::Attach(connector)) {}

ConnectorClient::~ConnectorClient() {
  late_.reset();
  connector_->Release();
}

Variant ConnectorClient::Invoke(host::Member member, DispKind kind, std::span<const Variant> args) {
  return late_->Invoke(member, kind, args);
}

HRESULT ConnectorClient::Query(HostInterface iid, std::shared_ptr<Dispatch>& out) { return late_->Query(iid, out); }

IDispatch* ConnectorClient::NewComReference() {
  connector_->AddRef();
  return connector_;
}

HRESULT ConnectorClient::LookupDocument(std::u16string& reference, std::int32_t& status) {
  return Guarded([&]() -> HRESULT {
    Bstr answer;
    long code = 0;
    HRESULT hr = connector_->LookupDocument(answer.Out(), &code);
    if (Failed(hr)) return hr;
    reference = answer.Text();
    status = static_cast<std::int32_t>(code);
    return hr;
  });
}

HRESULT ConnectorClient::DocumentAction(std::u16string_view reference, std::int32_t code) {
  return Guarded([&]() -> HRESULT { return connector_->DocumentAction(Bstr(reference).get(), code); });
}

HRESULT ConnectorClient::SetTablePath(std::u16string_view path) {
  return Guarded([&]() -> HRESULT { return connector_->SetTablePath(Bstr(path).get()); });
}

}  // namespace vellicor::platform::win32
