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
    for (auto& [path, face] : faces_)
      if (face) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
  }

  std::optional<int> TextWidth(const FontSpec& font, std::u16string_view text) const override {
    if (!(font.size > 0) || font.size > kMaxSize) return std::nullopt;
    std::lock_guard lock(mutex_);
    FT_Face face = Face(font);
    if (!face) return std::nullopt;
    const double scale = font.size * 96.0 / 72.0 / face->units_per_EM;
    long width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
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
    FT_Face face = Face(font);
    if (!face) return std::nullopt;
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
  FT_Face Face(const FontSpec& font) const {
    if (!library_) return nullptr;
    std::u16string key(font.name);
    key += font.bold ? u'b' : u'-';
    key += font.italic ? u'i' : u'-';
    auto known = byName_.find(key);
    if (known != byName_.end()) return known->second;
    if (byName_.size() >= kMaxNames) return OpenFace(font);
    return byName_[key] = OpenFace(font);
  }

  FT_Face OpenFace(const FontSpec& font) const {
    auto path = FontFile(font.name, font.bold, font.italic);
    if (!path) return nullptr;
    auto [it, added] = faces_.try_emplace(*path, nullptr);
    if (added) {
      FT_Face face = nullptr;
      if (FT_New_Face(library_, path->c_str(), 0, &face) == 0) {
        if (face->units_per_EM > 0 && FT_IS_SCALABLE(face)) it->second = face;
        else FT_Done_Face(face);
      }
    }
    return it->second;
  }

  FT_Library library_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::map<std::string, FT_Face> faces_;  // by file; a handful of fonts at most
  // By font name and style, so that a file is looked for once per name; workbooks name few fonts,
  // but a hostile one could name many.
  static constexpr std::size_t kMaxNames = 256;
  mutable std::map<std::u16string, FT_Face> byName_;
};

}  // namespace

const Measurer& DefaultMeasurer() {
  static const FreeTypeMeasurer measurer;
  return measurer;
}

}  // namespace vellicor::textmetrics
