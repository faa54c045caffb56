// The routes from a drawing object to a picture file: its picture data from the clipboard after
// Shape.Copy, a chart exported as PNG, or the clipboard's metafile picture.
#pragma once

#include <string>
#include <string_view>

#include "addin/host/Dispatch.h"

namespace vellicor {

// Writes the first JFIF, PNG or GIF data on the clipboard to `base` + ".jpg", ".png" or ".gif".
// Returns the path written (or the file already there when it cannot be replaced), or empty;
// reports when the clipboard cannot be opened or a new file cannot be created.
std::u16string SaveClipboardPicture(std::u16string_view base);

// Copies the clipboard's metafile picture into a Windows metafile at `path`.
bool SaveClipboardMetafile(std::u16string_view path);

// A picture: Shape.Copy, then up to three reads of the clipboard, 2000 ms apart (and after the
// last), to give the host time to render its delayed formats. The path written, or empty.
std::u16string WritePictureFile(Dispatch& shape, std::u16string_view base);

// A chart: Chart.Export as PNG to `path`; a failed export is not looked at.
void WriteChartFile(Dispatch& shape, std::u16string_view path);

}  // namespace vellicor
