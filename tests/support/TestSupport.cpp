#include "support/Fixtures.h"

#include <cstring>

#include "base/text/Utf16.h"
#include "import/Protocol.h"
#include "options/SettingsStore.h"
#include "import/ImageFormulaMap.h"

namespace vellicor::testing {

ImportTest::ImportTest() {
  auto book = std::make_unique<model::Workbook>();
  book->name = u"Plan.xlsx";
  book->path = u"C:\\Data";
  // The sheet's address is taken while the workbook is still held locally. Moving the unique_ptr
  // into the host does not move the workbook object itself, so book_ and the sheet's owner stay at
  // the same address.
  sheet_ = &book->AddSheet(u"Sheet1");
  book_ = &host_->AddWorkbook(std::move(book));
  sim_.shell.documents = u"/home/user/Documents";
  // Both resets run at the start of every test, and the registry root is reset again in the
  // destructor.
  CRegistry::ResetRoot();
  ImageFormulaMap::Instance().ResetForTesting();
}

ImportTest::~ImportTest() {
  addin_.reset();
  CRegistry::ResetRoot();
}

void ImportTest::SetNumber(std::int32_t row, std::int32_t col, double v, std::u16string format) {
  auto& cell = sheet_->At(row, col);
  cell.value = model::CellValue::Number(v);
  // Only a format other than "General" adds a style. For example, SetNumber(2, 3, 1.5, u"0.00")
  // gives the cell a new style holding "0.00", while SetNumber(2, 3, 1.5) leaves the cell's style
  // as it was.
  if (format != u"General") {
    model::CellStyle style;
    style.numberFormat = std::move(format);
    cell.style = book_->AddStyle(style);
  }
}

void ImportTest::SetText(std::int32_t row, std::int32_t col, std::u16string v) {
  sheet_->At(row, col).value = model::CellValue::Text(std::move(v));
}

void ImportTest::Select(std::u16string areas) {
  auto parsed = model::ParseAreas(areas);
  // ASSERT_TRUE in a void helper returns only from this helper and not from the test. On a parse
  // failure the selection is left unchanged.
  ASSERT_TRUE(parsed.has_value());
  sheet_->GetSelection().areas = *parsed;
}

void ImportTest::OpenCompanion() {
  // A companion window that keeps the records as bytes and the order of the messages.
  sim_.windows.CreateTitledWindow(kCompanionWindowTitle, [this](const platform::WindowMessage& m) -> std::intptr_t {
    switch (m.message) {
      case MSG_TABLE_SIZE:
        // Both parameters are cast to int32 before printing, so the line reads as signed numbers
        // such as "size 6 5".
        received_.kinds.push_back("size " + std::to_string(static_cast<std::int32_t>(m.wParam)) + " " +
                                  std::to_string(static_cast<std::int32_t>(m.lParam)));
        break;
      case MSG_IMPORT_STATUS:
        received_.kinds.push_back("status " + std::to_string(m.lParam));
        break;
      case platform::wm::CopyData:
        // A payload of exactly the size of CellRecord is taken as one record and copied into a
        // local value. Any other size is logged only as "data N", with N the byte count.
        if (m.data.size() == sizeof(CellRecord)) {
          received_.kinds.push_back("cell");
          CellRecord rec;
          std::memcpy(&rec, m.data.data(), sizeof rec);
          received_.cells.push_back(rec);
        } else {
          received_.kinds.push_back("data " + std::to_string(m.data.size()));
        }
        // Copy-data messages return 1; the size and status messages, and any other message, return
        // 0.
        return 1;
    }
    return 0;
  });
}

void ImportTest::Connect(bool withCompanion) {
  if (withCompanion) OpenCompanion();
  // With a companion, its window already exists before OnConnection runs.
  ASSERT_EQ(addin_->OnConnection(host_->ApplicationObject(), nullptr), hr::Ok);
}

void ImportTest::SetOption(std::u16string_view name, std::int32_t value, std::u16string_view key) {
  // Each call first points the registry root at the current-user hive and the root name given
  // here, so the DWORD lands under key below that root.
  CRegistry::SetRootKey(platform::reg::CurrentUser, u"Zemtra");
  CRegistry::WriteDword(key, name, value);
}

std::vector<std::u16string> ImportTest::MessageTexts() const {
  std::vector<std::u16string> out;
  for (const auto& m : sim_.ui.messages) out.push_back(m.text);
  return out;
}

std::u16string FieldText(const char16_t* field, std::size_t capacity) {
  // The length comes from text::FieldLength given the field and its capacity. The template
  // overload passes the array size N as the capacity.
  return std::u16string(field, text::FieldLength(field, capacity));
}

}  // namespace vellicor::testing
