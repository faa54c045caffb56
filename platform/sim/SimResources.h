// The add-in library's resources in-process: the same bytes the Windows library carries
// (resources/), looked up by type and id, and the in-process picture loader.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Resources.h"

namespace vellicor::platform::sim {

class SimResources final : public ModuleResources {
 public:
  SimResources();  // holds the button picture (IMAGE 210)

  ResourceData Find(std::u16string_view type, std::uint16_t id) override;
  HRESULT LoadPicture(std::span<const std::byte> bytes, DispatchPtr& picture) override;
  resources::Language UiLanguage() const override { return language; }

  // The user's UI language as the in-process backend plays it.
  resources::Language language = resources::Language::English;

  // Tests: take a resource away, replace its bytes, or make it fail to load.
  void Remove(std::u16string_view type, std::uint16_t id);
  void Set(std::u16string_view type, std::uint16_t id, std::vector<std::byte> bytes);
  void MakeUnloadable(std::u16string_view type, std::uint16_t id);

 private:
  using Key = std::pair<std::u16string, std::uint16_t>;  // type upper-cased, id
  static Key MakeKey(std::u16string_view type, std::uint16_t id);
  std::map<Key, std::vector<std::byte>> entries_;
  std::set<Key> unloadable_;
};

}  // namespace vellicor::platform::sim
