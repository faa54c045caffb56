// COptionsSheet: the modal options sheet with its four pages and the "Template" button, whose
// menu saves all pages to an option file or loads them back. The sheet keeps no option itself:
// each page loads from the registry at its first activation and stores when the sheet applies.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "options/LayerColorPage.h"
#include "options/ObjectPage.h"
#include "options/OtherPage.h"
#include "options/ScalePage.h"
#include "platform/PropertySheet.h"

namespace vellicor::options {

inline constexpr std::u16string_view kOptionFileSignature = u"Vellicor Options";
inline constexpr std::int32_t kOptionFileVersion = 6;
inline constexpr std::u16string_view kOptionFileFilter = u"Vellicor Options Files (*.opt)|*.opt|All Files (*.*)|*.*||";
// The largest option file read; real ones are a few hundred bytes.
inline constexpr std::size_t kOptionFileLimit = 1u << 20;

class COptionsSheet : public platform::CPropertySheet {
 public:
  static constexpr std::int32_t kTemplateButton = 32767;

  explicit COptionsSheet(std::u16string caption, std::int32_t selectPage = 0);

  // The working mode the Options command read; it chooses the option key of the pages.
  void SetFuncState(std::int32_t funcState) { m_nFuncState = funcState; }
  std::int32_t FuncState() const { return m_nFuncState; }
  // The option key of the pages and dialogs, with UseGlobalOption read afresh.
  std::u16string OptionKey() const;

  // The table kind chosen on the "Object && Font Map" page: `block` unless an AutoCAD table.
  void TableKindChanged(bool block);

  CLayerColorPage& LayerColorPage() { return m_layerColor; }
  CScalePage& ScalePage() { return m_scale; }
  CObjectPage& ObjectPage() { return m_object; }
  COtherPage& OtherPage() { return m_other; }

  // The "Template" menu's commands.
  void LoadFromFile();
  void SaveToFile();

 protected:
  void OnInitDialog() override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;

 private:
  bool CreateAllPages();
  void ShowTemplateMenu();
  void OpenHelp();
  COptionsPage* OptionsPage(std::int32_t index);

  std::int32_t m_nFuncState = 0;
  CLayerColorPage m_layerColor;
  CScalePage m_scale;
  CObjectPage m_object;
  COtherPage m_other;
};

// The "Template" button's rectangle from the OK and Cancel buttons' (client pixels): OK's moved
// left by one button slot and a gap, then widened 40 pixels to the left.
platform::Rect TemplateButtonRect(const platform::Rect& ok, const platform::Rect& cancel);
// "Current Vellicor Options" while the companion edits a table's own options, else "Options".
std::u16string OptionsSheetCaption(std::int32_t funcState, std::int32_t useGlobalOption);
// The Options command: points the settings at the current user's maker folder, reads the mode
// and shows the sheet modally. Returns the sheet's result.
std::intptr_t ShowOptionsSheet();

}  // namespace vellicor::options
