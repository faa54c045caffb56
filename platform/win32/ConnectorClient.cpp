#include "platform/win32/ConnectorClient.h"

#include <new>

#include "platform/win32/DispatchClient.h"

namespace vellicor::platform::win32 {

const GUID kIidProjectWiseConnector = {0x4F0485EF, 0xCBC0, 0x4A33, {0x8D, 0xE9, 0x25, 0x3C, 0xF7, 0x6D, 0x5F, 0x64}};

namespace {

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
  // Owned from here on: a failed allocation below releases it.
  ComRef<IProjectWiseConnectorDual> adopted(connector);
  if (!adopted) return nullptr;
  return std::shared_ptr<ConnectorClient>(new ConnectorClient(std::move(adopted)));
}

// connector_ is complete before late_ is made, so a failure to make late_ releases it.
ConnectorClient::ConnectorClient(ComRef<IProjectWiseConnectorDual> connector)
    : connector_(std::move(connector)), late_(DispatchClient::Attach(connector_.Get())) {}

ConnectorClient::~ConnectorClient() = default;

Variant ConnectorClient::Invoke(host::Member member, DispKind kind, std::span<const Variant> args) {
  return late_->Invoke(member, kind, args);
}

HRESULT ConnectorClient::Query(HostInterface iid, std::shared_ptr<Dispatch>& out) { return late_->Query(iid, out); }

IDispatch* ConnectorClient::NewComReference() { return ComRef<IProjectWiseConnectorDual>(connector_).Detach(); }

HRESULT ConnectorClient::LookupDocument(std::u16string& reference, std::int32_t& status) {
  return Guarded([&]() -> HRESULT {
    Bstr answer;
    long code = 0;
    HRESULT hr = connector_->LookupDocument(answer.Out(), &code);
    if (Failed(hr)) return hr;  // anything it left in `answer` is freed all the same
    reference = answer.Text();
    status = static_cast<std::int32_t>(code);
    return hr;
  });
}

HRESULT ConnectorClient::DocumentAction(std::u16string_view reference, std::int32_t code) {
  return Guarded([&]() -> HRESULT { return connector_->DocumentAction(Bstr(reference).Get(), code); });
}

HRESULT ConnectorClient::SetTablePath(std::u16string_view path) {
  return Guarded([&]() -> HRESULT { return connector_->SetTablePath(Bstr(path).Get()); });
}

}  // namespace vellicor::platform::win32
