// Option files through the "Template" menu: the exact bytes of a saved file, files of every
// version loaded into the pages, and the files that are refused.
#include <gmock/gmock.h>

#include "tests/options/OptionsFixture.h"

namespace vellicor::testing_options {
namespace {

using ::testing::ElementsAre;
using namespace resources;

// Every file dialog in these tests answers with this path. Its folder "/opt/" is what a load
// stores as OptionFileFolder, and the error messages quote the whole path.
constexpr std::u16string_view kPath = u"/opt/plan.opt";

// Choose, Put and Saved all reach the simulated platform by kPath. The dialog's answer, the bytes
// a load reads and the bytes a save writes therefore all meet at one file.
class OptionFiles : public OptionsTest {
 protected:
  // The menu answers `command`, the file dialog `kPath`.
  void Choose(std::uint16_t command) {
    // Both responders stay installed until they are replaced. A later Open without a new Choose,
    // as in the refused-file tests, repeats the same menu command and the same path.
    sim_.commonDialogs.menuResponder = [command](const platform::sim::MenuCall&) { return command; };
    sim_.commonDialogs.fileResponder = [](const platform::FileDialogOptions&) {
      return std::optional<std::u16string>(kPath);
    };
  }
  // Replaces whatever was stored at kPath, so each loop iteration starts from its own bytes.
  void Put(const std::vector<std::uint8_t>& bytes) {
    sim_.files.contents[std::u16string(kPath)] = {bytes.begin(), bytes.end()};
  }
  // Copies the stored content into a byte vector so that it compares directly with
  // FileBytes::bytes.
  std::vector<std::uint8_t> Saved() {
    const auto& c = sim_.files.contents[std::u16string(kPath)];
    return {c.begin(), c.end()};
  }
};

// A file of `version` with every item that version has, values unlike the defaults.
std::vector<std::uint8_t> FileOfVersion(std::int32_t version, std::u16string_view signature = u"Vellicor Options") {
  // Items are appended in the order a loader reads them, and each `version >=` gate marks an item
  // that version introduced. Versions 0 and below fail every gate and produce the version-1
  // layout, which is why EveryVersion computes `effective`.
  FileBytes f;
  f.String(signature).Int(version);
  f.String(u"B").String(u"T");
  if (version >= 2) f.String(u"S").String(u"I");
  if (version >= 3) f.String(u"F");
  if (version >= 4) f.Int(1);
  // The loaded test reads the 5 and the 8 back as the thin and bold colour list positions.
  f.Int(2).Int(0).Int(5).Int(6).Int(7).Int(8);
  // The scale block, cell side then font side, each as option, list index, drawing units, Excel
  // points. The cell scale is off with index 3 and 2.5 : 36; the font scale is on with index 4 and
  // 1.5 : 18.
  f.Int(0).Int(3).Real(2.5).Real(36).Int(1).Int(4).Real(1.5).Real(18);
  f.Int(1).Int(1).Int(0).Int(1);
  // The flags alternate, so a read shifted by one item would swap their values and be caught.
  for (int v : {0, 1, 0, 1, 0, 1, 0}) f.Int(v);
  // Version 5 adds the mask with "Mask Text" (0x80) and "Form Control" (0x100) set, then two
  // flags. The loaded fields show m_nFormControl 1 and m_nMaskText 0 from it.
  if (version >= 5) f.Int(0x100 | 0x80 | 0x1).Int(1).Int(1);
  // For this version the loaded test expects TableHasTitle 0 and ApplyTableStyleTextAlign 1.
  if (version >= 6) f.Int(0).Int(0).Int(1);
  // The Other page's block comes last although it dates from version 2, so a version-1 file ends
  // after the object block. The loaded pages show its link path 2 ("No path"), "pics", the 30 and
  // the 0.75.
  if (version >= 2) f.Real(15).Int(2).String(u"pics").Int(1).String(u"xy").Real(30).Real(0.75);
  return f.bytes;
}

// Nothing is loaded here, so apart from "Walls" the expected bytes are each page's defaults, pages
// never visited included, written as version 6.
TEST_F(OptionFiles, SavedFileHoldsEveryPageInTheNewestLayout) {
  Choose(ID_SAVE_TO_FILE);
  Open([](SimSheet& s) {
    s.Page(0)->Type(IDC_BORDER_LAYER, u"Walls");
    s.ClickButton(32767);
    s.ClickCancel();
  });
  FileBytes expected;
  expected.String(u"Vellicor Options").Int(6);
  // Five layer names, then the fill-by-layer flag and the colour items, in the same order
  // FileOfVersion uses.
  expected.String(u"Walls").String(u"").String(u"").String(u"").String(u"").Int(0).Int(1).Int(1);
  expected.Int(0).Int(0).Int(0).Int(0);
  expected.Int(1).Int(0).Real(1).Real(72).Int(0).Int(0).Real(1).Real(72);
  expected.Int(0).Int(0).Int(1).Int(0);
  for (int i = 0; i < 7; ++i) expected.Int(1);
  // 127 is the default mask, with "Mask Text" (0x80) not set; compare the 0xFF saved when the
  // registry holds it.
  expected.Int(127).Int(0).Int(0).Int(1).Int(1).Int(0);
  // The pictures folder default is built from the documents folder the fixture sets; "gjqpy" is
  // the default shift characters.
  expected.Real(0).Int(0).String(u"/home/u/Documents/Vellicor Pictures/").Int(0).String(u"gjqpy").Real(0).Real(0);
  EXPECT_EQ(Saved(), expected.bytes);

  // There is one dialog, a save dialog (open is false). It has no initial folder because
  // OptionFileFolder is still unset; the load test sees "/last/" once one is stored.
  ASSERT_EQ(sim_.commonDialogs.fileDialogs.size(), 1u);
  const auto& d = sim_.commonDialogs.fileDialogs[0];
  EXPECT_FALSE(d.open);
  EXPECT_EQ(d.filter, u"Vellicor Options Files (*.opt)|*.opt|All Files (*.*)|*.*||");
  EXPECT_EQ(d.defaultExtension, u"opt");
  EXPECT_EQ(d.fileName, u"Untitled");
  EXPECT_TRUE(d.overwritePrompt && d.hideReadOnly);
  EXPECT_TRUE(d.initialFolder.empty());
  // Saving stored nothing; the sheet was cancelled.
  EXPECT_EQ(String(u"BorderLayer"), u"<none>");
  EXPECT_EQ(String(u"OptionFileFolder"), u"<none>");
}

TEST_F(OptionFiles, ScaleAndObjectBlocksAreSavedAsThePagesShowThem) {
  // The registry mask includes "Mask Text", which the page keeps and saves whole.
  CRegistry::WriteDword(kProduct, u"ImportObj", 0x7F | 0x80);
  Choose(ID_SAVE_TO_FILE);
  Open([](SimSheet& s) {
    s.SelectTab(1);
    s.Page(1)->Select(IDC_CELL_SCALE_LIST, 10);  // "1:50": the ratio 1 = 50, "Custom" selected
    s.Page(1)->ClickCheck(IDC_FONT_SCALE);
    s.Page(1)->Type(IDC_FONT_EXCEL_POINTS, u"36");
    s.Page(1)->Select(IDC_FONT_SCALE_LIST, 31);  // "1'0" = 1'0"": 1 = 1
    s.Page(1)->Select(IDC_FONT_SCALE_LIST, 31);  // again: the ratio shown, so the entry stays
    s.SelectTab(2);
    s.Page(2)->ClickCheck(IDC_AUTOCAD_TABLE);
    s.Page(2)->ClickCheck(IDC_TABLE_HAS_TITLE);
    s.ClickButton(32767);
    s.ClickCancel();
  });
  FileBytes expected;
  expected.String(u"Vellicor Options").Int(6);
  expected.String(u"").String(u"").String(u"").String(u"").String(u"").Int(0).Int(1).Int(1);
  expected.Int(0).Int(0).Int(0).Int(0);
  // The cell side is on "Custom" (0) with the picked 1 : 50. The font side is on with entry 31
  // kept, since its ratio already matched.
  expected.Int(1).Int(0).Real(1).Real(50).Int(1).Int(31).Real(1).Real(1);
  expected.Int(1).Int(0).Int(1).Int(0);
  for (int i = 0; i < 7; ++i) expected.Int(1);
  // The whole mask, "Mask Text" included, then the white boxes and the table rows.
  expected.Int(0xFF).Int(0).Int(0).Int(0).Int(1).Int(0);
  expected.Real(0).Int(0).String(u"/home/u/Documents/Vellicor Pictures/").Int(0).String(u"gjqpy").Real(0).Real(0);
  EXPECT_EQ(Saved(), expected.bytes);
}

TEST_F(OptionFiles, LoadedScaleAndObjectBlocksRefreshTheirPages) {
  Put(FileOfVersion(6));
  Choose(ID_LOAD_FROM_FILE);
  CRegistry::WriteDword(kProduct, u"ActivePageIndex", 2);
  Open([](SimSheet& s) {
    s.ClickButton(32767);
    SimDialog& scale = *s.Page(1);
    EXPECT_TRUE(scale.IsItemChecked(IDC_CELL_AUTOFIT));
    EXPECT_EQ(scale.ItemText(IDC_CELL_DRAWING_UNITS), u"2.5");
    EXPECT_EQ(scale.ItemText(IDC_CELL_EXCEL_POINTS), u"36");
    // The ratio's new text selected "Custom" over the file's list position.
    EXPECT_EQ(scale.ComboCurSel(IDC_CELL_SCALE_LIST), 0);
    EXPECT_FALSE(scale.IsItemEnabled(IDC_CELL_DRAWING_UNITS));  // the handlers ran
    EXPECT_TRUE(scale.IsItemChecked(IDC_FONT_SCALE));
    EXPECT_EQ(scale.ItemText(IDC_FONT_EXCEL_POINTS), u"18");
    EXPECT_TRUE(scale.IsItemEnabled(IDC_FONT_EXCEL_POINTS));
    EXPECT_TRUE(scale.IsItemEnabled(IDC_CELL_AUTOFIT));

    SimDialog& object = *s.Page(2);
    EXPECT_TRUE(object.IsItemChecked(IDC_AUTOCAD_TABLE));
    EXPECT_TRUE(object.IsItemChecked(IDC_LINE));
    EXPECT_TRUE(object.IsItemChecked(IDC_AUTOCAD_FONT));
    EXPECT_EQ(object.ItemText(IDC_TEXT_OBJECT), u"Text");
    EXPECT_FALSE(object.IsItemEnabled(IDC_TEXT_OBJECT));  // the font handler ran
    // The table kind's handler did not: the boxes of an anonymous block are still the ones shown.
    EXPECT_TRUE(object.IsItemVisible(IDC_IMPORT_TEXT));
    EXPECT_FALSE(object.IsItemVisible(IDC_TABLE_STYLE_ALIGN));
    EXPECT_TRUE(object.IsItemChecked(IDC_TABLE_STYLE_ALIGN));
    EXPECT_FALSE(object.IsItemChecked(IDC_IMPORT_BORDER));
    EXPECT_TRUE(object.IsItemChecked(IDC_IMPORT_FORM_CONTROL));
    EXPECT_TRUE(object.IsItemChecked(IDC_IMPORT_WHITE_BORDER));
    s.ClickOk();
  });
  // After OK the registry takes the values of the pages' controls. The cell index is 0 ("Custom"),
  // not the file's 3; the cancelled load in EveryVersion still finds the 3 in the page field.
  EXPECT_EQ(Dword(u"CellScaleOpt"), 0);
  EXPECT_EQ(Dword(u"CellScaleIndex"), 0);
  EXPECT_EQ(String(u"CellDrawingUnits"), u"2.5");
  EXPECT_EQ(String(u"FontExcelPoints"), u"18");
  EXPECT_EQ(Dword(u"TableObjOpt"), 1);
  EXPECT_EQ(Dword(u"TextObjOpt"), 1);
  // Text, Shading, Picture, Form Control, White Border, White Shading; "Mask Text" is the page's.
  EXPECT_EQ(Dword(u"ImportObj"), 2 | 8 | 32 | 256 | 512 | 1024);
  // Both values come from the version-6 items of the file.
  EXPECT_EQ(Dword(u"TableHasTitle"), 0);
  EXPECT_EQ(Dword(u"ApplyTableStyleTextAlign"), 1);
}

TEST_F(OptionFiles, SavedShiftCharIsTrimmedAndAnEmptyLayerIsAnEmptyString) {
  Choose(ID_SAVE_TO_FILE);
  Open([](SimSheet& s) {
    s.SelectTab(3);
    EXPECT_FALSE(s.Page(3)->Type(IDC_SHIFT_CHAR, u"  ab "));  // disabled until "Offset Decenders"
    s.Page(3)->ClickCheck(IDC_HAS_SHIFT_CHAR);
    EXPECT_TRUE(s.Page(3)->Type(IDC_SHIFT_CHAR, u"  ab "));
    s.ClickButton(32767);
    s.ClickCancel();
  });
  // Only the two ends are compared. The head shows the empty border layer as a zero-length string,
  // and the tail shows the trimmed "ab" before the last two reals.
  auto bytes = Saved();
  FileBytes tail;
  tail.String(u"ab").Real(0).Real(0);
  // Guards the subtraction below, so the tail window stays inside the saved bytes.
  ASSERT_GE(bytes.size(), tail.bytes.size());
  EXPECT_TRUE(std::equal(tail.bytes.begin(), tail.bytes.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.bytes.size())));
  FileBytes head;
  head.String(u"Vellicor Options").Int(6).String(u"");
  EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), bytes.begin()));
}

