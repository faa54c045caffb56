/*
 * Reads a zip package from a file and hands out its entries' uncompressed bytes. The constructor
 * measures the file and parses the central directory, resolving ZIP64 records, into entries_ and a
 * case-folded name index; Find looks names up in that index, and Read pulls one entry through its
 * local header, inflates or copies it and verifies its size and CRC. Every read goes through
 * ReadAt, which bounds offsets by the file size, and entry data must end before directoryOffset_.
 * totalRead_ accumulates across Read calls, so the total limit covers every entry read through the
 * one archive.
 */
#include "spreadsheet/xlsx/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace vellicor::xlsx {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint32_t kZip64End = 0x06064b50;
// The fixed part of the end-of-directory record; with the longest possible comment the record sits
// within the last 22 + 65535 bytes of the file.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kMaxComment = 65535;
// Caps the directory buffer at 64 MiB whatever the records claim.
constexpr std::uint64_t kMaxDirectoryBytes = 64ull << 20;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::uint64_t kLikelyRatio = 32;  // uncompressed : compressed bytes of a typical part

// Little-endian field readers; callers must have checked that the bytes exist.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const unsigned char* p) { return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32); }

// Lowercases ASCII letters only; other bytes, UTF-8 included, are left as they are.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Whole MiB, truncated: 256ull << 20 gives "256 MiB", and a limit under 1 MiB shows as "0 MiB".
std::string Mib(std::uint64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

}  // namespace

// The returned views point at string literals, so they stay valid for the whole program.
std::string_view ZipArchive::DescribeForeignSignature(std::string_view head) {
  static constexpr unsigned char kCompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (head.size() >= 8 && std::memcmp(head.data(), kCompoundFile, 8) == 0)
    return "the workbook is encrypted (password-protected) or in the old binary .xls format: an OLE compound "
           "file, not an .xlsx package";
  if (head.size() >= 4 && std::memcmp(head.data(), "PK\x03\x04", 4) == 0)
    return "the file is truncated or damaged: the zip central directory is missing";
  return {};
}

ZipArchive::ZipArchive(const std::string& path, const ZipLimits& limits) : limits_(limits) {
  // The path's bytes are taken as UTF-8 so that std::filesystem converts them to the platform's
  // native encoding.
  std::filesystem::path native{std::u8string(path.begin(), path.end())};
  file_.open(native, std::ios::binary);
  if (!file_) throw ZipError("cannot open the file");
  file_.seekg(0, std::ios::end);
  auto end = file_.tellg();
  if (end < 0) throw ZipError("cannot read the file");
  fileSize_ = static_cast<std::uint64_t>(end);
  if (fileSize_ == 0) throw ZipError("the file is empty");
  ReadCentralDirectory();
}

// Written as size > fileSize_ - offset so that the sum offset + size cannot overflow; clear()
// resets eof and fail bits left by an earlier read, or seekg would do nothing.
void ZipArchive::ReadAt(std::uint64_t offset, void* out, std::size_t size) {
  if (offset > fileSize_ || size > fileSize_ - offset) throw ZipError("the file is truncated");
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset));
  file_.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
  if (static_cast<std::size_t>(file_.gcount()) != size) throw ZipError("read error");
}

