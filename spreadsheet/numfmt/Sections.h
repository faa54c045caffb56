// Second stage: the tokens split into up to four sections, each with its colour and condition
// taken out, its kind decided and its layout prepared by the stage that renders it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "spreadsheet/numfmt/Tokenizer.h"

namespace vellicor::numfmt::detail {

enum class SectionKind : std::uint8_t { Number, General, Date, Text };

struct Condition {
  CondOp op = CondOp::Eq;
  double operand = 0;
  bool Matches(double v) const;
};

// Where the parts of a number section sit among its tokens (indices into Section::body).
struct NumberLayout {
  int percent = 0;        // each % multiplies by 100
  int thousands = 0;      // each scaling comma divides by 1000
  bool grouping = false;  // thousands separators
  std::size_t point = kNone;
  std::size_t exponent = kNone;
  // Fractions: [intBegin, intEnd) whole part (absent when intEnd == kNone), the numerator run
  // [numBegin, numEnd), the slash, the denominator [denBegin, denEnd), which is either
  // placeholders or a fixed number.
  bool fraction = false;
  std::size_t intEnd = kNone;
  std::size_t numBegin = 0, numEnd = 0, slash = 0, denBegin = 0, denEnd = 0;
  int fixedDenominator = 0;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};

struct DateLayout {
  bool twelveHour = false;   // AM/PM or A/P present
  int fracDigits = 0;        // most digits of fractional seconds (0..3)
  char16_t totalUnit = 0;    // with an elapsed tag, the largest unit ('h', 'n', 's'), shown as a running total
  bool hasDate = false;      // y, month or d present
  bool hasTime = false;      // h, minutes, s, AM/PM or an elapsed tag present
};

struct Section {
  Tokens body;  // without the colour and condition tags
  std::optional<std::uint32_t> color;
  std::optional<Condition> condition;
  SectionKind kind = SectionKind::Number;
  NumberLayout number;
  DateLayout date;
};

struct Format {
  std::vector<Section> sections;  // at most four; none for an empty code or one too long
};

Format ParseFormat(std::u16string_view code);
// ParseFormat through a small per-thread cache of the codes last parsed. The reference stays
// valid until this thread parses sixteen other codes through it.
const Format& ParsedFormat(std::u16string_view code);

}  // namespace vellicor::numfmt::detail
