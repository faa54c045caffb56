/*
 * Builds the paths of picture files. GetPicturesFolder reads the configured folder from the
 * settings and falls back to a folder under Documents. It resolves a relative setting against the
 * current drawing folder and creates the result. MakePictureFileName joins that folder with a name
 * built from cleaned workbook and sheet pieces. It switches to a name stamped with seconds when an
 * existing file cannot be written, and returns empty when the path is too long for the record.
 * Each platform service may be absent, and each helper falls back when it is.
 */
#include "drawing/PictureFiles.h"

#include <string>

#include "addin/log/Reports.h"
#include "base/HostCodes.h"
#include "base/text/Utf16.h"
#include "drawing/ShapeRecord.h"
#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "platform/Platform.h"

namespace vellicor {

namespace {

using office::shape_type::kChart;
using office::shape_type::kPicture;
// The picture path field holds this many characters; a longer path would name another file.
constexpr std::size_t kMaxPath = std::size(ShapeRecord{}.picturePath) - 1;
// The longest extension a picture gets from its clipboard format (".jpg", ".png", ".gif").
constexpr std::size_t kPictureExtension = 4;

char16_t Separator() {
  const auto* shell = platform::Current().shell;
  return shell ? shell->PathSeparator() : u'\\';
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

void AddTrailingSeparator(std::u16string& folder) {
  if (folder.empty() || !IsSeparator(folder.back())) folder += Separator();
}

// Rooted ("\x", "/x") or with a drive ("C:"); anything else is resolved against another folder.
bool IsRelativePath(std::u16string_view path) {
  if (!path.empty() && IsSeparator(path.front())) return false;
  return !(path.size() >= 2 && path[1] == u':');
}

// With no Documents folder the result starts with ".", so it is relative, and GetPicturesFolder
// then resolves it against CurDrawingFolder.
std::u16string DefaultPicturesFolder() {
  std::u16string folder;
  if (auto* shell = platform::Current().shell)
    if (auto docs = shell->DocumentsFolder()) folder = *docs;
  if (folder.empty()) folder = u".";
  AddTrailingSeparator(folder);
  folder += u"Vellicor Pictures";
  AddTrailingSeparator(folder);
  return folder;
}

// Answers Failed, not PathNotFound, when there is no file service, so GetPicturesFolder keeps the
// combined folder in that case.
platform::DirectoryResult CreateFolder(std::u16string_view folder) {
  auto* files = platform::Current().files;
  return files ? files->CreateDirectory(folder) : platform::DirectoryResult::Failed;
}

// Pads with zeros on the left: value 7 with 2 digits gives "07". A number longer than `digits` is
// kept whole.
void AppendPadded(std::u16string& out, int value, int digits) {
  std::u16string number = text::Widen(std::to_string(value));
  for (int i = static_cast<int>(number.size()); i < digits; ++i) out += u'0';
  out += number;
}

// "%Y%m%d%H%M" of the local time.
std::u16string MinuteStamp(const std::tm& t) {
  std::u16string out;
  AppendPadded(out, t.tm_year + 1900, 4);
  AppendPadded(out, t.tm_mon + 1, 2);
  AppendPadded(out, t.tm_mday, 2);
  AppendPadded(out, t.tm_hour, 2);
  AppendPadded(out, t.tm_min, 2);
  return out;
}

// Without a clock an all-zero std::tm is returned. Names still come out, and
// SecondsSinceFebruary2020 then yields 0 because that time lies before its start.
std::tm Now() {
  auto* clock = platform::Current().clock;
  return clock ? clock->LocalTime() : std::tm{};
}

// Days from 1 January 1970 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

// Replaces one character at a time, so the length never changes: "Q1/Q2: plan?" becomes "Q1_Q2_
// plan_". Dots and spaces are kept.
std::u16string FileNamePart(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    bool bad = c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' ||
               c == u'"' || c == u'<' || c == u'>' || c == u'|';
    if (bad) c = u'_';
  }
  return out;
}

// Both dates go through DaysFromCivil, so leap years count. Example: 2 days and 1 hour after the
// start, outside daylight saving, gives 2 × 86400 + 3600 = 176400.
std::uint64_t SecondsSinceFebruary2020(const std::tm& now) {
  std::int64_t days = DaysFromCivil(now.tm_year + 1900, static_cast<unsigned>(now.tm_mon + 1), static_cast<unsigned>(now.tm_mday)) -
                      DaysFromCivil(2020, 2, 1);
  std::int64_t seconds = days * 86400 + now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
  // The start counts in standard time: an hour of daylight saving now is not an hour elapsed.
  if (now.tm_isdst > 0) seconds -= 3600;
  // A time before the start, or an all-zero tm, gives 0 instead of wrapping in the unsigned
  // result.
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

std::u16string GetPicturesFolder() {
  std::u16string folder = CRegistry::ReadString(options::kProductKey, u"PicturesFolder", u"");
  if (folder.empty()) folder = DefaultPicturesFolder();
  AddTrailingSeparator(folder);

  if (IsRelativePath(folder)) {
    std::u16string drawing = CRegistry::ReadString(options::kProductKey, u"CurDrawingFolder", u"");
    if (!drawing.empty()) {
      // Only the stored drawing folder is cut to the record's path length, and this happens before
      // the relative folder is appended.
      if (drawing.size() > kMaxPath) drawing.resize(kMaxPath);
      AddTrailingSeparator(drawing);
      std::u16string combined = drawing + folder;
      // PathNotFound means the drawing folder itself is missing, so the default folder replaces
      // the combined path. Any other result, whether the folder exists or was created, keeps the
      // combined path.
      folder = CreateFolder(combined) == platform::DirectoryResult::PathNotFound ? DefaultPicturesFolder() : combined;
    }
  }
  // The result of this creation is ignored, and the folder is returned either way.
  CreateFolder(folder);
  return folder;
}

// Without a file service every file counts as not writable.
bool IsFileWritable(std::u16string_view path) {
  auto* files = platform::Current().files;
  return files && files->OpenExistingForWrite(path);
}

std::u16string MakePictureFileName(std::int32_t number, std::u16string_view workbookFolder,
                                   std::u16string_view workbookName, std::u16string_view sheetName,
                                   std::int32_t shapeType) {
  // A chart gets ".png" and the word "chart". A picture gets the word "pic" and no extension yet,
  // because the picture writer adds one of up to kPictureExtension characters. Every other type
  // gets ".wmf".
  std::u16string_view kind = shapeType == kChart ? u"chart" : shapeType == kPicture ? u"pic" : u"wmf";
  std::u16string_view extension = shapeType == kChart ? u".png" : shapeType == kPicture ? u"" : u".wmf";

  // Names from the workbook never steer the path: each piece is a plain file-name piece.
  std::u16string sheet = FileNamePart(sheetName);
  // An empty workbookFolder marks a workbook that was never saved, so the minute stamp comes first
  // instead. That form has no underscore before the kind: sheet "Q1" and chart 3 give
  // "…_Q1chart3". With stem "Plan" the saved form gives "Plan_Q1_chart3.png".
  std::u16string name = workbookFolder.empty()
                            ? text::Format(u"%s_%s%s%d", {std::u16string_view(MinuteStamp(Now())), std::u16string_view(sheet),
                                                          kind, std::int64_t{number}})
                            : text::Format(u"%s_%s_%s%d", {std::u16string_view(FileNamePart(FileStem(workbookName))),
                                                           std::u16string_view(sheet), kind, std::int64_t{number}});

  std::u16string folder = GetPicturesFolder();
  AddTrailingSeparator(folder);
  auto* files = platform::Current().files;
  // GetPicturesFolder already tried to create the folder. This only tries again when it is still
  // missing.
  if (files && !files->DirectoryExists(folder)) files->CreateDirectory(folder);

  std::u16string path = folder + name + std::u16string(extension);
  // The seconds are appended after the object number, for example "Plan_Q1_chart3176400.png".
  if (files && files->FileExists(path) && !IsFileWritable(path))
    path = folder + name + text::Widen(std::to_string(SecondsSinceFebruary2020(Now()))) + std::u16string(extension);

  // A picture must leave room for the extension added later, so its limit is kMaxPath − 4 and
  // every other type's is kMaxPath. Over the limit the result is empty, and the caller drops the
  // object.
  std::size_t room = shapeType == kPicture ? kMaxPath - kPictureExtension : kMaxPath;
  if (path.size() > room) return {};
  return path;
}

}  // namespace vellicor
