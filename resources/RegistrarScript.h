// The registrar script of the add-in's COM class (resource "REGISTRY" 102): the class and its
// ProgIDs under HKEY_CLASSES_ROOT and the host's add-in entry under HKEY_CURRENT_USER.
// %MODULE% stands for the library's full path; addin/registration/Registrar.h runs the script.
#pragma once

#include <cstdint>
#include <string_view>

namespace vellicor::resources {

inline constexpr std::u16string_view kRegistrarResourceType = u"REGISTRY";
constexpr std::uint16_t kRegistrarResourceId = 102;

std::u16string_view RegistrarScript();

}  // namespace vellicor::resources
