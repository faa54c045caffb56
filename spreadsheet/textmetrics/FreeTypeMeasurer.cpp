// Measuring with FreeType. Widths use the fonts' design advances scaled to the em size in
// pixels (points × 96 / 72) and rounded per character to whole pixels, as the host lays out
// screen text: Calibri 11 digits come to 7 pixels, the maximum digit width its column widths
// are counted in. Line heights take the Windows ascent and descent of the font at the em size
// rounded to whole pixels (the host asks for fonts by whole pixel heights) and round each
// separately; with the host's 2 pixels of row padding this gives its row heights (Calibri 11
// 20 px = 15 pt, Arial 10 17 px = 12.75 pt, Calibri 20 35 px = 26.25 pt).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "spreadsheet/textmetrics/TextMetrics.h"

namespace vellicor::textmetrics {

namespace {

constexpr double kMaxSize = 409;  // points, the host's largest font

class FreeTypeMeasurer final : public Measurer {
 public:
  FreeTypeMeasurer() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeTypeMeasurer() override {
    for (auto& [path, loaded] : faces_)
      if (loaded) FT_Done_Face(loaded->face);
    if (library_) FT_Done_FreeType(library_);
  }

  std::optional<int> TextWidth(const FontSpec& font, std::u16string_view text) const override {
    if (!(font.size > 0) || font.size > kMaxSize) return std::nullopt;
    std::lock_guard lock(mutex_);
    const Loaded* loaded = Face(font);
    if (!loaded) return std::nullopt;
    FT_Face face = loaded->face;
    const double scale = font.size * 96.0 / 72.0 / face->units_per_EM;
    long width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if (c < loaded->ascii.size()) {
        width += std::lround(static_cast<double>(loaded->ascii[c]) * scale);
        continue;
      }
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      }
      FT_Fixed advance = 0;
      // A character the font lacks measures as its missing-glyph box (glyph 0).
      if (FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance) != 0) continue;
      width += std::lround(static_cast<double>(advance) * scale);
    }
    return static_cast<int>(std::min<long>(width, 1L << 30));
  }

  std::optional<int> LineHeight(const FontSpec& font) const override {
    if (!(font.size > 0) || font.size > kMaxSize) return std::nullopt;
    std::lock_guard lock(mutex_);
    const Loaded* loaded = Face(font);
    if (!loaded) return std::nullopt;
    FT_Face face = loaded->face;
    double ascent = face->ascender, descent = -static_cast<double>(face->descender);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
    }
    const double ppem = std::floor(font.size * 96.0 / 72.0 + 0.5);
    const double scale = ppem / face->units_per_EM;
    return static_cast<int>(std::lround(ascent * scale) + std::lround(descent * scale));
  }

 private:
  // The face for the font's file, opened once; null when there is no file or it does not load.
  // A face with the advances of the ASCII characters read ahead: most cell texts are numbers.
  struct Loaded {
    FT_Face face = nullptr;
    std::array<FT_Fixed, 128> ascii{};
  };

  const Loaded* Face(const FontSpec& font) const {
    if (!library_) return nullptr;
    if (haveLast_ && font.bold == lastBold_ && font.italic == lastItalic_ && font.name == lastName_) return last_;
    const Loaded* loaded = Lookup(font);
    haveLast_ = true;
    lastName_.assign(font.name);
    lastBold_ = font.bold;
    lastItalic_ = font.italic;
    last_ = loaded;
    return loaded;
  }

  const Loaded* Lookup(const FontSpec& font) const {
    std::u16string key(font.name);
    key += font.bold ? u'b' : u'-';
    key += font.italic ? u'i' : u'-';
    auto known = byName_.find(key);
    if (known != byName_.end()) return known->second;
    if (byName_.size() >= kMaxNames) return OpenFace(font);
    return byName_[key] = OpenFace(font);
  }

  const Loaded* OpenFace(const FontSpec& font) const {
    auto path = FontFile(font.name, font.bold, font.italic);
    if (!path) return nullptr;
    auto [it, added] = faces_.try_emplace(*path);
    if (added) {
      FT_Face face = nullptr;
      if (FT_New_Face(library_, path->c_str(), 0, &face) == 0) {
        if (face->units_per_EM > 0 && FT_IS_SCALABLE(face)) {
          auto loaded = std::make_unique<Loaded>();
          loaded->face = face;
          for (char32_t c = 0; c < loaded->ascii.size(); ++c)
            if (FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &loaded->ascii[c]) != 0) loaded->ascii[c] = 0;
          it->second = std::move(loaded);
        } else {
          FT_Done_Face(face);
        }
      }
    }
    return it->second.get();
  }

  FT_Library library_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::unique_ptr<Loaded>> faces_;  // by file; a handful of fonts at most
  // By font name and style, so that a file is looked for once per name; workbooks name few fonts,
  // but a hostile one could name many.
  static constexpr std::size_t kMaxNames = 256;
  mutable std::map<std::u16string, const Loaded*> byName_;
  // The font asked for last: a cell loop asks for one font many times over.
  mutable bool haveLast_ = false, lastBold_ = false, lastItalic_ = false;
  mutable std::u16string lastName_;
  mutable const Loaded* last_ = nullptr;
};

}  // namespace

const Measurer& DefaultMeasurer() {
  static const FreeTypeMeasurer measurer;
  return measurer;
}

}  // namespace vellicor::textmetrics
