// CLogFile: the import log, "Vellicor-Import.log" in the user's Documents folder, written only
// while the setting LogImport is on. UTF-16LE without byte-order mark; every line is flushed at
// once so that the log is complete up to the last step if the host stops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace vellicor {

class CLogFile {
 public:
  CLogFile() = default;
  ~CLogFile();  // ends an open session
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Starts a session when LogImport is on: creates the file anew and writes the header.
  // True also when logging is off or a session is already open (it goes on); false when the
  // file could not be created or written (the user has been told).
  bool Open(std::u16string_view path);
  // "<text>: <number>\r\n" while a session is open. Texts with an extension other than
  // .xls/.xlsx (source files, folders with a dot) are shortened to their file name.
  void WriteMarker(std::u16string_view text, std::int32_t number) {
    if (file_) WriteMarkerLine(text, number);  // inline: the import writes forty markers a cell
  }
  // Writes "Session end: <time>\n" and closes the file, if a session is open.
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  static constexpr std::u16string_view kFileName = u"Vellicor-Import.log";
  static std::u16string Timestamp();  // "December 10, 2025 20:14:05", or empty

 private:
  void WriteMarkerLine(std::u16string_view text, std::int32_t number);
  bool WriteText(std::u16string_view text);
  std::unique_ptr<platform::OutputFile> file_;
  std::u16string path_;
};

}  // namespace vellicor
