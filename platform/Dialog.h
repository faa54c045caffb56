// Modal dialogs of the UI framework: the core writes a dialog once as a handler of commands from
// controls found by id; a backend runs it (headless in-process, real windows on Windows).
//
//   class CMyDialog : public platform::CDialog {
//     bool OnInitDialog() override { Window().SetItemText(219, u"..."); return true; }
//     bool OnCommand(std::int32_t id, std::uint16_t code) override;  // buttons
//   };
//   CMyDialog dlg(resources::FindDialog(215));
//   std::intptr_t result = dlg.DoModal();  // IDOK, IDCANCEL, or -1 when it could not be shown
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ListView.h"
#include "resources/Dialogs.h"

namespace vellicor::platform {

// Notification codes of WM_COMMAND: a push button, check box or radio button was clicked; a
// combo box took a new selection or its edit field changed; an edit field changed.
namespace notify {
constexpr std::uint16_t ButtonClicked = 0;
constexpr std::uint16_t ComboSelChange = 1;
constexpr std::uint16_t ComboEditChange = 5;
constexpr std::uint16_t EditChange = 0x0300;
}  // namespace notify

// A point and a rectangle in pixels.
struct Point {
  std::int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// A dialog window while it is up: its caption and its controls by id. Operations on an id that
// the dialog does not have do nothing (reads give empty text and false).
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;
  virtual void SetCaption(std::u16string_view text) = 0;
  virtual std::u16string Caption() const = 0;
  virtual void SetItemText(std::int32_t id, std::u16string_view text) = 0;
  virtual std::u16string ItemText(std::int32_t id) const = 0;
  virtual void CheckItem(std::int32_t id, bool checked) = 0;
  virtual bool IsItemChecked(std::int32_t id) const = 0;
  virtual void EnableItem(std::int32_t id, bool enabled) = 0;
  virtual bool IsItemEnabled(std::int32_t id) const = 0;
  virtual void ShowItem(std::int32_t id, bool visible) = 0;
  virtual bool IsItemVisible(std::int32_t id) const = 0;

  // Combo boxes. Positions are 0-based; -1 is "no selection". A sorted box puts a new item in
  // its place in the order; the others append. ItemText of a drop-down list is the selected
  // item's text, of a drop-down combo box the text of its edit field.
  virtual std::int32_t ComboAddString(std::int32_t id, std::u16string_view text) = 0;  // position, or -1
  virtual void ComboResetContent(std::int32_t id) = 0;
  virtual std::int32_t ComboCount(std::int32_t id) const = 0;
  virtual std::u16string ComboItemText(std::int32_t id, std::int32_t index) const = 0;
  virtual std::int32_t ComboCurSel(std::int32_t id) const = 0;
  // A position outside the list clears the selection.
  virtual void ComboSetCurSel(std::int32_t id, std::int32_t index) = 0;
  virtual void ComboSetItemData(std::int32_t id, std::int32_t index, std::uint32_t data) = 0;
  virtual std::uint32_t ComboItemData(std::int32_t id, std::int32_t index) const = 0;
  // Width in pixels that the drop-down list of `id` needs for its widest item: the item's text
  // in the box's font, one average character, the vertical scroll bar and two window edges.
  virtual std::int32_t ComboWidthForItems(std::int32_t id) const = 0;
  virtual void ComboSetDroppedWidth(std::int32_t id, std::int32_t pixels) = 0;
  virtual std::int32_t ComboDroppedWidth(std::int32_t id) const = 0;

  // The report-view list control `id`; null when the dialog has no list there. Valid while the
  // dialog is up.
  virtual ListView* List(std::int32_t id) = 0;

  // Ends the modal loop; DoModal returns `result`.
  virtual void EndDialog(std::intptr_t result) = 0;
};

// What the backend calls while a modal dialog runs.
class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  // WM_INITDIALOG: controls exist and can be filled.
  virtual void Initialize(DialogWindow& window) = 0;
  // WM_COMMAND from control `id` with its notification code. The close box arrives as IDCANCEL.
  virtual void Command(DialogWindow& window, std::int32_t id, std::uint16_t code) = 0;
};

class DialogSystem {
 public:
  virtual ~DialogSystem() = default;
  // Runs the dialog modally, owned by the active window, until the handler ends it. Returns the
  // EndDialog result, or -1 when the dialog could not be created.
  virtual std::intptr_t DoModal(const resources::DialogTemplate& dialog, DialogHandler& handler) = 0;
};

// The framework's dialog class: OK and Cancel end the dialog unless a subclass says otherwise.
class CDialog : private DialogHandler {
 public:
  explicit CDialog(const resources::DialogTemplate* dialog) : template_(dialog) {}
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // -1 when no dialog system is installed, the template is missing or the window failed.
  std::intptr_t DoModal();

  // Dialog objects alive in the process (the library may not be unloaded while any exists).
  static std::int32_t LiveCount();

 protected:
  // Called once the controls exist. The return value mirrors OnInitDialog's focus rule.
  virtual bool OnInitDialog() { return true; }
  // A command from a control. Returns true when handled; the default handles IDOK and IDCANCEL.
  virtual bool OnCommand(std::int32_t id, std::uint16_t code);
  virtual void OnOK() { EndDialog(1); }
  virtual void OnCancel() { EndDialog(2); }

  void EndDialog(std::intptr_t result);
  // The window while the dialog is up; valid only inside the handlers above.
  DialogWindow& Window() { return *window_; }

 private:
  void Initialize(DialogWindow& window) override;
  void Command(DialogWindow& window, std::int32_t id, std::uint16_t code) override;

  const resources::DialogTemplate* template_;
  DialogWindow* window_ = nullptr;
  struct LiveCounter {
    LiveCounter();
    ~LiveCounter();
  } live_;
};

}  // namespace vellicor::platform
