/*
 * Keeps the sheet each page reaches through. The option key is taken from the sheet on every call,
 * so it follows the mode rule at that moment, while the active page index always goes under the
 * product key.
 */
#include "options/OptionsPage.h"

#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "resources/Dialogs.h"

namespace vellicor::options {

COptionsPage::COptionsPage(COptionsSheet& sheet, std::u16string_view templateName)
    : CPropertyPage(resources::FindDialog(templateName)), sheet_(sheet) {}

std::u16string COptionsPage::OptionKey() const { return sheet_.OptionKey(); }

void COptionsPage::WriteActivePageIndex() {
  CRegistry::WriteDword(kProductKey, u"ActivePageIndex", sheet_.GetActiveIndex());
}

}  // namespace vellicor::options
