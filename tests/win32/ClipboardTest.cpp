// The real clipboard: what the stand-in host's Copy places is what the add-in reads back, named
// formats in their order and byte for byte, and the metafile picture as a metafile file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32.h"
#include "Win32TestSupport.h"

namespace vellicor {
namespace {

using platform::ClipboardContent;
using platform::win32::Win32Clipboard;
using Bytes = std::vector<std::uint8_t>;

void Word(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void DoubleWord(Bytes& b, std::uint32_t v) {
  Word(b, static_cast<std::uint16_t>(v));
  Word(b, static_cast<std::uint16_t>(v >> 16));
}

// A memory metafile: header, window extent 100 x 50, one rectangle, end of file (24 words).
Bytes SmallMetafile() {
  Bytes b;
  Word(b, 1);            // memory metafile
  Word(b, 9);            // header words
  Word(b, 0x0300);       // version
  DoubleWord(b, 24);     // whole size, words
  Word(b, 0);            // objects
  DoubleWord(b, 7);      // largest record, words
  Word(b, 0);
  DoubleWord(b, 5);      // META_SETWINDOWEXT: y, x
  Word(b, 0x020C);
  Word(b, 50);
  Word(b, 100);
  DoubleWord(b, 7);      // META_RECTANGLE: bottom, right, top, left
  Word(b, 0x041B);
  Word(b, 40);
  Word(b, 90);
  Word(b, 10);
  Word(b, 10);
  DoubleWord(b, 3);      // META_EOF
  Word(b, 0);
  return b;
}

Bytes PngLike() {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 300; ++i) b.push_back(static_cast<std::uint8_t>(i * 7));
  return b;
}

// What the clipboard holds under names, in its order.
struct Named {
  std::u16string name;
  std::optional<Bytes> bytes;
  bool operator==(const Named&) const = default;
};

std::vector<Named> ReadNamed(Win32Clipboard& clipboard) {
  std::vector<Named> seen;
  if (!clipboard.Open()) {
    ADD_FAILURE() << "the clipboard cannot be opened";
    return seen;
  }
  for (std::uint32_t format : clipboard.Formats())
    if (auto name = clipboard.FormatName(format)) seen.push_back({*name, clipboard.Data(format)});
  clipboard.Close();
  return seen;
}

class Clipboard : public ::testing::Test {
 protected:
  void TearDown() override { DeleteFileW(wmf_.c_str()); }
  Win32Clipboard clipboard_;
  std::wstring wmf_ = testing::TempPath(L"clip.wmf");
};

TEST_F(Clipboard, NamedFormatsComeBackInOrderByteForByte) {
  ClipboardContent content;
  content.named = {{u"PNG", PngLike()}, {u"GIF", {'G', 'I', 'F', '8', '9', 'a'}}, {u"Vellicor Other", {1, 2}}};
  content.metafile = SmallMetafile();
  content.xExt = 2646;
  content.yExt = 1323;
  ASSERT_TRUE(clipboard_.Place(content));

  std::vector<Named> expected = {
      {u"PNG", PngLike()}, {u"GIF", Bytes{'G', 'I', 'F', '8', '9', 'a'}}, {u"Vellicor Other", Bytes{1, 2}}};
  EXPECT_EQ(ReadNamed(clipboard_), expected);

  // The metafile picture is there too, with the extents given; its format has no name.
  ASSERT_TRUE(clipboard_.Open());
  bool sawPicture = false;
  for (std::uint32_t format : clipboard_.Formats()) {
    if (format != CF_METAFILEPICT) continue;
    sawPicture = true;
    EXPECT_FALSE(clipboard_.FormatName(format).has_value());
    auto block = clipboard_.Data(format);
    ASSERT_TRUE(block.has_value());
    ASSERT_GE(block->size(), sizeof(METAFILEPICT));
    METAFILEPICT picture;
    std::memcpy(&picture, block->data(), sizeof picture);
    EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
    EXPECT_EQ(picture.xExt, 2646);
    EXPECT_EQ(picture.yExt, 1323);
  }
  // A format that is not there, and GDI handles, give no block.
  EXPECT_FALSE(clipboard_.Data(RegisterClipboardFormatW(L"Vellicor Absent")).has_value());
  EXPECT_FALSE(clipboard_.Data(CF_BITMAP).has_value());
  clipboard_.Close();
  EXPECT_TRUE(sawPicture);
}

TEST_F(Clipboard, SaveMetafileWritesAStandardMetafile) {
  ClipboardContent content;
  content.named = {{u"PNG", PngLike()}};
  content.metafile = SmallMetafile();
  ASSERT_TRUE(clipboard_.Place(content));

  ASSERT_TRUE(clipboard_.SaveMetafile(platform::win32::FromWide(wmf_)));
  std::vector<unsigned char> file = testing::ReadBytes(wmf_);
  Bytes metafile = SmallMetafile();
  ASSERT_EQ(file.size(), metafile.size());
  // A metafile file: type 1 or 2, nine header words, its size in words; the records as placed.
  std::uint16_t type = file[0] | file[1] << 8;
  EXPECT_TRUE(type == 1 || type == 2) << type;
  EXPECT_EQ(file[2] | file[3] << 8, 9);
  EXPECT_EQ(file[4] | file[5] << 8, 0x0300);
  EXPECT_EQ(static_cast<std::uint32_t>(file[6] | file[7] << 8 | file[8] << 16 | file[9] << 24), 24u);
  EXPECT_TRUE(std::equal(file.begin() + 18, file.end(), metafile.begin() + 18));
  // The clipboard was closed again: another reader gets it.
  EXPECT_TRUE(clipboard_.Open());
  clipboard_.Close();
}

TEST_F(Clipboard, NoMetafileNoPathOrBadBytesFail) {
  ClipboardContent pngOnly;
  pngOnly.named = {{u"PNG", PngLike()}};
  ASSERT_TRUE(clipboard_.Place(pngOnly));
  EXPECT_FALSE(clipboard_.SaveMetafile(platform::win32::FromWide(wmf_)));
  EXPECT_EQ(GetFileAttributesW(wmf_.c_str()), INVALID_FILE_ATTRIBUTES);

  ClipboardContent withMetafile = pngOnly;
  withMetafile.metafile = SmallMetafile();
  ASSERT_TRUE(clipboard_.Place(withMetafile));
  EXPECT_FALSE(clipboard_.SaveMetafile(u""));

  // An entry of no bytes is refused (some systems keep no such block).
  ClipboardContent empty;
  empty.named = {{u"PNG", {}}};
  EXPECT_FALSE(clipboard_.Place(empty));

  // Bytes that are no metafile are refused: a wrong header size, a size past the bytes, too few bytes.
  for (auto spoil : {+[](Bytes& b) { b[2] = 8; }, +[](Bytes& b) { b[6] = 200; }, +[](Bytes& b) { b.resize(10); }}) {
    ClipboardContent bad = pngOnly;
    bad.metafile = SmallMetafile();
    spoil(bad.metafile);
    EXPECT_FALSE(clipboard_.Place(bad));
  }
}

// Placing replaces what was there; the owner window going away leaves the data in place.
TEST_F(Clipboard, PlaceReplacesThePreviousContent) {
  ClipboardContent first;
  first.named = {{u"GIF", {'G', 'I', 'F'}}, {u"PNG", PngLike()}};
  ASSERT_TRUE(clipboard_.Place(first));
  ClipboardContent second;
  second.named = {{u"JFIF", {0xFF, 0xD8, 0xFF}}};
  ASSERT_TRUE(clipboard_.Place(second));
  std::vector<Named> expected = {{u"JFIF", Bytes{0xFF, 0xD8, 0xFF}}};
  EXPECT_EQ(ReadNamed(clipboard_), expected);
}

}  // namespace
}  // namespace vellicor