TEST_F(OptionFiles, ARefusedFieldLeavesOnlyTheHeaderInTheFile) {
  Choose(ID_SAVE_TO_FILE);
  Open([](SimSheet& s) {
    // Visiting pages 1 to 3 creates the Other page, whose rotation field then gets text that is
    // not a number.
    for (int i : {1, 2, 3}) s.SelectTab(i);
    s.Page(3)->Type(IDC_ROTATION, u"x");
    s.ClickButton(32767);
    s.ClickCancel();
  });
  FileBytes header;
  header.String(u"Vellicor Options").Int(6);
  // The header is written before the pages' data exchange, which then stops at the refused field,
  // so the file holds just the signature and the version.
  EXPECT_EQ(Saved(), header.bytes);
  EXPECT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), u"Please enter a number.");
}

TEST_F(OptionFiles, EveryVersionLoadsItsItemsAndLeavesOrEmptiesTheRest) {
  for (std::int32_t version : {-3, 0, 1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(version);
    // Each iteration clears the messages, so `Messages().empty()` checks only this load.
    sim_.ui.messages.clear();
    std::int32_t effective = version < 1 ? 1 : version;
    // These registry values are ones the file may not overwrite. The page shows them where the
    // version lacks an item (rotation "5" for version 1), and after the cancelled sheet they must
    // be unchanged.
    CRegistry::WriteString(kProduct, u"AutoShapeLayer", u"OldShape");
    CRegistry::WriteString(kProduct, u"RotationDegree", u"5");
    CRegistry::WriteString(kProduct, u"OptionFileFolder", u"/last/");
    Put(FileOfVersion(version));
    Choose(ID_LOAD_FROM_FILE);
    Open(
        [&](SimSheet& s) {
          s.ClickButton(32767);
          EXPECT_TRUE(Messages().empty());
          SimDialog& layer = *s.Page(0);
          EXPECT_EQ(layer.ItemText(IDC_BORDER_LAYER), u"B");
          EXPECT_EQ(layer.ItemText(IDC_TEXT_LAYER), u"T");
          // A missing layer name becomes empty rather than keeping the page's value, unlike the
          // Other page's items.
          EXPECT_EQ(layer.ItemText(IDC_SHAPE_LAYER), effective >= 2 ? u"S" : u"");
          EXPECT_EQ(layer.ItemText(IDC_IMAGE_LAYER), effective >= 2 ? u"I" : u"");
          EXPECT_EQ(layer.ItemText(IDC_FILL_LAYER), effective >= 3 ? u"F" : u"");
          EXPECT_EQ(layer.IsItemChecked(IDC_FILL_BY_LAYER), effective >= 4);
          EXPECT_TRUE(layer.IsItemChecked(IDC_LINE_BY_WEIGHT));
          EXPECT_TRUE(layer.IsItemEnabled(IDC_THIN_COLOUR));  // the border handler ran
          EXPECT_TRUE(layer.IsItemChecked(IDC_TEXT_BY_LAYER));
          EXPECT_FALSE(layer.IsItemEnabled(IDC_REGULAR_COLOUR));
          EXPECT_EQ(layer.ComboCurSel(IDC_THIN_COLOUR), 5);
          EXPECT_EQ(layer.ComboCurSel(IDC_BOLD_COLOUR), 8);
          SimDialog& other = *s.Page(3);
          // Below version 2 the Other page keeps the registry's "5" and the default pictures
          // folder.
          EXPECT_EQ(other.ItemText(IDC_ROTATION), effective >= 2 ? u"30" : u"5");
          EXPECT_EQ(other.ItemText(IDC_PICTURES_FOLDER),
                    effective >= 2 ? u"pics" : u"/home/u/Documents/Vellicor Pictures/");
          EXPECT_EQ(other.ItemText(IDC_LINK_PATH_TYPE), effective >= 2 ? u"No path" : u"Full path");
          EXPECT_EQ(other.IsItemEnabled(IDC_SHIFT_CHAR), effective >= 2);  // the descender handler ran
          s.ClickCancel();
        },
        0,
        [&](options::COptionsSheet& sheet) {
          const auto& scale = sheet.ScalePage();
          // These are page fields read after the sheet closed. The file's index 3 stays here
          // although the control shows "Custom".
          EXPECT_EQ(scale.m_nCellScaleIndex, 3);
          EXPECT_EQ(scale.m_dFontExcelPoints, 18);
          const auto& object = sheet.ObjectPage();
          EXPECT_EQ(object.m_nTableObjOpt, 1);
          EXPECT_EQ(object.m_nUseFontOpt, 0);
          EXPECT_EQ(object.m_nBorder, 0);
          EXPECT_EQ(object.m_nText, 1);
          // Of the mask only "Form Control" is taken.
          EXPECT_EQ(object.m_nFormControl, effective >= 5 ? 1 : 0);
          EXPECT_EQ(object.m_nMaskText, 0);
          EXPECT_EQ(object.m_nWhiteBorder, effective >= 5 ? 1 : 0);
          // Below version 6 the page's default of 1 remains.
          EXPECT_EQ(object.m_nTableHasTitle, effective >= 6 ? 0 : 1);
          EXPECT_EQ(object.m_nApplyTableStyleTextAlign, effective >= 6 ? 1 : 0);
          EXPECT_EQ(sheet.OtherPage().m_dShiftPoints, effective >= 2 ? 0.75 : 0);
        });
    ASSERT_EQ(sim_.commonDialogs.fileDialogs.size(), 1u);
    EXPECT_TRUE(sim_.commonDialogs.fileDialogs[0].open);
    EXPECT_EQ(sim_.commonDialogs.fileDialogs[0].initialFolder, u"/last/");
    // Cleared so that the size check holds again on the next iteration.
    sim_.commonDialogs.fileDialogs.clear();
    // Loading writes the file's folder, nothing else.
    EXPECT_EQ(String(u"OptionFileFolder"), u"/opt/");
    EXPECT_EQ(String(u"BorderLayer"), u"<none>");
    EXPECT_EQ(String(u"AutoShapeLayer"), u"OldShape");
  }
}

TEST_F(OptionFiles, SignatureInAnotherLetterCaseLoads) {
  // An upper-case variant of the signature; the comparison ignores letter case.
  Put(FileOfVersion(6, u"VELLICOR options"));
  Choose(ID_LOAD_FROM_FILE);
  Open([&](SimSheet& s) {
    s.ClickButton(32767);
    EXPECT_EQ(s.Page(0)->ItemText(IDC_BORDER_LAYER), u"B");
    s.ClickOk();
  });
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(String(u"BorderLayer"), u"B");
}

TEST_F(OptionFiles, RefusedFilesChangeNoPage) {
  auto truncated = FileOfVersion(6);
  // Half of a version-6 file: the header reads, and later items run out.
  truncated.resize(truncated.size() / 2);
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::u16string message;
  };
  // Version 7, a foreign signature, and a string marker whose length byte asks for more bytes than
  // follow.
  const Case cases[] = {
      {FileOfVersion(7), u"This is not a valid options file."},
      {FileOfVersion(6, u"Other Options"), u"This is not a valid options file."},
      {{0xFF, 0xFE, 0xFF, 0x10, 0x56}, u"Unexpected end of file while reading /opt/plan.opt."},
  };
  for (const auto& c : cases) {
    sim_.ui.messages.clear();
    Put(c.bytes);
    Choose(ID_LOAD_FROM_FILE);
    Open([&](SimSheet& s) {
      s.ClickButton(32767);
      // The pages still show their defaults: an empty border layer and rotation "0".
      EXPECT_EQ(s.Page(0)->ItemText(IDC_BORDER_LAYER), u"");
      EXPECT_EQ(s.Page(3)->ItemText(IDC_ROTATION), u"0");
      s.ClickCancel();
    });
    EXPECT_THAT(Messages(), ElementsAre(c.message));
    // The folder is remembered even for a file that proves invalid.
    EXPECT_EQ(String(u"OptionFileFolder"), u"/opt/");
  }

  // A file that ends early: what was read stays in the page fields, the controls and the
  // registry are not touched.
  sim_.ui.messages.clear();
  // There is no new Choose here; the earlier responders still answer with the load command and
  // kPath.
  Put(truncated);
  Open([&](SimSheet& s) {
    s.ClickButton(32767);
    EXPECT_EQ(s.Page(0)->ItemText(IDC_BORDER_LAYER), u"");
    s.ClickCancel();
  });
  EXPECT_THAT(Messages(), ElementsAre(u"Unexpected end of file while reading /opt/plan.opt."));
  // Nothing reached the registry, since OK was never pressed.
  EXPECT_EQ(String(u"BorderLayer"), u"<none>");

  // A file that cannot be opened.
  sim_.ui.messages.clear();
  // With no entry at kPath, the load cannot open the file.
  sim_.files.contents.clear();
  Open([&](SimSheet& s) {
    s.ClickButton(32767);
    s.ClickCancel();
  });
  EXPECT_THAT(Messages(), ElementsAre(u"/opt/plan.opt was not found."));
}

