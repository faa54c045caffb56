/*
 * Writes zip archives byte by byte so the xlsx reader tests can feed it packages, broken ones
 * included. Deflate and DeflateZeros produce raw deflate streams, and Crc32OfZeros gives the
 * matching checksum, so a huge entry of zeros can be declared without ever being held
 * uncompressed. MakeZip writes each item's local header and data, gathers the central directory
 * records in a second string, then appends that directory and its end records, optionally in ZIP64
 * form. Package keeps a one-sheet workbook's parts in a map that Zip turns into items, and
 * TempFile puts the bytes where the loader can open them.
 */
#include "xlsx/PackageFixture.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vellicor::xlsx::testing {

namespace {

void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Zip fields are little-endian, so a 32-bit value is its low 16 bits followed by its high 16 bits.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string Deflate(const std::string& data) {
  z_stream zs{};
  // A negative window size makes zlib write raw deflate with no zlib header or trailer, the form a
  // zip entry stores.
  if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  // deflateBound covers the whole output of one Z_FINISH call, so the single deflate call below
  // must end the stream.
  std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(zs.total_out);
  return out;
}

namespace {

// Raw deflate of `size` zeros from a fresh stream, ended by a full flush (not final) or as the
// last block.
std::string DeflatePiece(std::size_t size, bool last) {
  z_stream zs{};
  if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  const std::string zeros(size, '\0');
  // A full flush adds bytes that deflateBound does not count, so a little extra room is given.
  std::string out(deflateBound(&zs, static_cast<uLong>(size)) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  zs.avail_in = static_cast<uInt>(size);
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, last ? Z_FINISH : Z_FULL_FLUSH);
  deflateEnd(&zs);
  if (rc != (last ? Z_STREAM_END : Z_OK) || zs.avail_in != 0) throw std::runtime_error("deflate");
  out.resize(zs.total_out);
  return out;
}

}  // namespace

// A full flush leaves the stream byte-aligned with nothing to refer back to, so one compressed
// mebibyte can be repeated as often as needed: gigabytes cost milliseconds.
std::string DeflateZeros(std::uint64_t size) {
  constexpr std::size_t kPiece = 1 << 20;
  const std::string piece = DeflatePiece(kPiece, false);
  std::string out;
  out.reserve(static_cast<std::size_t>(size / kPiece + 1) * piece.size() + 64);
  // Each whole mebibyte appends the same flushed piece: for 3 MiB plus 10 bytes, three copies and
  // then a final piece of 10 zeros.
  for (std::uint64_t left = size / kPiece; left > 0; --left) out += piece;
  // The final block is written even for a remainder of zero, so the stream always ends; a size of
  // 0 gives only this block.
  out += DeflatePiece(static_cast<std::size_t>(size % kPiece), true);
  return out;
}

std::uint32_t Crc32OfZeros(std::uint64_t size) {
  constexpr std::size_t kPiece = 1 << 20;
  const std::string zeros(kPiece, '\0');
  const uLong piece = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), kPiece);
  uLong crc = 0;
  // crc32_combine extends the running CRC by one more piece of the given length; for 2.5 MiB it
  // runs twice and the last 512 KiB is hashed directly below.
  for (std::uint64_t left = size / kPiece; left > 0; --left) crc = crc32_combine(crc, piece, kPiece);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(size % kPiece));
  return static_cast<std::uint32_t>(crc);
}