void ZipArchive::ReadCentralDirectory() {
  // A file shorter than 65557 bytes is read whole.
  std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize_, kEndSize + kMaxComment));
  std::vector<unsigned char> tail(tailSize);
  std::uint64_t tailStart = fileSize_ - tailSize;
  ReadAt(tailStart, tail.data(), tailSize);

  // The end-of-directory record: the last signature whose comment reaches no further than the file.
  std::size_t eocd = std::string::npos;
  if (tailSize >= kEndSize) {
    // Scans backwards from the last offset where a whole 22-byte record fits, so the record
    // nearest the end wins. The comment-length test rejects matches whose comment would run past
    // the end: in a 100-byte tail, a candidate at 70 needs a comment of at most 8 bytes.
    for (std::size_t i = tailSize - kEndSize + 1; i-- > 0;) {
      if (U32(&tail[i]) == kEndOfDirectory && i + kEndSize + U16(&tail[i + 20]) <= tailSize) {
        eocd = i;
        break;
      }
    }
  }
  if (eocd == std::string::npos) {
    char head[8] = {};
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(8, fileSize_));
    ReadAt(0, head, n);
    std::string_view why = DescribeForeignSignature(std::string_view(head, n));
    if (!why.empty()) throw ZipError(std::string(why));
    throw ZipError("not a zip archive (no end of central directory record); an .xlsx file is a zip package");
  }
  const unsigned char* e = &tail[eocd];
  std::uint64_t eocdOffset = tailStart + eocd;
  std::uint64_t count = U16(e + 10);
  std::uint64_t dirSize = U32(e + 12);
  std::uint64_t dirOffset = U32(e + 16);
  // Split when this disk or the directory's disk is non-zero, or when this disk's entry count
  // differs from the total.
  bool split = U16(e + 4) != 0 || U16(e + 6) != 0 || U16(e + 8) != U16(e + 10);

  // The ZIP64 locator is the 20 bytes just before the end-of-directory record; when present, its
  // 64-bit record replaces the count, size and offset read above.
  if (eocd >= 20 && U32(&tail[eocd - 20]) == kZip64Locator) {
    const unsigned char* loc = &tail[eocd - 20];
    if (U32(loc + 4) != 0 || U32(loc + 16) > 1) throw ZipError("split (multi-disk) zip archives are not supported");
    std::uint64_t z64 = U64(loc + 8);
    unsigned char rec[56];
    // The 56-byte record must end at or before the end-of-directory record.
    if (z64 > eocdOffset || eocdOffset - z64 < sizeof rec) throw ZipError("damaged ZIP64 end of central directory");
    ReadAt(z64, rec, sizeof rec);
    if (U32(rec) != kZip64End) throw ZipError("damaged ZIP64 end of central directory");
    split = U32(rec + 16) != 0 || U32(rec + 20) != 0 || U64(rec + 24) != U64(rec + 32);
    count = U64(rec + 32);
    dirSize = U64(rec + 40);
    dirOffset = U64(rec + 48);
    // From here the directory must end before the ZIP64 record instead.
    eocdOffset = z64;
  }
  if (split) throw ZipError("split (multi-disk) zip archives are not supported");
  if (count > limits_.maxEntries)
    throw ZipError("the archive has " + std::to_string(count) + " entries, more than the limit of " + std::to_string(limits_.maxEntries));
  if (dirOffset > eocdOffset || dirSize > eocdOffset - dirOffset)
    throw ZipError("the file is truncated or damaged: the central directory lies outside the file");
  if (dirSize > kMaxDirectoryBytes) throw ZipError("the central directory is too large");
  // Each central header is at least 46 bytes, so 1000 entries need at least 46000 directory bytes;
  // this refuses a large count before anything is reserved for it.
  if (count * 46 > dirSize) throw ZipError("the central directory is truncated");
  directoryOffset_ = dirOffset;

  std::vector<unsigned char> dir(static_cast<std::size_t>(dirSize));
  if (!dir.empty()) ReadAt(dirOffset, dir.data(), dir.size());
  entries_.reserve(static_cast<std::size_t>(count));
  std::size_t p = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    // p never passes dir.size(), because it advances only by lengths checked against the remaining
    // bytes, so the subtraction cannot wrap.
    if (dir.size() - p < 46 || U32(&dir[p]) != kCentralHeader) throw ZipError("the central directory is damaged");
    const unsigned char* h = &dir[p];
    std::size_t nameLen = U16(h + 28), extraLen = U16(h + 30), commentLen = U16(h + 32);
    if (dir.size() - p - 46 < nameLen + extraLen + commentLen) throw ZipError("the central directory is damaged");
    ZipEntry entry;
    entry.flags = U16(h + 8);
    entry.method = U16(h + 10);
    entry.crc32 = U32(h + 16);
    entry.compressedSize = U32(h + 20);
    entry.uncompressedSize = U32(h + 24);
    entry.localHeaderOffset = U32(h + 42);
    entry.name.assign(reinterpret_cast<const char*>(h + 46), nameLen);
    // ZIP64 extended information: the 64-bit values of the fields saturated above, in order.
    const unsigned char* x = h + 46 + nameLen;
    const unsigned char* xEnd = x + extraLen;
    // Walks the extra field's blocks, each a 2-byte id and a 2-byte length; a block claiming more
    // than what is left ends the walk without an error.
    while (xEnd - x >= 4) {
      std::uint16_t id = U16(x), len = U16(x + 2);
      if (xEnd - x - 4 < len) break;
      if (id == 0x0001) {
        const unsigned char* f = x + 4;
        const unsigned char* fEnd = f + len;
        // Only fields saturated at 0xFFFFFFFF appear in the ZIP64 block, in the order below, so if
        // only the offset is saturated, its 8 bytes come first.
        auto take = [&](std::uint64_t& field) {
          if (field != 0xFFFFFFFFu) return;
          if (fEnd - f < 8) throw ZipError(entry.name + ": damaged ZIP64 extra field");
          field = U64(f);
          f += 8;
        };
        take(entry.uncompressedSize);
        take(entry.compressedSize);
        take(entry.localHeaderOffset);
      }
      x += 4 + len;
    }
    // 0xFFFF, meaning the disk number is held in ZIP64 data, is accepted without reading it.
    if (U16(h + 34) != 0 && U16(h + 34) != 0xFFFF) throw ZipError("split (multi-disk) zip archives are not supported");
    p += 46 + nameLen + extraLen + commentLen;
    std::string key = Fold(entry.name);
    // Names that differ only in ASCII case share a key and are refused as duplicates; the stored
    // index is the entry's position once pushed.
    if (!byName_.emplace(key, entries_.size()).second) throw ZipError(entry.name + ": duplicate entry in the archive");
    entries_.push_back(std::move(entry));
  }
}

