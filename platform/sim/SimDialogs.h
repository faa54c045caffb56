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

namespace vellicor::platform::sim {

struct SimControl {
  std::int32_t id = 0;
  std::u16string className;
  std::u16string text;
  std::uint32_t style = 0;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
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
  void EndDialog(std::intptr_t result) override;

  // The user's side. Each returns false, and sends nothing, when the dialog has ended or the
  // control is missing, disabled or hidden: a real control would not send either.
  bool Click(std::int32_t id);  // BN_CLICKED from a button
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
