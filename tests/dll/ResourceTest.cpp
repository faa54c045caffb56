// The library's resources as the system finds them, against the core's tables they are written
// from: the registrar script, the button picture, and every dialog template in both languages,
// each with its own texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/text/Utf16.h"
#include "resources/ButtonBitmap.h"
#include "resources/Dialogs.h"
#include "resources/RegistrarScript.h"
#include "DllTestSupport.h"

namespace vellicor::dlltest {
namespace {

constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);   // 1033
constexpr WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN);  // 1041

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is mapped for its resources alone, so none of its code runs and nothing is
    // registered.
    module_ = LoadLibraryExW(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  // Returns the resource's raw bytes, or an empty string when it is not found or cannot be locked;
  // callers treat empty as missing.
  std::string Bytes(LPCWSTR type, LPCWSTR name, WORD language) {
    HRSRC found = FindResourceExW(module_, type, name, language);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    // SizeofResource gives the exact length, so the string may hold embedded zero bytes and no
    // terminator is needed.
    return data ? std::string(data, SizeofResource(module_, found)) : std::string();
  }
  std::string Bytes(const wchar_t* type, WORD id) {
    // Resources not written per language are looked up under the neutral language.
    return Bytes(type, MAKEINTRESOURCEW(id), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  }

  HMODULE module_ = nullptr;
};

TEST_F(Resources, RegistrarScriptAndButtonPictureAreTheCoresBytes) {
  EXPECT_EQ(Bytes(L"REGISTRY", resources::kRegistrarResourceId), text::ToUtf8(resources::RegistrarScript()));
  auto bitmap = resources::ButtonBitmap();
  EXPECT_EQ(Bytes(L"IMAGE", resources::kButtonImageId), std::string(reinterpret_cast<const char*>(bitmap.data()), bitmap.size()));
  // Only the four-byte signature is compared; the library's contents are checked in
  // TypeLibraryTest.
  EXPECT_EQ(Bytes(L"TYPELIB", 1).substr(0, 4), "MSFT");  // a type library in the system's binary form
}

// A DLGTEMPLATE read back: the predefined window classes come as ordinals.
struct ParsedControl {
  std::int32_t id;
  std::u16string className, text;
  std::int16_t x, y, width, height;
  std::uint32_t style;
};
struct ParsedDialog {
  std::uint32_t style;
  std::int16_t width, height;
  std::u16string caption, fontName;
  std::int16_t fontPoints = 0;
  std::vector<ParsedControl> controls;
};

// Walks the bytes as little-endian words; a read past the end yields 0 and still advances, so a
// truncated template ends strings and counts early instead of faulting. `bytes_` is a reference,
// so the string must outlive the Reader.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  std::uint16_t Word() {
    std::uint16_t w = 0;
    if (pos_ + 2 <= bytes_.size()) std::memcpy(&w, bytes_.data() + pos_, 2);
    pos_ += 2;
    return w;
  }
  std::uint32_t Dword() {
    // The low word is read in its own statement because the order in which the two operands of `|`
    // are evaluated is unspecified.
    std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }
  std::u16string Text() {
    std::u16string s;
    // A zero word ends the string; the position check also ends it once the reads have run off the
    // end.
    for (char16_t c = Word(); c && pos_ <= bytes_.size(); c = Word()) s += c;
    return s;
  }
  // A name or ordinal field; ordinals of the predefined classes become their names.
  std::u16string ClassName() {
    // 0xFFFF marks an ordinal: the next word is the class number instead of a string.
    if (Peek() != 0xFFFF) return Text();
    Word();
    switch (Word()) {
      case 0x80: return u"Button";
      case 0x81: return u"Edit";
      case 0x82: return u"Static";
      case 0x83: return u"ListBox";
      case 0x84: return u"ScrollBar";
      case 0x85: return u"ComboBox";
      // An unknown ordinal yields "?", which matches no table class, so SameClass fails for it.
      default: return u"?";
    }
  }
  // Rounds up to a multiple of four, e.g. position 10 becomes 12 and 12 stays 12; every control
  // item in a DLGTEMPLATE starts on a DWORD boundary.
  void AlignDword() { pos_ = (pos_ + 3) & ~std::size_t{3}; }
  bool Done() const { return pos_ >= bytes_.size(); }

 private:
  std::uint16_t Peek() {
    std::size_t keep = pos_;
    std::uint16_t w = Word();
    pos_ = keep;
    return w;
  }
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

// Window class names ignore case (the resource compiler writes them in capitals).
bool SameClass(std::u16string_view a, std::u16string_view b) {
  // Both names are upper-cased and compared as UTF-8, so "BUTTON" and "Button" are equal.
  return text::ToUtf8(text::ToUpper(a)) == text::ToUtf8(text::ToUpper(b));
}

