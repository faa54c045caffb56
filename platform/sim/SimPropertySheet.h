// Headless property sheets: the frame's buttons are plain records with rectangles of a fixed
// layout, the pages are headless dialogs created at their first activation, and a driver plays
// the user: it picks tabs, clicks in pages and presses OK, Cancel, Apply or an added button
// exactly as the system's sheet would pass those on.
//
//   sim.sheets.driver = [](SimSheet& s) { s.Page(0)->ClickCheck(206); s.ClickOk(); };
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertySheet.h"
#include "platform/sim/SimDialogs.h"

namespace vellicor::platform::sim {

struct SimSheetButton {
  std::int32_t id = 0;
  std::u16string text;
  Rect rect;
  bool enabled = true;
};

class SimSheet final : public PropertySheetWindow {
 public:
  SimSheet(std::u16string_view caption, std::span<const resources::DialogTemplate* const> pages,
           PropertySheetHandler& handler);
  ~SimSheet() override;

  // The frame's origin on the screen, pixels.
  static constexpr Point kScreenOrigin{100, 50};

  // PropertySheetWindow
  void SetCaption(std::u16string_view text) override { caption_ = std::u16string(text); }
  std::u16string Caption() const override { return caption_; }
  std::int32_t ActiveIndex() const override { return active_; }
  bool SetActivePage(std::int32_t index) override;
  DialogWindow* PageWindow(std::int32_t index) override { return Page(index); }
  Rect ButtonRect(std::int32_t id) const override;
  void AddButton(std::int32_t id, std::u16string_view text, const Rect& rect) override;
  Point ClientToScreen(Point client) const override { return {client.x + kScreenOrigin.x, client.y + kScreenOrigin.y}; }
  void SetModified(std::int32_t index, bool modified) override;
  bool IsApplyEnabled() const override;

  // The user's side; each returns false, and does nothing, once the sheet has ended.
  bool SelectTab(std::int32_t index);
  bool ClickOk();
  bool ClickCancel();
  bool ClickApply();  // false as well while Apply is disabled
  bool ClickHelp();
  bool ClickButton(std::int32_t id);      // a button added to the frame
  bool SendCommand(std::int32_t id);      // a menu command to the frame

  SimDialog* Page(std::int32_t index) const;  // null until created
  const std::vector<SimSheetButton>& Buttons() const { return buttons_; }
  std::int32_t PageCount() const { return static_cast<std::int32_t>(templates_.size()); }
  bool Ended() const { return ended_; }
  std::intptr_t Result() const { return result_; }
  // The order in which pages were created.
  const std::vector<std::int32_t>& CreationOrder() const { return created_; }

 private:
  friend class SimPropertySheets;
  struct PageHandler;
  bool Create(std::int32_t index);
  bool ApplyAll();
  void End(std::intptr_t result);

  std::u16string caption_;
  std::vector<const resources::DialogTemplate*> templates_;
  PropertySheetHandler* handler_;
  std::vector<std::unique_ptr<PageHandler>> pageHandlers_;
  std::vector<std::unique_ptr<SimDialog>> pages_;
  std::vector<bool> modified_;
  std::vector<std::int32_t> created_;
  std::vector<SimSheetButton> buttons_;
  std::int32_t active_ = -1;
  bool ended_ = false;
  std::intptr_t result_ = 0;
};

class SimPropertySheets final : public PropertySheetSystem {
 public:
  std::intptr_t DoModal(std::u16string_view caption, std::span<const resources::DialogTemplate* const> pages,
                        std::int32_t startPage, PropertySheetHandler& handler) override;

  // Plays the user once the sheet is initialised; the default cancels. A sheet the driver
  // leaves open is cancelled.
  std::function<void(SimSheet&)> driver;
  bool failCreate = false;
  std::vector<std::shared_ptr<SimSheet>> shown;
};

}  // namespace vellicor::platform::sim
