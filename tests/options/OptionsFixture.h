// A headless options sheet over an in-memory registry: tests open it as the Options command
// does, play the user in a driver, and read the registry afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "options/OptionValues.h"
#include "options/OptionsSheet.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"

namespace vellicor::testing_options {

using platform::sim::SimDialog;
using platform::sim::SimSheet;

inline constexpr std::u16string_view kProduct = u"Vellicor";

class OptionsTest : public ::testing::Test {
 protected:
  OptionsTest() {
    CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
    sim_.shell.documents = u"/home/u/Documents";
  }
  ~OptionsTest() override { CRegistry::ResetRoot(); }

  // Opens the sheet with `user` playing the user; returns the sheet's result. `inspect` sees the
  // sheet object once it has closed (its page fields).
  std::intptr_t Open(std::function<void(SimSheet&)> user, std::int32_t funcState = 0,
                     std::function<void(options::COptionsSheet&)> inspect = nullptr) {
    sim_.sheets.driver = std::move(user);
    options::COptionsSheet sheet(u"Options");
    sheet.SetFuncState(funcState);
    std::intptr_t result = sheet.DoModal();
    if (inspect) inspect(sheet);
    return result;
  }

  static std::int32_t Dword(std::u16string_view name, std::int32_t def = -12345) {
    return CRegistry::ReadDword(kProduct, name, def);
  }
  static std::u16string String(std::u16string_view name, std::u16string_view def = u"<none>") {
    return CRegistry::ReadString(kProduct, name, def);
  }
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& m : sim_.ui.messages) texts.push_back(m.text);
    return texts;
  }

  platform::sim::SimPlatform sim_;
};

// Option file bytes written item by item, independently of the archive code.
class FileBytes {
 public:
  FileBytes& Int(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  FileBytes& Real(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  // Short wide strings only (below 255 characters): FF FE FF, one length byte, UTF-16LE.
  FileBytes& String(std::u16string_view s) {
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(s.size())});
    for (char16_t c : s) {
      bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

}  // namespace vellicor::testing_options
