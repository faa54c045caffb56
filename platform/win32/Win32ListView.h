// The platform's list interface over a real list view (report view) of a dialog. With a handler
// set, the list and its in-place edit box are subclassed: double clicks, the edit box's Enter,
// Escape and focus changes, and private messages (WM_USER and up) sent to the list reach the
// handler.
#pragma once

#include "platform/Dialog.h"
#include "platform/ListView.h"

namespace vellicor::platform::win32 {

class Win32ListView final : public ListView {
 public:
  explicit Win32ListView(void* hwnd) : hwnd_(hwnd) {}
  ~Win32ListView() override;
  Win32ListView(const Win32ListView&) = delete;
  Win32ListView& operator=(const Win32ListView&) = delete;

  void SetHandler(ListViewHandler* handler) override;
  void InsertColumn(std::int32_t column, std::u16string_view heading, std::int32_t pixels, bool centred) override;
  std::int32_t ColumnCount() const override;
  void SetFullRowSelectAndGridLines() override;
  std::int32_t ItemCount() const override;
  std::int32_t InsertItem(std::int32_t row, std::u16string_view text) override;
  bool DeleteItem(std::int32_t row) override;
  void SetItemText(std::int32_t row, std::int32_t column, std::u16string_view text) override;
  std::u16string ItemText(std::int32_t row, std::int32_t column) const override;
  bool IsSelected(std::int32_t row) const override;
  void SetSelected(std::int32_t row, bool selected) override;
  ListHit SubItemHitTest(const Point& client) const override;
  Rect SubItemLabelRect(std::int32_t row, std::int32_t column) const override;
  void SetFocus() override;
  void Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void SendToParent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void CreateEdit(std::int32_t id) override;
  bool HasEdit() const override { return edit_ != nullptr; }
  void MoveEdit(const Rect& rect) override;
  Rect EditRect() const override;
  void SetEditText(std::u16string_view text) override;
  std::u16string EditText() const override;
  void ShowEdit(bool visible) override;
  bool IsEditVisible() const override;
  void FocusEdit() override;
  void SelectAllEditText() override;

  void* Handle() const { return hwnd_; }  // the list's HWND
  void* EditHandle() const { return edit_; }  // the edit box's HWND, null before CreateEdit

  // Window procedures of the subclassed list and edit box (internal).
  ListViewHandler* Handler() const { return handler_; }
  void Forget(void* hwnd);

 private:
  void* hwnd_;
  void* edit_ = nullptr;
  ListViewHandler* handler_ = nullptr;
  bool subclassed_ = false;
};

}  // namespace vellicor::platform::win32
