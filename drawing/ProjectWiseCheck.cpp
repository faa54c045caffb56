/*
 * Decides whether a user-started import may go ahead while a document-store connector is
 * installed. CheckProjectWiseDocument first probes the connector's class key. RunCheck then finds
 * the connector through the host's COM add-ins and asks it about the active workbook. It either
 * hands the document back through the confirmation dialog or asks whether the workbook's local
 * path may be used. Every exception, from the host or the connector, ends as go-ahead.
 */
#include "drawing/ProjectWiseCheck.h"

#include "base/com/Identifiers.h"
#include "addin/log/Reports.h"
#include "base/text/Utf16.h"
#include "drawing/PWConfirmDialog.h"
#include "platform/Platform.h"
#include "platform/Ui.h"

namespace vellicor {

namespace {

using host::Member;

// The answers reuse the message-box codes Yes and No to mean go ahead and stop.
constexpr std::int32_t kGoAhead = platform::id::Yes;
constexpr std::int32_t kStop = platform::id::No;

bool ConnectorRegistered() {
  auto* registry = platform::Current().registry;
  if (!registry) return false;
  // The key is only opened to test that it exists and is closed again at once; no value is read.
  platform::RegKey key = 0;
  if (registry->OpenKey(platform::reg::ClassesRoot, kConnectorClassKey, platform::reg::KeyRead, key) != status::Success)
    return false;
  registry->CloseKey(key);
  return true;
}

// Turns a failed HRESULT into ComError, which CheckProjectWiseDocument catches and answers with
// go-ahead.
void Check(HRESULT hr) {
  if (Failed(hr)) throw ComError(hr);
}

// The connector's error text without its leading stars and trailing full stops.
std::u16string_view TrimErrorText(std::u16string_view text) {
  std::size_t first = text.find_first_not_of(u'*');
  if (first == std::u16string_view::npos) return {};
  text.remove_prefix(first);
  std::size_t last = text.find_last_not_of(u'.');
  return last == std::u16string_view::npos ? std::u16string_view{} : text.substr(0, last + 1);
}

// Yes: the table refers to the workbook's local path and the import goes ahead.
std::int32_t AskForLocalPath(std::u16string_view question, Dispatch& workbook, IProjectWiseConnector& connector) {
  // A No stops the import without telling the connector anything. The workbook's full name becomes
  // the table path only after Yes.
  if (AskQuestion(question) != platform::id::Yes) return kStop;
  Check(connector.SetTablePath(workbook.Get(Member::FullName).ToString()));
  return kGoAhead;
}

// The workbook is saved before the dialog is shown. Update Server Copy sends the same check-in
// code as Check In, and a cancelled dialog sends the free code. Check In and Free append '?' to
// the reference given to SetTablePath, while the other two keep it plain. The answer is go-ahead
// whatever the choice.
std::int32_t HandBack(std::u16string reference, Dispatch& workbook, IProjectWiseConnector& connector) {
  workbook.Call(Member::Save);
  CVellicorPWConfirmDialog dialog(text::Format(u"Document: %s", {std::u16string_view(workbook.Get(Member::Name).ToString())}));
  dialog.DoModal();
  switch (dialog.Choice()) {
    case CVellicorPWConfirmDialog::kCheckIn:
      Check(connector.DocumentAction(reference, kActionCheckIn));
      reference += u'?';
      break;
    case CVellicorPWConfirmDialog::kUpdateServerCopy:
      Check(connector.DocumentAction(reference, kActionCheckIn));
      break;
    case CVellicorPWConfirmDialog::kFree:
      Check(connector.DocumentAction(reference, kActionFree));
      reference += u'?';
      break;
    default:  // cancelled, closed, or the dialog could not be shown
      Check(connector.DocumentAction(reference, kActionFree));
      break;
  }
  Check(connector.SetTablePath(reference));
  return kGoAhead;
}

std::int32_t RunCheck(Dispatch& application) {
  DispatchPtr workbooks = application.GetObject(Member::Workbooks);
  // With no open workbook, no active workbook or no COM add-ins collection there is nothing to
  // check, so the import goes ahead.
  if (!workbooks || workbooks->Get(Member::Count).ToInt32() < 1) return kGoAhead;
  DispatchPtr workbook = application.GetObject(Member::ActiveWorkbook);
  DispatchPtr addins = application.GetObject(Member::COMAddIns);
  if (!workbook || !addins) return kGoAhead;
  DispatchPtr entry = addins->Call(Member::Item, {Variant::String(std::u16string(kProjectWiseConnectorProgId))}).ToObject();
  // An entry without an Object, or an Object without the connector interface, is treated like no
  // connector: the import goes ahead.
  DispatchPtr object = entry ? entry->GetObject(Member::Object) : nullptr;
  DispatchPtr found;
  if (!object || Failed(object->Query(HostInterface::ProjectWiseConnector, found)) || !found) return kGoAhead;
  auto* connector = dynamic_cast<IProjectWiseConnector*>(found.get());
  if (!connector) return kGoAhead;

  std::u16string reference;
  // status starts at kDocumentKnown, so a connector that leaves it unset is read as a known
  // document.
  std::int32_t status = kDocumentKnown;
  Check(connector->LookupDocument(reference, status));

  // A known document is handed back only with a non-empty reference.
  if (status == kDocumentKnown && !reference.empty()) return HandBack(std::move(reference), *workbook, *connector);
  if (status == kDocumentNotFound) {
    std::u16string name = workbook->Get(Member::Name).ToString();
    return AskForLocalPath(text::Format(u"Cannot find %s on the active ProjectWise datasource. Are you sure you want "
                                        u"to use the local path of the workbook for the imported table?",
                                        {std::u16string_view(name)}),
                           *workbook, *connector);
  }
  // Example: "*Access denied." opens the question as "Access denied. Are you sure…". Text without
  // the leading star falls through to stop.
  if (status != kDocumentKnown && reference.starts_with(u'*')) {
    return AskForLocalPath(text::Format(u"%s. Are you sure you want to use the local path of the workbook for the "
                                        u"imported table?",
                                        {TrimErrorText(reference)}),
                           *workbook, *connector);
  }
  return kStop;  // a known document without a reference, or an error the connector did not mark for the user
}

}  // namespace

std::int32_t CheckProjectWiseDocument(const DispatchPtr& application) {
  // Without the class key no host call is made at all.
  if (!ConnectorRegistered()) return kGoAhead;
  try {
    if (!application) return kGoAhead;
    return RunCheck(*application);
  } catch (...) {
    return kGoAhead;  // the import runs as if no connector were installed
  }
}

}  // namespace vellicor
