// The rendering pipeline: tokens -> sections -> section choice -> the section's renderer.
#include "spreadsheet/numfmt/NumberFormat.h"

#include <cmath>

#include "spreadsheet/numfmt/Calendar.h"
#include "spreadsheet/numfmt/DateRender.h"
#include "spreadsheet/numfmt/General.h"
#include "spreadsheet/numfmt/NumberRender.h"
#include "spreadsheet/numfmt/SectionChoice.h"
#include "spreadsheet/numfmt/Sections.h"
#include "spreadsheet/numfmt/TextRender.h"

namespace vellicor::numfmt {
namespace {

using namespace detail;

std::u16string Signed(bool minus, std::u16string body) { return minus ? u"-" + body : body; }

}  // namespace

Rendered FormatNumber(std::u16string_view code, double value, bool date1904) {
  if (!std::isfinite(value)) return {u"#NUM!", std::nullopt};
  // Assigning 0 turns -0.0 into +0.0, so neither the value < 0 test nor Signed produces "-0".
  if (value == 0) value = 0;  // no negative zero
  const double magnitude = std::fabs(value);
  const Format& format = ParsedFormat(code);
  // With no sections, General text is shown with its sign.
  if (format.sections.empty()) return {Signed(value < 0, GeneralText(magnitude)), std::nullopt};

  Choice choice = ChooseNumberSection(format, value);
  // No section's condition holds; General shows the number, with the minus decision
  // ChooseNumberSection made.
  if (!choice.section) return {Signed(choice.minus, GeneralText(magnitude)), std::nullopt};
  const Section& s = *choice.section;
  Rendered r{{}, s.color};
  switch (s.kind) {
    case SectionKind::General: r.text = RenderGeneralSection(s, magnitude); break;
    case SectionKind::Number: r.text = RenderNumber(s, magnitude); break;
    case SectionKind::Text: r.text = RenderTextSection(s, GeneralText(magnitude)); break;
    case SectionKind::Date: {
      // The 1904 system shows negative dates and times with a minus sign; the 1900 one cannot.
      std::optional<std::u16string> date;
      // A negative date passes only in the 1904 system, and every magnitude must stay below that
      // system's serial limit; RenderDate may still return nothing.
      if ((value >= 0 || date1904) && magnitude < static_cast<double>(SerialLimit(date1904)))
        date = RenderDate(s, magnitude, date1904);
      // An unshowable date keeps the section's colour but no sign.
      if (!date) return {std::u16string(kInvalidDateWidth, u'#'), s.color};
      r.text = std::move(*date);
      break;
    }
  }
  // The sign is prefixed after any section kind; choice.minus is already false when the section
  // writes its own.
  r.text = Signed(choice.minus, std::move(r.text));
  return r;
}

Rendered FormatText(std::u16string_view code, std::u16string_view text) {
  const Format& format = ParsedFormat(code);
  const Section* s = ChooseTextSection(format);
  // Without a text section the text is shown unchanged and uncoloured.
  if (!s) return {std::u16string(text), std::nullopt};
  return {RenderTextSection(*s, text), s->color};
}

}  // namespace vellicor::numfmt
