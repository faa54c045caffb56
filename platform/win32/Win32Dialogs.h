// Modal dialogs of the UI framework over real dialog boxes: the template table becomes an
// in-memory template for DialogBoxIndirectParamW, owned by the active window; WM_INITDIALOG and
// WM_COMMAND go to the handler. The close box arrives as IDCANCEL, as the system sends it.
#pragma once

#include <map>
#include <memory>

#include "platform/Dialog.h"

namespace vellicor::platform::win32 {

class Win32ListView;

// A dialog box while it is up: the controls by id through the system's dialog functions.
class Win32DialogWindow final : public DialogWindow {
 public:
  explicit Win32DialogWindow(void* hwnd);
  ~Win32DialogWindow() override;
  void SetCaption(std::u16string_view text) override;
  std::u16string Caption() const override;
  void SetItemText(std::int32_t id, std::u16string_view text) override;
  std::u16string ItemText(std::int32_t id) const override;
  void CheckItem(std::int32_t id, bool checked) override;
  bool IsItemChecked(std::int32_t id) const override;
  void EnableItem(std::int32_t id, bool enabled) override;
  bool IsItemEnabled(std::int32_t id) const override;
  void ShowItem(std::int32_t id, bool visible) override;
  bool IsItemVisible(std::int32_t id) const override;
  std::int32_t ComboAddString(std::int32_t id, std::u16string_view text) override;
  void ComboResetContent(std::int32_t id) override;
  std::int32_t ComboCount(std::int32_t id) const override;
  std::u16string ComboItemText(std::int32_t id, std::int32_t index) const override;
  std::int32_t ComboCurSel(std::int32_t id) const override;
  void ComboSetCurSel(std::int32_t id, std::int32_t index) override;
  void ComboSetItemData(std::int32_t id, std::int32_t index, std::uint32_t data) override;
  std::uint32_t ComboItemData(std::int32_t id, std::int32_t index) const override;
  std::int32_t ComboWidthForItems(std::int32_t id) const override;
  void ComboSetDroppedWidth(std::int32_t id, std::int32_t pixels) override;
  std::int32_t ComboDroppedWidth(std::int32_t id) const override;
  // The list view `id` (class SysListView32), wrapped at the first request.
  ListView* List(std::int32_t id) override;
  void EndDialog(std::intptr_t result) override;

  void* Handle() const { return hwnd_; }  // the dialog's HWND

 private:
  void* hwnd_;
  std::map<std::int32_t, std::unique_ptr<Win32ListView>> lists_;
};

class Win32Dialogs final : public DialogSystem {
 public:
  // `module` holds the dialogs; null = the module holding this code.
  explicit Win32Dialogs(void* module = nullptr);
  // An exception thrown by the handler ends the dialog and comes out of DoModal.
  std::intptr_t DoModal(const resources::DialogTemplate& dialog, DialogHandler& handler) override;

 private:
  void* module_;
};

}  // namespace vellicor::platform::win32
