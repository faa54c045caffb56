// COtherPage, the "Other" page: rotation, pictures folder and link path type, descender offset,
// print area and range name, workbook embedding, paragraph line spacing.
#pragma once

#include <cstdint>
#include <string>

#include "options/OptionsPage.h"

namespace vellicor::options {

class COtherPage : public COptionsPage {
 public:
  explicit COtherPage(COptionsSheet& sheet);

  // Set by the "Object && Font Map" page: enables the insertion-point list when the page is
  // initialised.
  void SetInsertionPointFlag(bool flag) { m_nInsertionFlag = flag ? 1 : 0; }
  // Enables the descender characters and points only while "Offset Decenders" is on.
  void OnDescender();
  // Enables the line spacing only while "Paragraph" is on.
  void OnParagraph();

  void Serialize(OptionWriter& out) override;
  void Deserialize(OptionReader& in, std::int32_t version) override;
  void RefreshAfterLoad() override;

  double m_dRotation = 0;                   // degrees
  std::u16string m_strPicturesFolder;
  std::int32_t m_nLinkPathType = 0;         // list position, -1 for none
  std::int32_t m_nHasShiftChar = 0;
  std::u16string m_strShiftChar = u"gjqpy";
  double m_dShiftPoints = 0;                // points
  std::int32_t m_nOnlyPrintArea = 0;
  std::int32_t m_nUseRangeName = 0;
  std::int32_t m_nEmbedWorkbook = 0;
  std::int32_t m_nParagraph = 0;
  std::u16string m_strLineSpacing = u"-1.16";
  std::int32_t m_nInsertionPoint = 0;       // list position, -1 for none
  std::int32_t m_nInsertionFlag = 1;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;
  void OnOK() override;

 private:
  void OnBrowse();
};

// The line spacing as stored: a factor outside 0.5 to 4 becomes "1.16", and without "Paragraph"
// the text gets a leading "-". The text otherwise stays as typed.
std::u16string StoredLineSpacing(std::u16string_view typed, bool paragraph);

}  // namespace vellicor::options
