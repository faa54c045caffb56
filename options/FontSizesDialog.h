// CFontSizesDialog, the "Font Size Map" dialog (template 218): per Excel font size (points), the
// text height and optional width in drawing units, stored as FontSizes in the option key.
//
//   CFontSizesDialog dlg(sheet.FuncState());
//   dlg.DoModal();  // IDOK after storing the map, IDCANCEL without storing
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "options/EditableListCtrl.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

namespace vellicor::options {

// One entry of the map, as the texts were typed; `width` may be empty.
struct FontSizeEntry {
  std::u16string points, height, width;
  bool operator==(const FontSizeEntry&) const = default;
};

// The stored form "points:height*width" joined by ";" read back: items without ":" or starting
// with ":" are skipped; without "*" the rest is the height and the width is empty.
std::vector<FontSizeEntry> ParseFontSizes(std::u16string_view stored);
// The stored form of the entries in order, without a trailing ";".
std::u16string FormatFontSizes(const std::vector<FontSizeEntry>& entries);

// The sizes offered in the points box: 8 to 12, then 14 to 28 by 2, 36, 48, 72.
std::vector<std::int32_t> FontSizeChoices();
// A points text the dialog accepts: decimal digits with at most one ".", and at least 1.
bool IsValidFontSizeText(std::u16string_view text);

class CFontSizesDialog : public platform::CDialog {
 public:
  // `funcState` is the sheet's working mode, which chooses the option key with UseGlobalOption.
  // The dialog is owned by the active window (the options sheet); `parent` is kept for callers
  // that name one.
  explicit CFontSizesDialog(std::int32_t funcState, platform::WindowHandle parent = platform::kNoWindow);

  CEditableListCtrl& List() { return m_list; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;
  void OnOK() override;

 private:
  void OnAdd();
  void OnRemove();
  std::u16string OptionKey() const;

  std::int32_t m_nFuncState;
  platform::WindowHandle m_parent;
  CEditableListCtrl m_list;
};

}  // namespace vellicor::options
