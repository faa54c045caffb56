/*
 * Turns a Member into its spelled name through a table built from the same X-macro list, so the
 * indexes match; out-of-range values give an empty view.
 */
#include "addin/host/Members.h"

namespace vellicor::host {

std::u16string_view MemberName(Member m) {
  static constexpr std::u16string_view kNames[] = {
#define VELLICOR_MEMBER_NAME(name) u## #name,
      VELLICOR_HOST_MEMBERS(VELLICOR_MEMBER_NAME)
#undef VELLICOR_MEMBER_NAME
  };
  auto i = static_cast<std::size_t>(m);
  return i < std::size(kNames) ? kNames[i] : std::u16string_view{};
}

}  // namespace vellicor::host
