// Modal property sheets of the UI framework: a frame with tabs, OK, Cancel, Apply and Help, and
// one page per tab, each built from a dialog template the first time its tab is activated.
//
//   class CMyPage : public platform::CPropertyPage {
//     void DoDataExchange(platform::DataExchange& dx) override { dx.Text(225, m_text); }
//     bool OnApply() override { /* store */ return true; }
//   };
//   CPropertySheet sheet(u"Options");
//   sheet.AddPage(&page);
//   sheet.DoModal();
//
// The backend runs the frame as the system's property sheet does: OK asks the active page to
// let go (its data exchange may refuse and keep the sheet open), then every page created so far
// applies, in page order; Apply does the same without closing; Cancel applies nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "resources/Dialogs.h"

namespace vellicor::platform {

// Buttons of the sheet frame.
constexpr std::int32_t kIdHelp = 9;
constexpr std::int32_t kIdApplyNow = 0x3021;

// The sheet frame while it is up.
class PropertySheetWindow {
 public:
  virtual ~PropertySheetWindow() = default;
  virtual void SetCaption(std::u16string_view text) = 0;
  virtual std::u16string Caption() const = 0;
  virtual std::int32_t ActiveIndex() const = 0;
  // Shows page `index`, creating it at its first activation. False when the index is out of
  // range or the current page refused to let go.
  virtual bool SetActivePage(std::int32_t index) = 0;
  // The page's window; null until the page has been created.
  virtual DialogWindow* PageWindow(std::int32_t index) = 0;
  // A button of the frame (IDOK, IDCANCEL, kIdApplyNow, kIdHelp or one added), in the frame's
  // client coordinates, pixels; empty when there is no such button.
  virtual Rect ButtonRect(std::int32_t id) const = 0;
  // Adds a visible child push button with the frame's font; its clicks come to the sheet as
  // commands. A button that would start left of the frame's margin widens the frame to hold it,
  // moving the button row (and it) right by as much.
  virtual void AddButton(std::int32_t id, std::u16string_view text, const Rect& rect) = 0;
  virtual Point ClientToScreen(Point client) const = 0;
  // Page `index` has changes to apply (enables Apply) or none any more.
  virtual void SetModified(std::int32_t index, bool modified) = 0;
  virtual bool IsApplyEnabled() const = 0;
};

// What the backend calls while a sheet runs.
class PropertySheetHandler {
 public:
  virtual ~PropertySheetHandler() = default;
  // The frame exists and the first page has been created.
  virtual void SheetInitialize(PropertySheetWindow& sheet) = 0;
  // WM_INITDIALOG of a page, at its first activation (the start page's comes before
  // SheetInitialize, with the frame already there).
  virtual void PageInitialize(PropertySheetWindow& sheet, std::int32_t index, DialogWindow& page) = 0;
  virtual void PageCommand(std::int32_t index, std::int32_t id, std::uint16_t code) = 0;
  // The page is about to be left (another tab, OK, Apply): false keeps it.
  virtual bool PageKillActive(std::int32_t index) = 0;
  // The sheet applies: false keeps the sheet open.
  virtual bool PageApply(std::int32_t index) = 0;
  // Cancel: the page forgets its changes.
  virtual void PageReset(std::int32_t index) = 0;
  // A command to the frame (an added button, a menu command, kIdHelp); true when handled.
  virtual bool SheetCommand(std::int32_t id, std::uint16_t code) = 0;
};

class PropertySheetSystem {
 public:
  virtual ~PropertySheetSystem() = default;
  // Runs the sheet modally, owned by the active window, with the given pages; `startPage` is
  // shown first. Returns IDOK or IDCANCEL, or -1 when the sheet could not be created.
  virtual std::intptr_t DoModal(std::u16string_view caption,
                                std::span<const resources::DialogTemplate* const> pages, std::int32_t startPage,
                                PropertySheetHandler& handler) = 0;
};

// A message box titled with the library's name (without extension) and owned by the active
// window; returns the button pressed.
int AppMessageBox(std::u16string_view text, std::uint32_t style);

class CPropertySheet;

// Moves values between a page's fields and its controls. While saving, a field that does not
// hold what it should shows the framework's message and fails the exchange; what follows is
// skipped.
class DataExchange {
 public:
  DataExchange(DialogWindow& window, bool saving) : window_(window), saving_(saving) {}
  bool Saving() const { return saving_; }
  bool Failed() const { return failed_; }
  DialogWindow& Window() { return window_; }

