// CColourPickerCB: an owner-drawn drop-down list of colours, each item a name with a swatch of
// its colour (the item's data). It starts with the colour index list.
#pragma once

#include <cstdint>
#include <span>

#include "options/ColourIndex.h"
#include "platform/Dialog.h"

namespace vellicor::options {

class CColourPickerCB {
 public:
  // Takes over combo box `id` of a page: fills it with the colour index list and selects the
  // first item.
  void Attach(platform::DialogWindow& window, std::int32_t id);
  // Replaces the items with `entries`, in order, and selects the first.
  void Replace(std::span<const ColourEntry> entries);
  bool IsAttached() const { return window_ != nullptr; }
  std::int32_t Id() const { return id_; }
  std::int32_t GetCurSel() const;
  void SetCurSel(std::int32_t position);

 private:
  platform::DialogWindow* window_ = nullptr;
  std::int32_t id_ = 0;
};

}  // namespace vellicor::options
