// Headless modal dialogs: controls are plain objects built from the dialog template, and a
// driver plays the user while the dialog is up, "clicking" by sending the command the real
// control would send.
//
//   sim.dialogs.driver = [](SimDialog& d) { d.Click(240); };  // press "Free"
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/sim/SimListView.h"

namespace vellicor::platform::sim {

struct SimComboItem {
  std::u16string text;
  std::uint32_t data = 0;
};

struct SimControl {
  std::int32_t id = 0;
  std::u16string className;
  std::u16string text;
  std::uint32_t style = 0;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  // Combo boxes: the list, the selected position (-1 none) and the drop-down list's width.
  std::vector<SimComboItem> items;
  std::int32_t selection = -1;
  std::int32_t droppedWidth = 0;
  // Report-view lists: the headless list.
  std::shared_ptr<SimListView> list;
  bool IsCombo() const;
  bool IsDropDownList() const;  // no edit field: the text is the selected item's
  bool IsEdit() const;
};

class SimDialog final : public DialogWindow {
 public:
  SimDialog(const resources::DialogTemplate& dialog, DialogHandler& handler);

  // DialogWindow
  void SetCaption(std::u16string_view text) override { caption_ = std::u16string(text); }
  std::u16string Caption() const override { return caption_; }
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
  // Headless text has no font: 7 pixels a character, a 17-pixel scroll bar, 2-pixel edges.
  std::int32_t ComboWidthForItems(std::int32_t id) const override;
  void ComboSetDroppedWidth(std::int32_t id, std::int32_t pixels) override;
  std::int32_t ComboDroppedWidth(std::int32_t id) const override;
  SimListView* List(std::int32_t id) override;
  void EndDialog(std::intptr_t result) override;

  // The user's side. Each returns false, and sends nothing, when the dialog has ended or the
  // control is missing, disabled or hidden: a real control would not send either.
  bool Click(std::int32_t id);  // BN_CLICKED from a button
  // A radio button or check box clicked: its automatic state change, then BN_CLICKED. A radio
  // button clears the others of its group (up to the next control with WS_GROUP).
  bool ClickCheck(std::int32_t id);
  // Picks an item of a combo box from its list: CBN_SELCHANGE.
  bool Select(std::int32_t id, std::int32_t index);
  // Types into an edit field (EN_CHANGE) or a drop-down combo box's field (CBN_EDITCHANGE).
  bool Type(std::int32_t id, std::u16string_view text);
  bool PressEnter();            // the default push button's command (IDOK when there is none)
  void Close();                 // the close box or Escape: IDCANCEL

  const SimControl* Control(std::int32_t id) const;
  const resources::DialogTemplate& Template() const { return *template_; }
  bool Ended() const { return ended_; }
  std::intptr_t Result() const { return result_; }
  // The driver returned while the dialog was still up and it did not end on Cancel either; the
  // backend then ended it with IDCANCEL.
  bool Abandoned() const { return abandoned_; }

 private:
  friend class SimDialogs;
  friend class SimSheet;
  friend class SimPropertySheets;
  SimControl* Find(std::int32_t id);
  bool Send(std::int32_t id, std::uint16_t code);

  const resources::DialogTemplate* template_;
  DialogHandler* handler_;  // null once DoModal has returned
  std::u16string caption_;
  std::vector<SimControl> controls_;
  bool ended_ = false;
  bool abandoned_ = false;
  std::intptr_t result_ = 0;
};

class SimDialogs final : public DialogSystem {
 public:
  std::intptr_t DoModal(const resources::DialogTemplate& dialog, DialogHandler& handler) override;

  // Plays the user once the dialog is initialised; the default closes it. Nested dialogs (one
  // opened by a handler) come to the same driver.
  std::function<void(SimDialog&)> driver;
  bool failCreate = false;  // tests: the dialog cannot be created (DoModal answers -1)
  std::vector<std::shared_ptr<SimDialog>> shown;  // every dialog run, with its final state
};

}  // namespace vellicor::platform::sim
