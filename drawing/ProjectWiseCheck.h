// The document-store check before a user-started import: asks the document-store connector
// (another add-in of the same maker, ProgID "VellicorPW.Connect") whether the active workbook is
// one of its documents, lets the user choose how it goes back to the store, and tells the
// connector which document or path the imported table refers to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/com/Hresult.h"
#include "addin/host/Dispatch.h"

namespace vellicor {

// The connector's interface {4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}, found on the Object of its
// COM add-in entry. A dual interface; the methods used are the second, third and fifth after
// IDispatch's (the Windows layer calls those vtable slots). A failed HRESULT from any of them
// fails the whole check.
class IProjectWiseConnector {
 public:
  virtual ~IProjectWiseConnector() = default;
  // Second method: the active workbook's document reference and status. Status 0: a known
  // document; 50000: not found on the active data source; other: an error whose text comes back
  // in `reference`.
  virtual HRESULT LookupDocument(std::u16string& reference, std::int32_t& status) = 0;
  // Third method: what happens to the document, code kActionCheckIn (1010) or kActionFree (1013).
  virtual HRESULT DocumentAction(std::u16string_view reference, std::int32_t code) = 0;
  // Fifth method: the document reference or local path the imported table refers to.
  virtual HRESULT SetTablePath(std::u16string_view path) = 0;
};

constexpr std::int32_t kDocumentKnown = 0;
constexpr std::int32_t kDocumentNotFound = 50000;
constexpr std::int32_t kActionCheckIn = 1010;
constexpr std::int32_t kActionFree = 1013;

// The connector's class key below HKEY_CLASSES_ROOT: without it no check is made.
inline constexpr std::u16string_view kConnectorClassKey = u"CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";

// 6 (IDYES): go on with the import; 7 (IDNO): do not import. Every failure of the host or the
// connector answers 6 without a message, as if no connector were installed.
std::int32_t CheckProjectWiseDocument(const DispatchPtr& application);

}  // namespace vellicor
