// The Japanese texts of the dialog table: present, translated, well-formed, and short enough
// for their controls in the Japanese dialog font.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/text/Utf16.h"
#include "resources/Dialogs.h"

namespace vellicor {
namespace {

using resources::Language;

// Texts that stay as they are in every language: names, signs and the hidden window's identity.
bool Kept(std::u16string_view english) {
  for (std::u16string_view name : {u"OK", u"+", u"-", u"Vellicor", u"Vellicor for ProjectWise"})
    if (english == name) return true;
  // A GUID, 8-4-4-4-12 hex digits.
  if (english.size() != 36) return false;
  for (std::size_t i = 0; i < english.size(); ++i) {
    char16_t c = english[i];
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    bool hex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (dash ? c != u'-' : !hex) return false;
  }
  return true;
}

// Well-formed UTF-16 without control characters, replacement characters or Latin-1 letters
// (the usual trace of UTF-8 read as a single-byte code page).
std::string Malformed(std::u16string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return "lone high surrogate";
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return "lone low surrogate";
    } else if (c < 0x20 || (c >= 0x7F && c <= 0xFF) || c == 0xFFFD) {
      return "character " + std::to_string(c);
    }
  }
  return {};
}

bool HasJapaneseScript(std::u16string_view s) {
  for (char16_t c : s)
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF)) return true;
  return false;
}

// What a translation must carry over: format specifiers in order and the number of accelerators.
std::string Markers(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&') {
      if (i + 1 < s.size() && s[i + 1] == u'&') ++i;
      else out += "& ";
    } else if (s[i] == u'%') {
      std::size_t j = i + 1;
      while (j < s.size() && std::u16string_view(u"0123456789.-+ #lh").find(s[j]) != std::u16string_view::npos) ++j;
      if (j < s.size()) out += text::ToUtf8(s.substr(i, j - i + 1)) + " ";
      i = j;
    }
  }
  return out;
}

struct TableText {
  std::string where;
  std::u16string_view english, japanese;
};

std::vector<TableText> AllTexts() {
  std::vector<TableText> texts;
  for (const auto& d : resources::Dialogs()) {
    std::string dialog = d.number ? std::to_string(d.number) : text::ToUtf8(d.name);
    texts.push_back({dialog + " caption", d.caption, d.japaneseCaption});
    for (const auto& c : d.controls)
      texts.push_back({dialog + " control " + std::to_string(c.id), c.text, c.japanese});
  }
  return texts;
}

TEST(ResourceLanguages, EveryTextHasAJapaneseTextOfItsOwn) {
  for (const TableText& t : AllTexts()) {
    SCOPED_TRACE(t.where + ": " + text::ToUtf8(t.english));
    if (t.english.empty()) {
      EXPECT_TRUE(t.japanese.empty());
      continue;
    }
    ASSERT_FALSE(t.japanese.empty()) << "no Japanese text";
    EXPECT_EQ(Malformed(t.japanese), "");
    if (Kept(t.english)) {
      EXPECT_EQ(text::ToUtf8(t.japanese), text::ToUtf8(t.english)) << "names and identifiers stay";
      continue;
    }
    EXPECT_NE(t.japanese, t.english) << "not translated";
    EXPECT_TRUE(HasJapaneseScript(t.japanese)) << text::ToUtf8(t.japanese);
    EXPECT_EQ(Markers(t.japanese), Markers(t.english)) << text::ToUtf8(t.japanese);
  }
}

TEST(ResourceLanguages, MarkersOfATranslation) {
  EXPECT_EQ(Markers(u"Reading %ld shapes. (&R) 0x%08X 100%% && more"), "%ld & %08X %% ");
  EXPECT_EQ(Markers(u"読み込み中(&R) %ld 個"), "& %ld ");
  EXPECT_NE(Markers(u"%s: %d"), Markers(u"%d: %s"));
  EXPECT_FALSE(Kept(u"185BC96D-0FF0-4E68-A86B-73452-C6C6977"));
  EXPECT_TRUE(Kept(u"185BC96D-0FF0-4E68-A86B-734520C6C697"));
  EXPECT_NE(Malformed(u"\xD800x"), "");
  EXPECT_NE(Malformed(u"\u00E3\u0082\u00AD"), "");  // "キ" as UTF-8 read byte by byte
}

// In MS UI Gothic 9 pt a full-width character is about 8 horizontal dialog units and a
// half-width one about 4; a button keeps 2 units of margin on each side.
TEST(ResourceLanguages, JapaneseTextsFitTheirControls) {
  for (const auto& d : resources::Dialogs()) {
    for (const auto& c : d.controls) {
      std::u16string_view t = resources::Text(c, Language::Japanese);
      int units = 0;
      for (char16_t ch : t) units += ch == u'&' ? 0 : ch < 0x2000 || (ch >= 0xFF61 && ch <= 0xFF9F) ? 4 : 8;
      int room = c.width - (c.className == resources::kButtonClass ? 4 : 0);
      EXPECT_LE(units, room) << text::ToUtf8(t) << " in control " << c.id;
    }
  }
}

TEST(ResourceLanguages, JapaneseTemplatesUseTheJapaneseUiFont) {
  const auto* dialog = resources::FindDialog(resources::IDD_PW_CONFIRM);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(resources::FontName(*dialog, Language::English), u"MS Shell Dlg");
  EXPECT_EQ(resources::FontPoints(*dialog, Language::English), 8);
  EXPECT_EQ(resources::FontName(*dialog, Language::Japanese), u"MS UI Gothic");
  EXPECT_EQ(resources::FontPoints(*dialog, Language::Japanese), 9);
  EXPECT_EQ(resources::Text(dialog->controls.back(), Language::Japanese), u"キャンセル");
  EXPECT_EQ(resources::Text(dialog->controls.back(), Language::English), u"Cancel");
}

}  // namespace
}  // namespace vellicor
