/*
 * Drives the add-in's hidden window that talks to the companion program through window messages.
 * Create builds the window and looks the companion up once. SendTableSize repeats the lookup,
 * while SendStatus and SendRecord reuse the stored handle, so they reach the companion only after
 * a successful lookup. Incoming import requests are passed to the attached ImportContext until
 * DetachAddin clears it.
 */
#include "import/SignalDialog.h"

#include "import/ImportContext.h"
#include "platform/Platform.h"

namespace vellicor {

CSignalDialog::~CSignalDialog() { DestroyWindow(); }

bool CSignalDialog::Create() {
  auto* windows = platform::Current().windows;
  if (!windows) return false;
  m_hWnd = windows->CreateDialogWindow(kTemplateName, [this](const platform::WindowMessage& m) { return OnMessage(m); });
  if (m_hWnd == platform::kNoWindow) return false;
  // The result is not needed here, since a companion that is not running yet is found again by
  // SendTableSize.
  FindCompanion();  // the companion may be running already
  return true;
}

void CSignalDialog::Hide() {
  if (m_hWnd) platform::Current().windows->ShowWindow(m_hWnd, platform::sw::Hide);
}

void CSignalDialog::DestroyWindow() {
  if (m_hWnd) {
    platform::Current().windows->DestroyWindow(m_hWnd);
    m_hWnd = platform::kNoWindow;
  }
}

bool CSignalDialog::FindCompanion() {
  auto* windows = platform::Current().windows;
  m_hCompanion = windows ? windows->FindWindow(kCompanionWindowTitle) : platform::kNoWindow;
  return m_hCompanion != platform::kNoWindow;
}

void CSignalDialog::SendTableSize(std::int32_t rows, std::int32_t columns) {
  // The handle found here is also the one used by the later SendStatus and SendRecord calls.
  if (!FindCompanion()) return;
  // 32-bit signed values widened to the parameter width.
  platform::Current().windows->SendMessage(m_hCompanion, MSG_TABLE_SIZE,
                                           static_cast<std::uintptr_t>(static_cast<std::intptr_t>(rows)), columns);
}

void CSignalDialog::SendStatus(std::int32_t code) {
  // There is no lookup, so this sends nothing until a lookup has stored a companion handle.
  if (!m_hCompanion) return;
  platform::Current().windows->SendMessage(m_hCompanion, MSG_IMPORT_STATUS, 0, code);
}

bool CSignalDialog::SendRecord(std::span<const std::byte> record) {
  if (!m_hCompanion) return false;
  platform::Current().windows->SendCopyData(m_hCompanion, m_hWnd, 0, record);
  return true;
}

std::intptr_t CSignalDialog::OnImportRequest(std::uintptr_t, std::intptr_t lParam) {
  if (!m_pAddin) return 0;
  // lParam is narrowed to 32 bits, and its value chooses between importing the whole sheet and the
  // selection.
  std::int32_t result = m_pAddin->ImportWorksheet(static_cast<std::int32_t>(lParam));
  return static_cast<std::intptr_t>(result);  // sign-extended
}

std::intptr_t CSignalDialog::OnMessage(const platform::WindowMessage& m) {
  if (m.message == MSG_IMPORT_REQUEST) return OnImportRequest(m.wParam, m.lParam);
  return 0;
}

}  // namespace vellicor
