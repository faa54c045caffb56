// Where the help file is: the installation folder that the product's installer records under the
// local machine's hive, else the folder of the add-in library itself. The path rules are those of
// Windows (_wsplitpath: an optional drive "X:", then a folder up to the last '\' or '/').
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellicor {

inline constexpr std::u16string_view kInstallKey = u"software\\Zemtra\\Zemtra2025\\Vellicor";
inline constexpr std::u16string_view kInstallValue = u"Path";
inline constexpr std::u16string_view kHelpFileName = u"Vellicor.chm";
// The installer's value is read into a buffer of this many characters, terminator included.
constexpr std::size_t kInstallPathCapacity = 260;

// The drive and folder part of a Windows path: "C:\Tools\Plug\addin.dll" and "C:\Tools\Plug\"
// give "C:\Tools\Plug\", "C:\Tools\Plug" gives "C:\Tools\", "addin.dll" gives "".
std::u16string_view WindowsDriveAndFolder(std::u16string_view path);

// The folder with a trailing backslash ('/' counts as one too). An empty folder stays empty
// (the current folder) rather than becoming the drive's root.
std::u16string WithTrailingBackslash(std::u16string_view folder);

// The installation folder named by the installer's value, with a trailing backslash; nothing
// when the value names no folder (no drive or folder part) or is no usable Windows path
// (control characters, < > " | * ?, a colon other than the drive's).
std::optional<std::u16string> InstallFolderFromValue(std::u16string_view value);

// The installation folder with a trailing backslash: from the installer's value when it is a
// text that names a folder, otherwise the add-in library's own folder.
std::u16string GetInstallFolder();

}  // namespace vellicor
