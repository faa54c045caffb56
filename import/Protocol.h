// The window messages and window titles shared with the companion on the CAD side.
#pragma once

#include <cstdint>
#include <string_view>

namespace vellicor {

constexpr std::uint32_t MSG_TABLE_SIZE = 1125;      // WM_USER + 101: wParam rows, lParam columns
constexpr std::uint32_t MSG_IMPORT_STATUS = 1126;   // WM_USER + 102: lParam 1 finished, 2 unloading
constexpr std::uint32_t MSG_IMPORT_REQUEST = 1128;  // WM_USER + 104: lParam 0 whole sheet, else selection

constexpr std::int32_t kStatusFinished = 1;
constexpr std::int32_t kStatusUnloading = 2;

// The companion's top-level window (any window class).
inline constexpr std::u16string_view kCompanionWindowTitle = u"54CABFEF-F3CF-49C7-A194-D884FBC74B72";
// The caption of the add-in's hidden window, by which the companion finds it.
inline constexpr std::u16string_view kAddinWindowCaption = u"185BC96D-0FF0-4E68-A86B-734520C6C697";

}  // namespace vellicor
