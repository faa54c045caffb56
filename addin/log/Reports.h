// Reports to the user: message boxes titled with the add-in library's file name (without its
// extension), and the text of a COM error as the reports show it.
#pragma once

#include <string>
#include <string_view>

#include "base/com/ComError.h"
#include "platform/Shell.h"

namespace vellicor {

using platform::ModuleTitle;  // the caption of the boxes below

// An OK box with the warning icon; waits until the user closes it.
void ShowReport(std::u16string_view text);
// A Yes/No question with the question icon; returns IDYES or IDNO.
int AskQuestion(std::u16string_view text);

// The system's text for the HRESULT; failing that "IDispatch error #%d" for 0x80040201 to
// 0x8004FFFF (the code minus 0x80040200), else "Unknown error 0x%0lX".
std::u16string ComErrorText(HRESULT hr);

using platform::FileStem;

}  // namespace vellicor
