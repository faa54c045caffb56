/*
 * Holds resource bytes under the upper-cased type and the id, starting with the button picture.
 * Tests can replace or remove entries or mark them unloadable. LoadPicture turns bitmap file bytes
 * into a SimPicture by way of ReadBitmapFile.
 */
#include "platform/sim/SimResources.h"

#include "base/text/Utf16.h"
#include "platform/sim/SimPicture.h"
#include "resources/ButtonBitmap.h"

namespace vellicor::platform::sim {

SimResources::SimResources() {
  auto bitmap = resources::ButtonBitmap();
  entries_[MakeKey(resources::kButtonImageType, resources::kButtonImageId)] =
      std::vector<std::byte>(bitmap.begin(), bitmap.end());
}

SimResources::Key SimResources::MakeKey(std::u16string_view type, std::uint16_t id) { return {text::ToUpper(type), id}; }

// A missing entry gives a default ResourceData. The unloadable mark survives Remove, so it applies
// again once Set restores the entry.
ResourceData SimResources::Find(std::u16string_view type, std::uint16_t id) {
  Key key = MakeKey(type, id);
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  if (unloadable_.count(key)) return {ResourceData::State::Unloadable, {}};
  return {ResourceData::State::Loaded, it->second};
}

HRESULT SimResources::LoadPicture(std::span<const std::byte> bytes, DispatchPtr& picture) {
  picture = nullptr;
  std::u16string error;
  auto info = ReadBitmapFile(bytes, error);
  // ReadBitmapFile's reason is dropped; the caller gets only this code and a null picture.
  if (!info) return CTL_E_INVALIDPICTURE;
  picture = std::make_shared<SimPicture>(*info);
  return hr::Ok;
}

void SimResources::Remove(std::u16string_view type, std::uint16_t id) { entries_.erase(MakeKey(type, id)); }

void SimResources::Set(std::u16string_view type, std::uint16_t id, std::vector<std::byte> bytes) {
  entries_[MakeKey(type, id)] = std::move(bytes);
}

void SimResources::MakeUnloadable(std::u16string_view type, std::uint16_t id) { unloadable_.insert(MakeKey(type, id)); }

}  // namespace vellicor::platform::sim
