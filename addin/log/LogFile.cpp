/*
 * Keeps one import log session in file_, which is non-null only while a session is open. Open
 * creates the file and writes the header, WriteMarkerLine appends count lines, and Close writes
 * the end stamp and releases the file. Every write goes through WriteText, which encodes UTF-16LE
 * and flushes. path_ is kept only for the failure reports.
 */
#include "addin/log/LogFile.h"

#include <ctime>
#include <vector>

#include "addin/log/Reports.h"
#include "base/text/Utf16.h"
#include "options/OptionValues.h"
#include "platform/Platform.h"

namespace vellicor {

CLogFile::~CLogFile() { Close(); }

std::u16string CLogFile::Timestamp() {
  auto* clock = platform::Current().clock;
  if (!clock) return {};
  std::tm t = clock->LocalTime();
  char buf[128];
  // strftime returns 0 when the text does not fit or is empty; that case yields an empty timestamp
  // rather than a partial one.
  std::size_t n = std::strftime(buf, sizeof buf, "%B %d, %Y %H:%M:%S", &t);
  return n ? text::Widen(std::string_view(buf, n)) : std::u16string{};
}

bool CLogFile::WriteText(std::u16string_view text) {
  // Code units as they are, little-endian, no newline translation.
  std::vector<unsigned char> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first: u'A' (0x0041) becomes 0x41 0x00.
    bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
  }
  return file_->Write(bytes.data(), bytes.size()) && file_->Flush();
}

bool CLogFile::Open(std::u16string_view path) {
  if (file_) return true;  // a later import writes on into the session that is open
  // With LogImport set to 0, Open succeeds without a file, so file_ stays null and WriteMarker
  // writes nothing.
  if (options::ReadDwordOption(u"LogImport", options::kProductKey) == 0) return true;
  auto* files = platform::Current().files;
  std::u16string error;
  // With no file service, file_ stays null and error stays empty, so the report shows no reason.
  file_ = files ? files->CreateExclusive(path, error) : nullptr;
  if (!file_) {
    ShowReport(text::Format(u"The log file %s could not be created: %s", {path, std::u16string_view(error)}));
    return false;
  }
  path_ = std::u16string(path);
  std::u16string time = Timestamp();
  std::u16string header = text::Format(u"Product: %s.\r\nVersion %s.\r\nSession start: %s\r\n",
                                       {u"Vellicor", u"6.0.7", std::u16string_view(time)});
  if (!WriteText(header)) {
    ShowReport(text::Format(u"The log file %s could not be written.", {std::u16string_view(path_)}));
    // Dropping the file keeps IsOpen false, so the next Open tries to create the log again.
    file_.reset();
    return false;
  }
  return true;
}

void CLogFile::WriteMarkerLine(std::u16string_view text, std::int32_t number) {
  // The extension is the part from the last dot of the last path component.
  auto slash = text.find_last_of(u"\\/");
  std::u16string_view name = slash == std::u16string_view::npos ? text : text.substr(slash + 1);
  auto dot = name.rfind(u'.');
  std::u16string_view ext = dot == std::u16string_view::npos ? std::u16string_view{} : name.substr(dot);
  // "C:\Data\Plan.xlsx" is written whole. "C:\src\Import.cpp" becomes "Import.cpp". "C:\Work\v1.2"
  // has the extension ".2" and becomes "v1.2".
  bool whole = ext.empty() || text::EqualsIgnoreCase(ext, u".xls") || text::EqualsIgnoreCase(ext, u".xlsx");
  std::u16string line = text::Format(u"%s: %d\r\n", {whole ? text : name, static_cast<std::int64_t>(number)});
  if (!WriteText(line)) ShowReport(text::Format(u"The log file %s could not be written.", {std::u16string_view(path_)}));
}

void CLogFile::Close() {
  if (!file_) return;
  std::u16string time = Timestamp();
  // The write result is not checked; the file is released either way.
  WriteText(text::Format(u"Session end: %s\n", {std::u16string_view(time)}));
  file_.reset();
}

}  // namespace vellicor