ParsedDialog Parse(const std::string& bytes) {
  Reader r(bytes);
  ParsedDialog d;
  d.style = r.Dword();
  r.Dword();  // extended style
  std::uint16_t count = r.Word();
  r.Word();  // x
  r.Word();  // y
  d.width = static_cast<std::int16_t>(r.Word());
  d.height = static_cast<std::int16_t>(r.Word());
  // A menu or class given by name would shift every field after it; these checks report that
  // instead of parsing on.
  EXPECT_EQ(r.Word(), 0);  // no menu
  EXPECT_EQ(r.Word(), 0);  // the predefined dialog class
  d.caption = r.Text();
  // Only with DS_SETFONT do the point size and face name follow; otherwise fontPoints stays 0 and
  // fontName empty, and the table must expect exactly that.
  if (d.style & DS_SETFONT) {
    d.fontPoints = static_cast<std::int16_t>(r.Word());
    d.fontName = r.Text();
  }
  // Stops at the header's count or at the end of the bytes, whichever comes first; the size check
  // in the tests catches the shortfall.
  for (std::uint16_t i = 0; i < count && !r.Done(); ++i) {
    r.AlignDword();
    ParsedControl c{};
    c.style = r.Dword();
    r.Dword();  // extended style
    c.x = static_cast<std::int16_t>(r.Word());
    c.y = static_cast<std::int16_t>(r.Word());
    c.width = static_cast<std::int16_t>(r.Word());
    c.height = static_cast<std::int16_t>(r.Word());
    // The 16-bit id is sign-extended, so 0xFFFF reads back as -1.
    c.id = static_cast<std::int16_t>(r.Word());
    c.className = r.ClassName();
    c.text = r.Text();
    // Only the creation-data length word is skipped, so each control is expected to carry no
    // creation data.
    r.Word();  // creation data
    d.controls.push_back(c);
  }
  return d;
}

TEST_F(Resources, EveryDialogOfTheTableInBothLanguagesWithTheSameControls) {
  for (const auto& table : resources::Dialogs()) {
    std::wstring name(table.name.begin(), table.name.end());
    // A table number of zero means the dialog is looked up by its name.
    LPCWSTR id = table.number ? MAKEINTRESOURCEW(table.number) : name.c_str();
    for (resources::Language language : resources::kLanguages) {
      SCOPED_TRACE(testing::Message() << text::ToUtf8(table.caption) << " language " << static_cast<int>(language));
      // The Language value is passed directly as the resource language, so its values are the
      // language IDs the resources are stored under.
      std::string bytes = Bytes(MAKEINTRESOURCEW(5) /* RT_DIALOG */, id, static_cast<WORD>(language));
      ASSERT_FALSE(bytes.empty());
      ParsedDialog d = Parse(bytes);
      EXPECT_EQ(d.style, table.style);
      EXPECT_EQ(d.width, table.width);
      EXPECT_EQ(d.height, table.height);
      EXPECT_EQ(d.caption, resources::Caption(table, language));
      EXPECT_EQ(d.fontName, resources::FontName(table, language));
      EXPECT_EQ(d.fontPoints, resources::FontPoints(table, language));
      // ASSERT, because the loop below indexes both lists together.
      ASSERT_EQ(d.controls.size(), table.controls.size());
      for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const auto& want = table.controls[i];
        const auto& got = d.controls[i];
        EXPECT_EQ(got.id, want.id);
        EXPECT_TRUE(SameClass(got.className, want.className)) << text::ToUtf8(got.className);
        EXPECT_EQ(got.text, resources::Text(want, language));
        // The read-back style must carry WS_CHILD, whether or not the table's style already
        // includes it.
        EXPECT_EQ(got.style, want.style | WS_CHILD);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
      }
    }
  }
}

// The Japanese texts survive the resource script's encoding: the same control of the same
// dialog reads back in each language, the Japanese one in its own font.
TEST_F(Resources, JapaneseTextsReadBackAsWritten) {
  std::string english = Bytes(MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(resources::IDD_PW_CONFIRM), kEnglish);
  std::string japanese = Bytes(MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(resources::IDD_PW_CONFIRM), kJapanese);
  ASSERT_FALSE(english.empty());
  ASSERT_FALSE(japanese.empty());
  ParsedDialog en = Parse(english), ja = Parse(japanese);
  // Index 4 below is the fifth control, so both templates must have exactly five.
  ASSERT_EQ(ja.controls.size(), 5u);
  ASSERT_EQ(en.controls.size(), 5u);
  EXPECT_EQ(en.controls[4].text, u"Cancel");
  EXPECT_EQ(ja.controls[4].text, u"キャンセル");
  EXPECT_EQ(ja.controls[2].text, u"サーバーコピー更新");
  // The caption is not translated, so it is the same in both languages.
  EXPECT_EQ(ja.caption, en.caption);  // the product's name
  EXPECT_EQ(ja.fontName, u"MS UI Gothic");
  EXPECT_EQ(ja.fontPoints, 9);
}

}  // namespace
}  // namespace vellicor::dlltest
