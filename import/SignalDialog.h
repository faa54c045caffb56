// CSignalDialog: the add-in's hidden window. It finds the companion's window by its title,
// sends it every message of an import, and runs an import when the companion asks for one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "import/Protocol.h"
#include "platform/Window.h"

namespace vellicor {

class ImportContext;

class CSignalDialog {
 public:
  // The template of the hidden window (caption kAddinWindowCaption, never shown).
  static constexpr std::u16string_view kTemplateName = u"IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4";

  explicit CSignalDialog(ImportContext* addin) : m_pAddin(addin) {}
  ~CSignalDialog();  // destroys the window
  CSignalDialog(const CSignalDialog&) = delete;
  CSignalDialog& operator=(const CSignalDialog&) = delete;

  // Creates the modeless window from its template, without a parent, and looks for the
  // companion at once. False when the window could not be created.
  bool Create();
  void Hide();
  void DestroyWindow();
  platform::WindowHandle Window() const { return m_hWnd; }

  // Looks the companion's window up by title; the result replaces the stored one.
  bool FindCompanion();
  platform::WindowHandle Companion() const { return m_hCompanion; }
  // Looks the companion up, then sends MSG_TABLE_SIZE when it was found.
  void SendTableSize(std::int32_t rows, std::int32_t columns);
  // MSG_IMPORT_STATUS to the stored companion window, if any; no lookup.
  void SendStatus(std::int32_t code);
  // WM_COPYDATA to the stored companion window; false when none is stored. No lookup.
  bool SendRecord(std::span<const std::byte> record);

  // MSG_IMPORT_REQUEST: runs the import with bSelectedRange = lParam; its result code is the
  // message result. 0 when no add-in is attached.
  std::intptr_t OnImportRequest(std::uintptr_t wParam, std::intptr_t lParam);
  // The add-in object goes away: the window must not call into it any more.
  void DetachAddin() { m_pAddin = nullptr; }

 private:
  std::intptr_t OnMessage(const platform::WindowMessage& message);

  platform::WindowHandle m_hCompanion = platform::kNoWindow;
  ImportContext* m_pAddin;
  platform::WindowHandle m_hWnd = platform::kNoWindow;
};

}  // namespace vellicor