  // Texts are put into a control only when they differ from what it shows, as the system's
  // edit fields report every new text as a change.
  void Text(std::int32_t id, std::u16string& value);
  // A real number: shown with 15 significant digits; read from the whole text ("Please enter a
  // number." otherwise).
  void Real(std::int32_t id, double& value);
  void Check(std::int32_t id, std::int32_t& value);
  // A radio group: the position of the checked button among `ids`, -1 when none is checked.
  void Radio(std::initializer_list<std::int32_t> ids, std::int32_t& value);
  // The selected position of a combo box, -1 for none.
  void ComboIndex(std::int32_t id, std::int32_t& value);
  // Fails the exchange after a message of the caller's own.
  void Fail() { failed_ = true; }

 private:
  void PutText(std::int32_t id, std::u16string_view text);

  DialogWindow& window_;
  bool saving_;
  bool failed_ = false;
};

class CPropertyPage {
 public:
  explicit CPropertyPage(const resources::DialogTemplate* dialog) : template_(dialog) {}
  virtual ~CPropertyPage() = default;
  CPropertyPage(const CPropertyPage&) = delete;
  CPropertyPage& operator=(const CPropertyPage&) = delete;

  const resources::DialogTemplate* Template() const { return template_; }
  // The page's window exists (it has been activated once while the sheet is up).
  bool IsCreated() const { return window_ != nullptr; }
  CPropertySheet* GetParentSheet() const { return sheet_; }
  // Marks the page as having changes to apply, which enables the sheet's Apply button.
  void SetModified(bool modified = true);
  bool IsModified() const { return modified_; }
  // Runs the data exchange: saving takes the controls into the fields, otherwise the fields go
  // into the controls. False when a field was refused.
  bool UpdateData(bool saving = true);
  // Valid while the page is created.
  DialogWindow& Window() { return *window_; }

 protected:
  // First activation; the default puts the fields into the controls.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx) {}
  virtual bool OnCommand(std::int32_t id, std::uint16_t code) { return false; }
  // Leaving the page: the default takes the values from the controls.
  virtual bool OnKillActive() { return UpdateData(true); }
  // The sheet applies; false keeps it open. The default runs OnOK.
  virtual bool OnApply();
  virtual void OnOK() {}
  virtual void OnReset() {}

 private:
  friend class CPropertySheet;
  const resources::DialogTemplate* template_;
  CPropertySheet* sheet_ = nullptr;
  DialogWindow* window_ = nullptr;
  bool modified_ = false;
};

class CPropertySheet : private PropertySheetHandler {
 public:
  explicit CPropertySheet(std::u16string caption, std::int32_t selectPage = 0)
      : caption_(std::move(caption)), startPage_(selectPage) {}
  virtual ~CPropertySheet() = default;
  CPropertySheet(const CPropertySheet&) = delete;
  CPropertySheet& operator=(const CPropertySheet&) = delete;

  void AddPage(CPropertyPage* page);
  std::int32_t GetPageCount() const { return static_cast<std::int32_t>(pages_.size()); }
  CPropertyPage* GetPage(std::int32_t index) const;
  std::int32_t GetPageIndex(const CPropertyPage* page) const;
  std::int32_t GetActiveIndex() const;
  bool SetActivePage(std::int32_t index);
  const std::u16string& Caption() const { return caption_; }

  // IDOK, IDCANCEL, or -1 when no sheet system is installed or the sheet failed.
  std::intptr_t DoModal();
  // Valid while the sheet is up.
  PropertySheetWindow& Window() { return *window_; }
  bool IsUp() const { return window_ != nullptr; }
  // A message box owned by the sheet, titled with the library's name.
  int MessageBox(std::u16string_view text, std::uint32_t style = 0);

 protected:
  // After the standard initialisation of the frame.
  virtual void OnInitDialog() {}
  // A command to the frame; true when handled.
  virtual bool OnCommand(std::int32_t id, std::uint16_t code) { return false; }

 private:
  friend class CPropertyPage;
  void SheetInitialize(PropertySheetWindow& sheet) override;
  void PageInitialize(PropertySheetWindow& sheet, std::int32_t index, DialogWindow& page) override;
  void PageCommand(std::int32_t index, std::int32_t id, std::uint16_t code) override;
  bool PageKillActive(std::int32_t index) override;
  bool PageApply(std::int32_t index) override;
  void PageReset(std::int32_t index) override;
  bool SheetCommand(std::int32_t id, std::uint16_t code) override;

  std::u16string caption_;
  std::int32_t startPage_;
  std::vector<CPropertyPage*> pages_;
  PropertySheetWindow* window_ = nullptr;
};

}  // namespace vellicor::platform
