/*
 * Runs a property sheet without windows. DoModal builds a SimSheet, activates the start page, lets
 * the handler initialise the sheet, runs the driver, and cancels the sheet if it is still open.
 * Each page is a headless dialog created at its first activation, and its PageHandler adds the
 * page index to every event. OK and Apply run the handler's kill-active and apply hooks over
 * created pages, Cancel resets them, and End marks the sheet ended and ends every page dialog.
 */
#include "platform/sim/SimPropertySheet.h"

#include "platform/Ui.h"

namespace vellicor::platform::sim {

// A page's dialog hands its events to the sheet's handler with the page's index.
struct SimSheet::PageHandler final : DialogHandler {
  PageHandler(SimSheet& s, PropertySheetHandler& h, std::int32_t i) : sheet(s), handler(h), index(i) {}
  void Initialize(DialogWindow& window) override { handler.PageInitialize(sheet, index, window); }
  void Command(DialogWindow&, std::int32_t id, std::uint16_t code) override { handler.PageCommand(index, id, code); }
  SimSheet& sheet;
  PropertySheetHandler& handler;
  std::int32_t index;
};

namespace {

// The usual button row of a sheet frame 601 pixels wide: 75 x 23 buttons 6 pixels apart.
constexpr Rect kOk{276, 380, 351, 403};
constexpr Rect kCancel{357, 380, 432, 403};
constexpr Rect kApply{438, 380, 513, 403};
constexpr Rect kHelp{519, 380, 594, 403};

}  // namespace

SimSheet::SimSheet(std::u16string_view caption, std::span<const resources::DialogTemplate* const> pages,
                   PropertySheetHandler& handler)
    : caption_(caption), templates_(pages.begin(), pages.end()), handler_(&handler) {
  // pages_ holds one null slot per template until Create fills it; modified_ and pageHandlers_
  // line up with it index for index.
  pages_.resize(templates_.size());
  modified_.assign(templates_.size(), false);
  for (std::size_t i = 0; i < templates_.size(); ++i)
    pageHandlers_.push_back(std::make_unique<PageHandler>(*this, handler, static_cast<std::int32_t>(i)));
  // Apply starts disabled, so ClickButton never reaches it; ClickApply goes by IsApplyEnabled
  // instead.
  buttons_ = {{id::Ok, u"OK", kOk, true},
              {id::Cancel, u"Cancel", kCancel, true},
              {kIdApplyNow, u"&Apply", kApply, false},
              {kIdHelp, u"Help", kHelp, true}};
}

SimSheet::~SimSheet() = default;

SimDialog* SimSheet::Page(std::int32_t index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Builds the page's dialog only once, and a repeat call just returns true. The index is not
// checked here, so callers check it first. created_ records the order of first creation, and the
// page's Initialize runs right after construction.
bool SimSheet::Create(std::int32_t index) {
  auto& slot = pages_[static_cast<std::size_t>(index)];
  if (slot) return true;
  slot = std::make_unique<SimDialog>(*templates_[static_cast<std::size_t>(index)],
                                     *pageHandlers_[static_cast<std::size_t>(index)]);
  created_.push_back(index);
  pageHandlers_[static_cast<std::size_t>(index)]->Initialize(*slot);
  return true;
}

// Reselecting the active page only makes sure it exists. Otherwise PageKillActive on the current
// page can veto the switch; when active_ is -1 nothing is asked. Example: page 0 active, select 2,
// the handler refuses: false is returned and page 2 is not created.
bool SimSheet::SetActivePage(std::int32_t index) {
  if (ended_ || index < 0 || index >= PageCount()) return false;
  if (index == active_) return Create(index);
  if (active_ >= 0 && !handler_->PageKillActive(active_)) return false;
  active_ = index;
  return Create(index);
}

Rect SimSheet::ButtonRect(std::int32_t id) const {
  for (const auto& b : buttons_)
    if (b.id == id) return b.rect;
  return {};
}

void SimSheet::AddButton(std::int32_t id, std::u16string_view text, const Rect& rect) {
  buttons_.push_back({id, std::u16string(text), rect, true});
}

void SimSheet::SetModified(std::int32_t index, bool modified) {
  if (index >= 0 && index < PageCount()) modified_[static_cast<std::size_t>(index)] = modified;
}

bool SimSheet::IsApplyEnabled() const {
  for (bool m : modified_)
    if (m) return true;
  return false;
}

bool SimSheet::SelectTab(std::int32_t index) { return SetActivePage(index); }

// The active page must give up focus first. Then created pages are applied in index order. The
// first refusal stops the loop and leaves its own page and all later pages marked modified.
bool SimSheet::ApplyAll() {
  if (!handler_->PageKillActive(active_)) return false;
  for (std::int32_t i = 0; i < PageCount(); ++i) {
    if (!pages_[static_cast<std::size_t>(i)]) continue;
    if (!handler_->PageApply(i)) {
      // Switching to the refusing page asks the current page's kill-active again, and that can be
      // refused too.
      SetActivePage(i);
      return false;
    }
    modified_[static_cast<std::size_t>(i)] = false;
  }
  return true;
}

// Returns true even when an apply is refused; the sheet then stays open.
bool SimSheet::ClickOk() {
  if (ended_) return false;
  if (ApplyAll()) End(id::Ok);
  return true;
}

bool SimSheet::ClickApply() {
  if (ended_ || !IsApplyEnabled()) return false;
  ApplyAll();
  return true;
}

bool SimSheet::ClickCancel() {
  if (ended_) return false;
  // Only created pages get PageReset, in index order, before the sheet ends.
  for (std::int32_t i = 0; i < PageCount(); ++i)
    if (pages_[static_cast<std::size_t>(i)]) handler_->PageReset(i);
  End(id::Cancel);
  return true;
}

bool SimSheet::ClickHelp() { return SendCommand(kIdHelp); }

bool SimSheet::ClickButton(std::int32_t id) {
  for (const auto& b : buttons_)
    if (b.id == id && b.enabled) return SendCommand(id);
  return false;
}

bool SimSheet::SendCommand(std::int32_t id) {
  if (ended_) return false;
  handler_->SheetCommand(id, notify::ButtonClicked);
  return true;
}

void SimSheet::End(std::intptr_t result) {
  ended_ = true;
  result_ = result;
  for (auto& page : pages_)
    if (page) page->EndDialog(result);
}

std::intptr_t SimPropertySheets::DoModal(std::u16string_view caption,
                                         std::span<const resources::DialogTemplate* const> pages,
                                         std::int32_t startPage, PropertySheetHandler& handler) {
  // Returns -1 without building a sheet when failCreate is set or there are no pages.
  if (failCreate || pages.empty()) return -1;
  auto sheet = std::make_shared<SimSheet>(caption, pages, handler);
  shown.push_back(sheet);
  sheet->SetActivePage(startPage >= 0 && startPage < sheet->PageCount() ? startPage : 0);
  handler.SheetInitialize(*sheet);
  if (!sheet->Ended()) {
    if (driver) driver(*sheet);
  }
  // A sheet the driver leaves open is cancelled, so End always sets Result.
  if (!sheet->Ended()) sheet->ClickCancel();
  // Sheets stay in shown after return, so their handler pointers are cleared here and none still
  // refers to the caller's handler.
  for (auto& page : sheet->pages_)
    if (page) page->handler_ = nullptr;
  sheet->handler_ = nullptr;
  return sheet->Result();
}

}  // namespace vellicor::platform::sim
