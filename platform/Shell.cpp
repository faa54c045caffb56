/*
 * Derives the caption of the add-in's message boxes from the path of the library that the
 * installed shell reports.
 */
#include "platform/Shell.h"

#include "platform/Platform.h"

namespace vellicor::platform {

std::u16string_view FileStem(std::u16string_view path) {
  auto slash = path.find_last_of(u"\\/");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  // Only the last dot after the last separator counts: "C:\x.d\Vellicor.dll" gives "Vellicor", and
  // "a.b.c" gives "a.b".
  auto dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? name : name.substr(0, dot);
}

std::u16string ModuleTitle() {
  auto* shell = Current().shell;
  return shell ? std::u16string(FileStem(shell->ModulePath())) : std::u16string(u"Vellicor");
}

}  // namespace vellicor::platform
