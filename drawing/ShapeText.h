// The text of a multi-paragraph shape rebuilt as an MText string (paragraph breaks, bullets and
// numbers, indents, bold and underline per paragraph) from the shape's Office text model.
#pragma once

#include <string_view>

#include "addin/host/Dispatch.h"
#include "drawing/ShapeRecord.h"

namespace vellicor {

// True for a text worth rebuilding: more than 10 characters and at least two line feeds.
bool NeedsMText(std::u16string_view text);

// Overwrites record.text with the MText of the shape's paragraphs (cut to 2047 characters),
// in the font of record.fontName. Any host failure leaves the record as it was.
void ShapeTextToMText(Dispatch& shape, ShapeRecord& record);

}  // namespace vellicor
