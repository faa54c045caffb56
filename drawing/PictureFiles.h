// Where picture files go and what they are called: the pictures folder, the file name of an
// object, and the test whether an existing file may be overwritten.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace vellicor {

// The pictures folder with a trailing separator, created when missing: PicturesFolder, or the
// Documents folder + "Vellicor Pictures"; a relative PicturesFolder lies below CurDrawingFolder
// when that is set and exists.
std::u16string GetPicturesFolder();

// The full path of the picture file of object `number` (its running number in the pass):
// folder + "<workbook>_<sheet>_<kind><number>" (saved workbook) or
// "<yyyymmddhhmm>_<sheet><kind><number>" (never saved) + the extension of `shapeType` (".png"
// for a chart, none for a picture, ".wmf" otherwise). A file there that cannot be written gets a
// name with the seconds since 1 February 2020 instead. Empty when the path would not fit the
// record's picture path.
std::u16string MakePictureFileName(std::int32_t number, std::u16string_view workbookFolder,
                                   std::u16string_view workbookName, std::u16string_view sheetName,
                                   std::int32_t shapeType);

// Opens the existing file for writing (shared, never creating it) and closes it again.
bool IsFileWritable(std::u16string_view path);

// A workbook or sheet name made safe as a piece of a file name: every character that is not
// allowed in file names (\ / : * ? " < > | and control characters) becomes '_'.
std::u16string FileNamePart(std::u16string_view name);

// Whole seconds from 1 February 2020 00:00:00 (standard time) to the local time `now`; 0 for a
// time before it.
std::uint64_t SecondsSinceFebruary2020(const std::tm& now);

}  // namespace vellicor
