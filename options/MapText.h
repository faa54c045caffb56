// The stored form of the map values FontSizes, ColumnWidths and RowHeights: items joined by
// ";" without a trailing one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellicor::options {

// The items of `stored` in order, empty ones dropped ("20;30;;40" gives 20, 30, 40). Linear in
// the text's length.
std::vector<std::u16string> SplitMapText(std::u16string_view stored);
// The items joined by ";"; no items give an empty text.
std::u16string JoinMapText(const std::vector<std::u16string>& items);

}  // namespace vellicor::options
