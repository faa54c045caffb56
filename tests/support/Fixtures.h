// Test fixtures: an in-process platform, a stand-in host with a workbook, the add-in connected
// to it, and a reference companion that collects what it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/VellicorAddin.h"
#include "import/CellRecord.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/host/HostApplication.h"

namespace vellicor::testing {

// Records received by a test companion, kept as the bytes and as the decoded lines.
struct Received {
  std::vector<CellRecord> cells;
  std::vector<std::string> kinds;  // "size r c", "status n", "cell"
};

class ImportTest : public ::testing::Test {
 protected:
  ImportTest();
  ~ImportTest() override;

  // The active workbook's first sheet (created by the constructor, named "Sheet1").
  model::Workbook& Book() { return *book_; }
  model::Sheet& Sheet() { return *sheet_; }
  // Sets a number or text in a cell (1-based), with an optional number format.
  void SetNumber(std::int32_t row, std::int32_t col, double v, std::u16string format = u"General");
  void SetText(std::int32_t row, std::int32_t col, std::u16string v);
  void Select(std::u16string areas);  // "B2:C3,E5"

  // Connects the add-in (hidden window created) and opens the companion when asked.
  void Connect(bool withCompanion = true);
  void OpenCompanion();
  std::int32_t Import(std::int32_t selected = 0) { return addin_->ImportWorksheet(selected); }
  void SetOption(std::u16string_view name, std::int32_t value, std::u16string_view key = u"Vellicor");

  std::vector<std::u16string> MessageTexts() const;

  platform::sim::SimPlatform sim_;
  std::shared_ptr<standin::HostApplication> host_ = standin::HostApplication::Create();
  model::Workbook* book_ = nullptr;
  model::Sheet* sheet_ = nullptr;
  std::unique_ptr<CVellicorAddin> addin_ = std::make_unique<CVellicorAddin>();
  Received received_;
};

std::u16string FieldText(const char16_t* field, std::size_t capacity);
template <std::size_t N>
std::u16string FieldText(const char16_t (&field)[N]) { return FieldText(field, N); }

}  // namespace vellicor::testing
