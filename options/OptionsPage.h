// What the options sheet asks of each of its pages besides the property-page contract: its
// block of an option file, and the refresh after a file was loaded.
#pragma once

#include <cstdint>
#include <string>

#include "options/OptionArchive.h"
#include "platform/PropertySheet.h"

namespace vellicor::options {

class COptionsSheet;

class COptionsPage : public platform::CPropertyPage {
 public:
  COptionsPage(COptionsSheet& sheet, std::u16string_view templateName);

  // Writes the page's block (always the newest layout), from the page fields.
  virtual void Serialize(OptionWriter& out) = 0;
  // Reads the page's block of a file of `version` (1 to 6) into the page fields. Throws
  // OptionFileError when the file ends early.
  virtual void Deserialize(OptionReader& in, std::int32_t version) = 0;
  // After a load: the fields go into the controls, and the page's dependent states follow.
  virtual void RefreshAfterLoad() { UpdateData(false); }

 protected:
  COptionsSheet& Sheet() { return sheet_; }
  // The key the page reads and stores its options in, chosen afresh (mode rule of the sheet).
  std::u16string OptionKey() const;
  // The last step of every page's store.
  void WriteActivePageIndex();

 private:
  COptionsSheet& sheet_;
};

}  // namespace vellicor::options
