// A failed host or COM call: the HRESULT and, where the callee gave one, its description.
#pragma once

#include <stdexcept>
#include <string>

#include "base/com/Hresult.h"

namespace vellicor {

class ComError : public std::exception {
 public:
  explicit ComError(HRESULT hr, std::u16string description = {})
      : hr_(hr), description_(std::move(description)) {}

  HRESULT Error() const { return hr_; }
  const std::u16string& Description() const { return description_; }
  const char* what() const noexcept override { return "COM error"; }

 private:
  HRESULT hr_;
  std::u16string description_;
};

}  // namespace vellicor
