// The built-in number formats as en-US Excel shows them (ids 23-36 are locale-specific and
// have no en-US code).
#include "spreadsheet/numfmt/NumberFormat.h"

namespace vellicor::numfmt {

// Ids not listed (23 to 36, above 49, negatives) give an empty view, which callers can test for.
// The views refer to string literals, so they stay valid.
std::u16string_view BuiltinFormat(int id) {
  switch (id) {
    case 0: return u"General";
    case 1: return u"0";
    case 2: return u"0.00";
    case 3: return u"#,##0";
    case 4: return u"#,##0.00";
    case 5: return u"\"$\"#,##0_);\\(\"$\"#,##0\\)";
    case 6: return u"\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)";
    case 7: return u"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)";
    case 8: return u"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)";
    case 9: return u"0%";
    case 10: return u"0.00%";
    case 11: return u"0.00E+00";
    case 12: return u"# ?/?";
    case 13: return u"# ?\?/?\?";  // "\?" keeps the compiler from seeing a trigraph
    case 14: return u"m/d/yyyy";
    case 15: return u"d-mmm-yy";
    case 16: return u"d-mmm";
    case 17: return u"mmm-yy";
    case 18: return u"h:mm AM/PM";
    case 19: return u"h:mm:ss AM/PM";
    case 20: return u"h:mm";
    case 21: return u"h:mm:ss";
    case 22: return u"m/d/yyyy h:mm";
    case 37: return u"#,##0_);(#,##0)";
    case 38: return u"#,##0_);[Red](#,##0)";
    case 39: return u"#,##0.00_);(#,##0.00)";
    case 40: return u"#,##0.00_);[Red](#,##0.00)";
    // Four sections: positive, negative, zero (a dash) and text ("@"). "* " repeats a space to
    // fill the column width.
    case 41: return u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)";
    case 42: return u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)";
    case 43: return u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)";
    case 44: return u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)";
    case 45: return u"mm:ss";
    case 46: return u"[h]:mm:ss";
    case 47: return u"mmss.0";
    case 48: return u"##0.0E+0";
    case 49: return u"@";
    default: return u"";
  }
}

}  // namespace vellicor::numfmt