TEST_F(OptionFiles, CancelledFileDialogDoesNothing) {
  // No file responder is set, so the file dialog returns no path.
  sim_.commonDialogs.menuResponder = [](const platform::sim::MenuCall&) { return ID_LOAD_FROM_FILE; };
  Open([&](SimSheet& s) {
    s.ClickButton(32767);
    // Only the first page has been created, so the cancelled dialog built no other page.
    EXPECT_EQ(s.CreationOrder(), std::vector<std::int32_t>{0});
    s.ClickCancel();
  });
  // The folder is stored only once a path has been chosen.
  EXPECT_EQ(String(u"OptionFileFolder"), u"<none>");
}

TEST_F(OptionFiles, SaveThenLoadRoundTripsEveryPage) {
  CRegistry::WriteString(kProduct, u"CellDrawingUnits", u"2.5");
  // 0x37F includes "Mask Text" (0x80).
  CRegistry::WriteDword(kProduct, u"ImportObj", 0x37F);
  Choose(ID_SAVE_TO_FILE);
  Open([](SimSheet& s) {
    s.Page(0)->Type(IDC_TEXT_LAYER, u"Notes");
    s.Page(0)->ClickCheck(IDC_TEXT_BY_STYLE);
    s.Page(0)->Select(IDC_BOLD_COLOUR, 255);
    s.SelectTab(3);
    s.Page(3)->Type(IDC_ROTATION, u"-7.25");
    s.ClickButton(32767);
    s.ClickCancel();
  });
  // Overwrites what was saved, so only the load can bring the saved values back.
  CRegistry::WriteString(kProduct, u"CellDrawingUnits", u"1");
  CRegistry::WriteDword(kProduct, u"ImportObj", 127);
  Choose(ID_LOAD_FROM_FILE);
  Open([](SimSheet& s) {
    s.ClickButton(32767);
    s.ClickOk();
  });
  EXPECT_EQ(String(u"TextLayer"), u"Notes");
  EXPECT_EQ(Dword(u"TextClrOpt"), 2);
  EXPECT_EQ(Dword(u"BoldColorIndex"), 256);
  EXPECT_EQ(String(u"RotationDegree"), u"-7.25");
  EXPECT_EQ(String(u"CellDrawingUnits"), u"2.5");
  // Mask Text is not in the file (only inside the mask, never read back).
  EXPECT_EQ(Dword(u"ImportObj"), 0x37F & ~0x80);
}

}  // namespace
}  // namespace vellicor::testing_options
