// A shape's text as the host shows it through its two text models: Excel's TextFrame (plain
// text, paragraphs joined by a line feed, and the font of any run of characters) and Office's
// TextFrame2 (paragraphs, each ending in its paragraph mark, with their fonts, levels and
// bullets). Positions and lengths count UTF-16 code units.
#pragma once

#include <string>
#include <vector>

#include "spreadsheet/host/Objects.h"
#include "spreadsheet/model/Drawing.h"

namespace vellicor::standin {

// Shape.TextFrame: Characters(Start, Length), HorizontalAlignment, VerticalAlignment, Orientation.
class TextFrameObject final : public HostObject {
 public:
  TextFrameObject(AppPtr app, const model::ShapeText* text) : HostObject(std::move(app), u"TextFrame"), text_(text) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeText* text_;
};

// TextFrame.Characters(Start, Length): Text, Count and Font of characters [first, first + count).
class ShapeCharactersObject final : public HostObject {
 public:
  ShapeCharactersObject(AppPtr app, const model::ShapeText* text, std::int32_t first, std::int32_t count)
      : HostObject(std::move(app), u"Characters"), text_(text), first_(first), count_(count) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeText* text_;
  std::int32_t first_, count_;  // first 0-based; count -1: to the end
};

// Characters.Font: Excel's Font over the characters; Null where they differ.
class ShapeFontObject final : public HostObject {
 public:
  ShapeFontObject(AppPtr app, const model::ShapeText* text, std::int32_t first, std::int32_t count)
      : HostObject(std::move(app), u"Font"), text_(text), first_(first), count_(count) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeText* text_;
  std::int32_t first_, count_;
};

// Shape.TextFrame2: TextRange, the whole text.
class TextFrame2Object final : public HostObject {
 public:
  TextFrame2Object(AppPtr app, const model::ShapeText* text) : HostObject(std::move(app), u"TextFrame2"), text_(text) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeText* text_;
};

// TextRange2 over paragraphs [first, last] (0-based). A range made by Paragraphs counts its
// paragraphs; the whole text from TextFrame2 counts 1.
class TextRange2Object final : public HostObject {
 public:
  TextRange2Object(AppPtr app, const model::ShapeText* text, std::size_t first, std::size_t last, bool paragraphs)
      : HostObject(std::move(app), u"TextRange2"), text_(text), first_(first), last_(last), paragraphs_(paragraphs) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeText* text_;
  std::size_t first_, last_;  // last < first: no paragraph
  bool paragraphs_;
};

// Font2 of paragraphs [first, last]: Bold and Italic as three-state (-2 mixed), UnderlineStyle
// (0 none, -2 mixed), Name (empty when mixed), Size. A bullet's Font2 has only its face name.
class Font2Object final : public HostObject {
 public:
  Font2Object(AppPtr app, const model::ShapeText* text, std::size_t first, std::size_t last)
      : HostObject(std::move(app), u"Font2"), text_(text), first_(first), last_(last) {}
  Font2Object(AppPtr app, std::u16string bulletFont)
      : HostObject(std::move(app), u"Font2"), bulletFont_(std::move(bulletFont)) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeText* text_ = nullptr;  // null: a bullet's font
  std::size_t first_ = 0, last_ = 0;
  std::u16string bulletFont_;
};

// ParagraphFormat2 of the paragraphs of a range: IndentLevel and the Bullet of the first.
class ParagraphFormat2Object final : public HostObject {
 public:
  ParagraphFormat2Object(AppPtr app, const model::ShapeText* text, std::size_t first, std::size_t last)
      : HostObject(std::move(app), u"ParagraphFormat2"), text_(text), first_(first), last_(last) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeText* text_;
  std::size_t first_, last_;
};

// BulletFormat2 of a paragraph: Type, Font, Character, Style, Number.
class BulletFormat2Object final : public HostObject {
 public:
  BulletFormat2Object(AppPtr app, const model::ShapeParagraph* paragraph)
      : HostObject(std::move(app), u"BulletFormat2"), paragraph_(paragraph) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeParagraph* paragraph_;  // null: no paragraph, no bullet
};

// The plain text of a shape as TextFrame gives it: its paragraphs joined by a line feed.
std::u16string PlainText(const model::ShapeText& text);

}  // namespace vellicor::standin