std::string MakeZip(const std::vector<ZipItem>& items, bool zip64) {
  std::string file, directory;
  for (const auto& item : items) {
    // Ready compressed bytes take precedence over deflate; with neither, the data is stored as is.
    std::string payload = item.compressed ? *item.compressed : item.deflate ? Deflate(item.data) : item.data;
    // The CRC and size come from data unless declared, so an item with ready compressed bytes
    // states its real values only through declaredCrc and declaredSize.
    std::uint32_t crc = item.declaredCrc.value_or(
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(item.data.data()), static_cast<uInt>(item.data.size()))));
    std::uint32_t size = item.declaredSize.value_or(static_cast<std::uint32_t>(item.data.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(file.size());
    // In the zip format method 8 is deflate and 0 is stored; an explicit method overrides both.
    std::uint16_t method = item.method.value_or(item.deflate || item.compressed ? 8 : 0);

    // The local header's sizes stay 32-bit even with zip64, since only the central directory
    // carries the ZIP64 extra field.
    Put32(file, 0x04034b50);
    Put16(file, 20);
    Put16(file, item.flags);
    Put16(file, method);
    Put16(file, 0);  // time
    Put16(file, 0x21);  // date 1980-01-01
    Put32(file, crc);
    Put32(file, static_cast<std::uint32_t>(payload.size()));
    Put32(file, size);
    Put16(file, static_cast<std::uint32_t>(item.name.size()));
    Put16(file, 0);
    file += item.name;
    file += payload;

    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    Put16(directory, 20);
    Put16(directory, item.flags);
    Put16(directory, method);
    Put16(directory, 0);
    Put16(directory, 0x21);
    Put32(directory, crc);
    // With zip64 the 32-bit sizes and offset are all ones, which sends a reader to the ZIP64 extra
    // field for the real values.
    Put32(directory, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(payload.size()));
    Put32(directory, zip64 ? 0xFFFFFFFFu : size);
    Put16(directory, static_cast<std::uint32_t>(item.name.size()));
    Put16(directory, zip64 ? 28 : 0);  // extra
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, zip64 ? 0xFFFFFFFFu : offset);
    directory += item.name;
    if (zip64) {
      // The ZIP64 extra field holds the uncompressed size, the compressed size and the header
      // offset as 64-bit values, each written as its 32-bit value and a zero high half.
      Put16(directory, 0x0001);
      Put16(directory, 24);
      Put32(directory, size);
      Put32(directory, 0);
      Put32(directory, static_cast<std::uint32_t>(payload.size()));
      Put32(directory, 0);
      Put32(directory, offset);
      Put32(directory, 0);
    }
  }
  std::uint32_t directoryOffset = static_cast<std::uint32_t>(file.size());
  file += directory;
  if (zip64) {
    auto put64 = [&](std::uint64_t v) {
      Put32(file, static_cast<std::uint32_t>(v));
      Put32(file, static_cast<std::uint32_t>(v >> 32));
    };
    // The ZIP64 locator written below must point at this record, so its position is saved first.
    std::uint64_t recordOffset = file.size();
    Put32(file, 0x06064b50);
    put64(44);
    Put16(file, 45);
    Put16(file, 45);
    Put32(file, 0);
    Put32(file, 0);
    put64(items.size());
    put64(items.size());
    put64(directory.size());
    put64(directoryOffset);
    Put32(file, 0x07064b50);
    Put32(file, 0);
    put64(recordOffset);
    Put32(file, 1);
  }
  // The classic end record always comes last; in zip64 mode its counts, size and offset are all
  // ones so a reader turns to the ZIP64 records.
  Put32(file, 0x06054b50);
  Put16(file, 0);
  Put16(file, 0);
  Put16(file, zip64 ? 0xFFFF : static_cast<std::uint32_t>(items.size()));
  Put16(file, zip64 ? 0xFFFF : static_cast<std::uint32_t>(items.size()));
  Put32(file, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directory.size()));
  Put32(file, zip64 ? 0xFFFFFFFFu : directoryOffset);
  Put16(file, 0);
  return file;
}

// The default parts make a workbook with one empty sheet whose relationships name styles and
// shared strings; a test changes or empties entries before calling Zip.
Package::Package() {
  parts["[Content_Types].xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
      R"(</Types>)";
  parts["_rels/.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
      R"(</Relationships>)";
  parts["xl/workbook.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
  parts["xl/_rels/workbook.xml.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
      R"(</Relationships>)";
  parts["xl/styles.xml"] = Styles("");
  parts["xl/worksheets/sheet1.xml"] = Worksheet("");
  parts["xl/sharedStrings.xml"] =
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="0" uniqueCount="0"/>)";
}

std::string Package::Worksheet(const std::string& sheetData, const std::string& before, const std::string& after) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
         before + "<sheetData>" + sheetData + "</sheetData>" + after + "</worksheet>";
}

std::string Package::Styles(const std::string& inner) {
  if (!inner.empty())
    return R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + inner + "</styleSheet>";
  return R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         R"(<fonts count="1"><font><sz val="11"/><color theme="1"/><name val="Calibri"/></font></fonts>)"
         R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
         R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
         R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellXfs>)"
         R"(</styleSheet>)";
}

// std::map iterates by name, so items follow the sorted part names; parts with empty text are left
// out, which is how a test removes one.
std::string Package::Zip(bool zip64) const {
  std::vector<ZipItem> items;
  for (const auto& [name, data] : parts)
    if (!data.empty()) items.push_back({name, data});
  return MakeZip(items, zip64);
}

TempFile::TempFile(const std::string& name, const std::string& bytes) {
  // Two files made within the same clock tick would get the same stamp, so the counter keeps each
  // folder name distinct within the process.
  static std::atomic<unsigned> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("vellicor-xlsx-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(folder);
  folder_ = folder.string();
  path_ = (folder / name).string();
  // The stream is flushed and closed when out is destroyed at the end of the constructor, so the
  // file is complete once the object exists.
  std::ofstream out(path_, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempFile::~TempFile() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::string TempFile::Folder() const { return folder_; }

}  // namespace vellicor::xlsx::testing
