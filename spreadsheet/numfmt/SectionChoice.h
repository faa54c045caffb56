// Section choice: which section formats a value, and whether a minus sign goes in front.
//   one section: every number, a minus sign before negatives;
//   two: zero and positives, then negatives (without a sign: the section writes its own);
//   three: positives, negatives, zero; the fourth is for text.
// With conditions ([<10], [>=100]) the first and second sections apply when their conditions
// hold and the third (or an unconditioned second) takes the rest. A negative number keeps its
// minus sign unless its section is the negative one: an unconditioned second section after a
// first that takes only the non-negatives, or a section conditioned [<0] or [<=0].
#pragma once

#include "spreadsheet/numfmt/Sections.h"

namespace vellicor::numfmt::detail {

struct Choice {
  const Section* section = nullptr;  // none: no condition holds and General shows the number
  bool minus = false;
};

Choice ChooseNumberSection(const Format& format, double value);
// The fourth section, or else a section made for text (with @); none when text shows as is.
const Section* ChooseTextSection(const Format& format);

}  // namespace vellicor::numfmt::detail
