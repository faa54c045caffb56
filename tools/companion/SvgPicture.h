// Draws what the companion received as one SVG picture, laid out as the CAD side would build it:
// the cells of each imported range as a table (fills, borders, text) and the drawing objects over
// it. One SVG user unit is one point; lengths in the records are points already.
//
// Records are drawn as they come in, so the picture costs one pass; the document is put together
// by Svg(). Every record is read defensively: geometry that is not a finite number of sane size,
// text with characters XML cannot carry, and picture files that are missing, too large or of a
// format a browser cannot show are skipped or replaced, and said so in a comment of the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vellicor {
struct CellRecord;
struct ShapeRecord;
}  // namespace vellicor

namespace vellicor::companion {

struct SvgPictureLimits {
  std::uintmax_t maxPictureFileBytes = 8u << 20;  // a larger picture file is left out
  std::uintmax_t maxEmbeddedBytes = 64u << 20;    // all picture files of one picture together
  std::size_t maxNotes = 200;                     // comments; further ones are only counted
};

class SvgPicture {
 public:
  explicit SvgPicture(SvgPictureLimits limits = {});
  ~SvgPicture();

  // MSG_TABLE_SIZE: the cells after it belong to a new range, drawn below the previous one.
  void TableSize(std::int64_t rows, std::int64_t columns);
  // A WM_COPYDATA block: a cell or drawing-object record, told apart by its length.
  void Add(std::span<const std::byte> data);
  void AddCell(const CellRecord& record);
  void AddShape(const ShapeRecord& record);

  // The whole document, UTF-8.
  std::string Svg() const;

  std::size_t cells = 0, hiddenCells = 0, shapes = 0, skipped = 0;

 private:
  struct Table;
  Table& Current();
  void Note(std::string text);
  void Picture(std::string& out, const ShapeRecord& r, double x, double y, double w, double h);
  std::string FillPattern(std::int32_t pattern, std::int32_t color, std::int32_t patternColor);

  SvgPictureLimits limits_;
  std::vector<Table> tables_;
  std::vector<std::string> notes_;
  std::size_t droppedNotes_ = 0;
  std::uintmax_t embedded_ = 0;
  std::string defs_;
  std::map<std::string, std::string> patterns_;  // key -> id
};

// Escapes UTF-16 text for XML character data or an attribute value: & < > " ' as references,
// characters XML 1.0 does not allow (controls, lone surrogates, U+FFFE, U+FFFF) as U+FFFD.
void AppendXmlText(std::string& out, std::u16string_view text);
// Text for inside an XML comment: no "--", no trailing '-', only allowed characters.
std::string CommentText(std::string_view utf8);

}  // namespace vellicor::companion