const ZipEntry* ZipArchive::Find(std::string_view name) const {
  auto it = byName_.find(Fold(name));
  // The pointer stays valid for the archive's life, since entries_ is not changed after the
  // constructor.
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::string ZipArchive::Read(const ZipEntry& entry) {
  const std::string& name = entry.name;
  auto fail = [&](const std::string& what) -> ZipError { return ZipError(name + ": " + what); };
  if ((entry.flags & 0x0001) || entry.method == 99) throw fail("the entry is encrypted");
  if (entry.method != 0 && entry.method != 8)
    throw fail("unsupported compression method " + std::to_string(entry.method) + " (only stored and deflate)");

  unsigned char local[30];
  // The 30-byte local header must lie wholly before the central directory.
  if (entry.localHeaderOffset > directoryOffset_ || directoryOffset_ - entry.localHeaderOffset < sizeof local)
    throw fail("the entry lies outside the archive (truncated file?)");
  ReadAt(entry.localHeaderOffset, local, sizeof local);
  if (U32(local) != kLocalHeader) throw fail("damaged local header");
  std::uint64_t nameLen = U16(local + 26), extraLen = U16(local + 28);
  // The local header's own name and extra lengths place the data; its extra field may differ in
  // length from the central one.
  std::uint64_t dataOffset = entry.localHeaderOffset + sizeof local + nameLen + extraLen;
  if (dataOffset > directoryOffset_ || entry.compressedSize > directoryOffset_ - dataOffset)
    throw fail("the entry's data is cut off (truncated file?)");
  if (nameLen != entry.name.size()) throw fail("the local header does not match the central directory");
  std::string localName(static_cast<std::size_t>(nameLen), '\0');
  ReadAt(entry.localHeaderOffset + sizeof local, localName.data(), localName.size());
  if (localName != entry.name) throw fail("the local header does not match the central directory");

  // The declared size is held to the limits before anything is allocated or inflated, and the
  // entry must then produce exactly that many bytes: inflating stops at the first byte beyond
  // it, so whatever the archive claims, an entry costs no more than the limits allow.
  const std::uint64_t declared = entry.uncompressedSize;
  if (declared > limits_.maxEntryBytes)
    throw fail("uncompressed size exceeds the per-part limit of " + Mib(limits_.maxEntryBytes));
  // The budget left is the total limit minus what was read, floored at zero so the subtraction
  // cannot wrap.
  if (declared > limits_.maxTotalBytes - std::min(totalRead_, limits_.maxTotalBytes))
    throw fail("uncompressed size of the workbook exceeds the limit of " + Mib(limits_.maxTotalBytes));
  // Applies only above the grace size; a zero compressed size counts as 1. With the defaults, 10
  // MiB declared from 10 KiB compressed is a ratio of 1024 and is refused.
  if (declared > limits_.ratioGraceBytes && declared / std::max<std::uint64_t>(entry.compressedSize, 1) > limits_.maxRatio)
    throw fail("compression ratio exceeds " + std::to_string(limits_.maxRatio) + ":1 (zip bomb?)");
  auto checkSize = [&](std::uint64_t produced) {
    if (produced > declared)
      throw fail("the entry inflates to more than its declared size of " + std::to_string(declared) + " bytes (zip bomb?)");
  };

  // The declared size sizes the buffer only as far as the entry's own bytes make it likely: a
  // false claim within the limits then costs a few times the bytes the file really holds, and an
  // honest entry that inflates further grows the buffer as it goes.
  std::string out;
  // Reserves min(declared, max(grace, compressed × 32)): 100 KiB compressed gives 3.2 MiB, raised
  // to the 4 MiB grace, then capped at the declared size.
  out.reserve(static_cast<std::size_t>(
      std::min(declared, std::max<std::uint64_t>(limits_.ratioGraceBytes, entry.compressedSize * kLikelyRatio))));
  std::uint64_t remaining = entry.compressedSize;
  std::uint64_t offset = dataOffset;
  std::vector<unsigned char> in(kChunk);

  if (entry.method == 0) {
    if (entry.compressedSize != entry.uncompressedSize) throw fail("stored entry with differing sizes");
    while (remaining > 0) {
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunk));
      ReadAt(offset, in.data(), n);
      out.append(reinterpret_cast<const char*>(in.data()), n);
      offset += n;
      remaining -= n;
    }
  } else {
    z_stream zs{};
    // Negative window bits select raw deflate with no zlib header, the form zip entries use; the
    // guard calls inflateEnd on every exit, throws included.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) throw fail("cannot start inflating");
    std::unique_ptr<z_stream, decltype(&inflateEnd)> guard(&zs, &inflateEnd);
    std::vector<unsigned char> buffer(kChunk * 4);
    bool done = false;
    while (!done) {
      // Input is refilled only once zlib has consumed the previous chunk.
      if (zs.avail_in == 0 && remaining > 0) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunk));
        ReadAt(offset, in.data(), n);
        offset += n;
        remaining -= n;
        zs.next_in = in.data();
        zs.avail_in = static_cast<uInt>(n);
      }
      zs.next_out = buffer.data();
      zs.avail_out = static_cast<uInt>(buffer.size());
      int rc = inflate(&zs, Z_NO_FLUSH);
      std::size_t produced = buffer.size() - zs.avail_out;
      if (rc == Z_STREAM_END) done = true;
      else if (rc == Z_BUF_ERROR && zs.avail_in == 0 && remaining == 0) throw fail("the compressed data is cut off");
      else if (rc != Z_OK && rc != Z_BUF_ERROR) throw fail(std::string("damaged compressed data (") + (zs.msg ? zs.msg : "inflate error") + ")");
      // Checked before appending, so out never grows past the declared size.
      checkSize(out.size() + produced);
      out.append(reinterpret_cast<const char*>(buffer.data()), produced);
    }
  }
  // Catches a deflate stream that ends early, producing fewer bytes than declared.
  if (out.size() != entry.uncompressedSize) throw fail("the uncompressed size differs from the one declared");
  std::uint32_t crc = 0;
  for (std::size_t done = 0; done < out.size();) {
    // zlib's crc32 takes a uInt length, so the data is fed in pieces of at most 1 GiB; 0 is zlib's
    // starting value.
    std::size_t n = std::min<std::size_t>(out.size() - done, 1u << 30);
    crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(out.data() + done), static_cast<uInt>(n)));
    done += n;
  }
  if (crc != entry.crc32) throw fail("CRC mismatch: the entry is damaged");
  // Only entries that passed every check count towards the total limit.
  totalRead_ += out.size();
  return out;
}

}  // namespace vellicor::xlsx
