#include "options/MapText.h"

namespace vellicor::options {

std::vector<std::u16string> SplitMapText(std::u16string_view stored) {
  std::vector<std::u16string> items;
  while (!stored.empty()) {
    std::size_t end = stored.find(u';');
    std::u16string_view piece = stored.substr(0, end);
    if (!piece.empty()) items.emplace_back(piece);
    if (end == std::u16string_view::npos) break;
    stored.remove_prefix(end + 1);
  }
  return items;
}

std::u16string JoinMapText(const std::vector<std::u16string>& items) {
  std::u16string out;
  for (const auto& item : items) {
    if (!out.empty()) out += u';';
    out += item;
  }
  return out;
}

}  // namespace vellicor::options
