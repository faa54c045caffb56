// The "Font Size Map" and column-width/row-height dialogs and their editable lists, played
// headless: stored maps to rows and back, the buttons' rules and messages, in-place editing by
// the list's own events, the key chosen by the working mode, and hostile stored maps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OptionsFixture.h"
#include "base/text/Utf16.h"
#include "options/FontSizesDialog.h"
#include "options/MapText.h"
#include "options/TableSizeDialog.h"
#include "resources/Dialogs.h"

namespace vellicor::testing_options {
namespace {

using namespace resources;
namespace id = platform::id;
using options::CFontSizesDialog;
using options::CTableSizeDialog;
using platform::ListEditKey;
using platform::sim::SimListView;
using Message = SimListView::Message;

// gtest's trace messages take narrow strings, so UTF-16 texts are converted to UTF-8 for
// SCOPED_TRACE.
std::string U8(std::u16string_view s) { return text::ToUtf8(s); }

class MapDialogs : public OptionsTest {
 protected:
  // Opens the dialog with `user` playing the user; returns DoModal's result.
  template <typename Dialog>
  std::intptr_t Run(std::function<void(SimDialog&)> user, std::int32_t funcState = 0) {
    // The simulator calls the driver once the dialog is modal; the driver plays the user and must
    // end the dialog.
    sim_.dialogs.driver = std::move(user);
    // funcState is the sheet's mode, which together with UseGlobalOption selects the key the
    // dialog reads and writes.
    Dialog dialog(funcState);
    return dialog.DoModal();
  }
  std::intptr_t Fonts(std::function<void(SimDialog&)> user, std::int32_t funcState = 0) {
    return Run<CFontSizesDialog>(std::move(user), funcState);
  }
  std::intptr_t Sizes(std::function<void(SimDialog&)> user, std::int32_t funcState = 0) {
    return Run<CTableSizeDialog>(std::move(user), funcState);
  }
  // Answers every question with `answer` and records the texts.
  void Answer(int answer) {
    // Only Yes/No boxes get `answer`; any other box is dismissed with Ok.
    sim_.ui.responder = [answer](const platform::sim::MessageBoxCall& m) {
      return (m.style & platform::mb::YesNo) ? answer : platform::id::Ok;
    };
  }

  // Returns each list row as the texts of all its columns, in row order.
  static std::vector<std::vector<std::u16string>> Rows(const SimListView& list) {
    std::vector<std::vector<std::u16string>> rows;
    for (std::int32_t r = 0; r < list.ItemCount(); ++r) {
      rows.emplace_back();
      for (std::int32_t c = 0; c < list.ColumnCount(); ++c) rows.back().push_back(list.ItemText(r, c));
    }
    return rows;
  }
  // Fills the three fields of the font dialog and presses "Add".
  static void AddFont(SimDialog& d, std::u16string_view points, std::u16string_view height, std::u16string_view width = u"") {
    d.Type(IDC_FONT_POINTS, points);
    d.Type(IDC_FONT_HEIGHT, height);
    d.Type(IDC_FONT_WIDTH, width);
    d.Click(IDC_FONT_ADD);
  }
};

using Rows3 = std::vector<std::vector<std::u16string>>;

TEST_F(MapDialogs, StoredFontSizesToRowsAndBack) {
  struct Case {
    std::u16string_view stored;
    Rows3 rows;
    std::u16string_view storedAgain;
  };
  // In every case the store writes each row as "points:height*width" joined by ";". The "*" is
  // added even when the width is empty, so "12:3" comes back as "12:3*" and "10:" as "10:*".
  const Case cases[] = {
      {u"", {}, u""},
      {u"10:2.5*", {{u"10", u"2.5", u""}}, u"10:2.5*"},
      {u"12:3", {{u"12", u"3", u""}}, u"12:3*"},
      {u"8:1*0.8;10:2*;12:3*2", {{u"8", u"1", u"0.8"}, {u"10", u"2", u""}, {u"12", u"3", u"2"}}, u"8:1*0.8;10:2*;12:3*2"},
      // Items without ":" or starting with it are skipped; empty items too; order is kept.
      {u"14:4*;;no colon;:5*1;9:1*", {{u"14", u"4", u""}, {u"9", u"1", u""}}, u"14:4*;9:1*"},
      {u";;;", {}, u""},
      // Only the first ":" and "*" split; what follows stays in the text.
      {u"9:a:b*c*d", {{u"9", u"a:b", u"c*d"}}, u"9:a:b*c*d"},
      {u"abc:x*y;10:", {{u"abc", u"x", u"y"}, {u"10", u"", u""}}, u"abc:x*y;10:*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.stored));
    // The stored map is written before opening, because the dialog reads it at initialisation.
    CRegistry::WriteString(kProduct, u"FontSizes", c.stored);
    EXPECT_EQ(Fonts([&](SimDialog& d) {
                EXPECT_EQ(Rows(*d.List(IDC_FONT_LIST)), c.rows);
                d.Click(id::Ok);
              }),
              id::Ok);
    // Ok wrote the rows back in the normalised form shown in storedAgain.
    EXPECT_EQ(String(u"FontSizes"), c.storedAgain);
  }
}

TEST_F(MapDialogs, FontDialogSetsUpItsListAndSizes) {
  Fonts([](SimDialog& d) {
    const SimListView& list = *d.List(IDC_FONT_LIST);
    ASSERT_EQ(list.ColumnCount(), 3);
    std::vector<std::u16string> headings;
    for (const auto& c : list.Columns()) {
      headings.push_back(c.heading);
      // All three columns are 80 wide and centred.
      EXPECT_EQ(c.width, 80);
      EXPECT_TRUE(c.centred);
    }
    EXPECT_EQ(headings, (std::vector<std::u16string>{u"Excel Points", u"Height", u"Width"}));
    EXPECT_TRUE(list.FullRowSelectAndGridLines());
    std::vector<std::u16string> sizes;
    // The points box comes preloaded with sixteen common sizes, from 8 to 72.
    for (const auto& item : d.Control(IDC_FONT_POINTS)->items) sizes.push_back(item.text);
    EXPECT_EQ(sizes, (std::vector<std::u16string>{u"8", u"9", u"10", u"11", u"12", u"14", u"16", u"18", u"20", u"22",
                                                  u"24", u"26", u"28", u"36", u"48", u"72"}));
    EXPECT_EQ(d.Caption(), u"Font Size Map");
    // Closing is the Cancel path, so nothing is stored.
    d.Close();
  });
}

TEST_F(MapDialogs, AddRefusesBadSizesAndHeights) {
  struct Case {
    std::u16string_view points, height, width, message;
  };
  // The width is checked by the same rule as the height and reports the height message: "1*" fails
  // the same way "2*3" does.
  const Case cases[] = {
      {u"1.2.3", u"1", u"", u"Invalid font size."}, {u"abc", u"1", u"", u"Invalid font size."},
      {u"0.5", u"1", u"", u"Invalid font size."},   {u"", u"1", u"", u"Invalid font size."},
      {u".", u"1", u"", u"Invalid font size."},     {u"-10", u"1", u"", u"Invalid font size."},
      {u"10", u"2*3", u"", u"Invalid text height."}, {u"10", u"", u"", u"Invalid text height."},
      {u"10", u"2", u"1*", u"Invalid text height."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.points) + " " + U8(c.height) + " " + U8(c.width));
    sim_.ui.messages.clear();
    Fonts([&](SimDialog& d) {
      AddFont(d, c.points, c.height, c.width);
      // A refused Add leaves the list unchanged.
      EXPECT_EQ(d.List(IDC_FONT_LIST)->ItemCount(), 0);
      d.Close();
    });
    // Each refused Add shows exactly one information box with the product caption.
    ASSERT_EQ(sim_.ui.messages.size(), 1u);
    EXPECT_EQ(sim_.ui.messages[0].text, c.message);
    EXPECT_EQ(sim_.ui.messages[0].caption, u"Vellicor");
    EXPECT_EQ(sim_.ui.messages[0].style, platform::mb::IconInformation);
  }
  EXPECT_EQ(String(u"FontSizes"), u"<none>");  // Cancel stores nothing
}

TEST_F(MapDialogs, AddKeepsTheMapInPointOrderAndAsksBeforeReplacing) {
  Fonts([&](SimDialog& d) {
    // On an empty map, the first Add gives a single row stored with its trailing "*".
    AddFont(d, u"10", u"2.5");
    d.Click(id::Ok);
  });
  EXPECT_EQ(String(u"FontSizes"), u"10:2.5*");

  CRegistry::WriteString(kProduct, u"FontSizes", u"8:1*;10:2*");
  // The next stored map has 8 and 10; the question about a duplicate is answered No.
  Answer(platform::id::No);
  Fonts([&](SimDialog& d) {
    // 9 goes between 8 and 10 because rows are placed by value.
    AddFont(d, u"9", u"1.5", u"1");
    AddFont(d, u"10.0", u"2.1");  // another text than "10": a row of its own, after it
    AddFont(d, u"10", u"9");      // asked, answered No
    // Index 15 of the preset sizes is "72"; its width is emptied before Add.
    d.Select(IDC_FONT_POINTS, 15);  // 72 from the list
    d.Type(IDC_FONT_HEIGHT, u"20");
    d.Type(IDC_FONT_WIDTH, u"");
    d.Click(IDC_FONT_ADD);
    d.Click(id::Ok);
  });
  EXPECT_EQ(String(u"FontSizes"), u"8:1*;9:1.5*1;10:2*;10.0:2.1*;72:20*");
  // Only the duplicate "10" asked a question; "10.0" counts as a different text, so it was added
  // without one.
  ASSERT_EQ(sim_.ui.messages.size(), 1u);
  EXPECT_EQ(sim_.ui.messages[0].text, u"There is already a same point size. Do you want to replace it?");
  EXPECT_EQ(sim_.ui.messages[0].style, platform::mb::YesNo | platform::mb::IconInformation);

  Answer(platform::id::Yes);
  // A non-numeric size "Abc" stays first, and Yes replaces row "8" where it stands.
  CRegistry::WriteString(kProduct, u"FontSizes", u"Abc:1*;8:1*");
  Fonts([&](SimDialog& d) {
    AddFont(d, u"8", u"3", u"4");  // replaced in place
    d.Click(id::Ok);
  });
  EXPECT_EQ(String(u"FontSizes"), u"Abc:1*;8:3*4");
}

TEST_F(MapDialogs, RemoveAsksAndDeletesTheSelectedRows) {
  CRegistry::WriteString(kProduct, u"FontSizes", u"8:1*;9:2*;10:3*;11:4*");
  Answer(platform::id::No);
  Fonts([&](SimDialog& d) {
    // Selects row 1 ("9"). Removal is answered No, so all four rows stay.
    d.List(IDC_FONT_LIST)->Click(1);
    d.Click(IDC_FONT_REMOVE);
    EXPECT_EQ(d.List(IDC_FONT_LIST)->ItemCount(), 4);
    d.Click(id::Ok);
  });
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Are you sure you want to remove this point size?"});

  Answer(platform::id::Yes);
  Fonts([&](SimDialog& d) {
    SimListView& list = *d.List(IDC_FONT_LIST);
    d.Click(IDC_FONT_REMOVE);  // nothing selected: asked all the same, nothing goes
    list.Click(1);
    // Ctrl-click adds row 3 ("11") to the selection, so "9" and "11" go together.
    list.CtrlClick(3);
    d.Click(IDC_FONT_REMOVE);
    d.Click(id::Ok);
  });
  // One question from the first run plus two from this one: the empty-selection click and the real
  // removal.
  EXPECT_EQ(sim_.ui.messages.size(), 3u);
  EXPECT_EQ(String(u"FontSizes"), u"8:1*;10:3*");

  Fonts([&](SimDialog& d) {
    SimListView& list = *d.List(IDC_FONT_LIST);
    // Both remaining rows are selected and removed.
    list.Click(0);
    list.CtrlClick(1);
    d.Click(IDC_FONT_REMOVE);
    d.Click(id::Ok);
  });
  EXPECT_EQ(String(u"FontSizes"), u"");  // every row removed: an empty text, not the old map
}

TEST_F(MapDialogs, InPlaceEditCommitsOnEnterAndFocusLossAndDropsOnEscape) {
  CRegistry::WriteString(kProduct, u"FontSizes", u"8:1*;10:2*0.5");
  Fonts([&](SimDialog& d) {
    SimListView& list = *d.List(IDC_FONT_LIST);
    EXPECT_FALSE(list.HasEdit());  // created at first use

    // Row 1, column 1 is the height "2" of the "10" row.
    list.DoubleClickCell(1, 1);
    ASSERT_TRUE(list.HasEdit());
    // The in-place edit control always has id 3999, and it lies exactly over the cell's label
    // rectangle.
    EXPECT_EQ(list.EditId(), 3999);
    EXPECT_TRUE(list.IsEditVisible());
    EXPECT_EQ(list.EditRect(), list.SubItemLabelRect(1, 1));
    EXPECT_EQ(list.EditText(), u"2");
    EXPECT_EQ(list.FocusOwner(), SimListView::Focus::Edit);
    EXPECT_TRUE(list.EditTextAllSelected());
    // Starting an edit sends the parent one message carrying the row and column of the cell.
    EXPECT_EQ(list.parentMessages, (std::vector<Message>{{1127, 1, 1}}));
    list.TypeInEdit(u"2.25");
    // Enter commits: the cell takes the typed text, the edit hides with an empty rectangle, and
    // focus returns to the list.
    EXPECT_TRUE(list.PressEditKey(ListEditKey::Enter));
    EXPECT_EQ(list.ItemText(1, 1), u"2.25");
    EXPECT_FALSE(list.IsEditVisible());
    EXPECT_EQ(list.EditRect(), platform::Rect{});
    EXPECT_EQ(list.FocusOwner(), SimListView::Focus::List);
    EXPECT_EQ(list.parentMessages.back(), (Message{1125, 1, 1}));
    EXPECT_EQ(list.parentMessages.size(), 2u);  // the focus moving to the list sends no second commit

    list.DoubleClickCell(0, 2);
    list.TypeInEdit(u"lost");
    // Escape drops the typed text, and its message carries 0,0 rather than the cell.
    EXPECT_TRUE(list.PressEditKey(ListEditKey::Escape));
    EXPECT_EQ(list.ItemText(0, 2), u"");
    EXPECT_FALSE(list.IsEditVisible());
    EXPECT_EQ(list.FocusOwner(), SimListView::Focus::List);
    EXPECT_EQ(list.parentMessages.back(), (Message{1126, 0, 0}));

    list.DoubleClickCell(0, 2);
    list.TypeInEdit(u"0.7");
    // Focus loss commits just as Enter does, sending the commit message for row 0, column 2.
    list.FocusElsewhere();  // clicking another control takes the text
    EXPECT_EQ(list.ItemText(0, 2), u"0.7");
    EXPECT_EQ(list.parentMessages.back(), (Message{1125, 0, 2}));

    // A double click on the points, below the rows or right of the columns edits nothing.
    std::size_t sent = list.parentMessages.size();
    // Column 0 holds the points, which cannot be edited in place.
    list.DoubleClickCell(0, 0);
    // The list holds two rows, so a point five rows down lies below them.
    list.DoubleClick(platform::Point{10, SimListView::kHeaderHeight + 5 * SimListView::kRowHeight});
    // x 500 lies past the three 80-wide columns.
    list.DoubleClick(platform::Point{500, SimListView::kHeaderHeight + 1});
    list.DoubleClick(platform::Point{100, 5});  // the header
    EXPECT_FALSE(list.IsEditVisible());
    EXPECT_EQ(list.parentMessages.size(), sent);
    d.Click(id::Ok);
  });
  // Both commits reached the store: 8 gained width 0.7 and 10's height became 2.25.
  EXPECT_EQ(String(u"FontSizes"), u"8:1*0.7;10:2.25*0.5");
}

TEST_F(MapDialogs, TextEditedInPlaceIsStoredAsTyped) {
  CRegistry::WriteString(kProduct, u"FontSizes", u"8:1*");
  CRegistry::WriteString(kProduct, u"RowHeights", u"5");
  Fonts([&](SimDialog& d) {
    SimListView& list = *d.List(IDC_FONT_LIST);
    list.DoubleClickCell(0, 1);
    // The typed ";" and ":" are stored unescaped, so the stored text reads back as a new "9" row.
    list.TypeInEdit(u"1;9:2");
    list.PressEditKey(ListEditKey::Enter);
    d.Click(id::Ok);
  });
  EXPECT_EQ(String(u"FontSizes"), u"8:1;9:2*");
  Fonts([&](SimDialog& d) {
    EXPECT_EQ(Rows(*d.List(IDC_FONT_LIST)), (Rows3{{u"8", u"1", u""}, {u"9", u"2", u""}}));
    d.Close();
  });

  Sizes([&](SimDialog& d) {
    SimListView& list = *d.List(IDC_HEIGHT_LIST);
    list.DoubleClickCell(0, 1);
    // Likewise, "5;6" in a row height is stored as typed and will read back as two heights.
    list.TypeInEdit(u"5;6");
    list.PressEditKey(ListEditKey::Enter);
    d.Click(id::Ok);
  });
  EXPECT_EQ(String(u"RowHeights"), u"5;6");
}

TEST(ColumnLabels, SpreadsheetColumnNames) {
  struct Case {
    std::int64_t n;
    std::u16string_view label;
  };
  // Labels count in base 26 without a zero digit: 27 is 1·26+1, giving "AA"; 52 is 1·26+26, giving
  // "AZ"; 703 is 1·676+1·26+1, giving "AAA". Zero gives an empty label.
  const Case cases[] = {{1, u"A"},     {2, u"B"},     {26, u"Z"},      {27, u"AA"},     {52, u"AZ"},
                        {53, u"BA"},   {702, u"ZZ"},  {703, u"AAA"},   {704, u"AAB"},   {18278, u"ZZZ"},
                        {18279, u"AAAA"}, {0, u""}};
  for (const auto& c : cases) EXPECT_EQ(options::ColumnLabel(c.n), c.label) << c.n;
}

TEST_F(MapDialogs, StoredSizesToRowsAndBack) {
  // The empty item between 30 and 40 is dropped, so three columns A, B and C are shown.
  CRegistry::WriteString(kProduct, u"ColumnWidths", u"20;30;;40");
  // Empty items are dropped and "abc" is kept as text, giving rows 1 and 2.
  CRegistry::WriteString(kProduct, u"RowHeights", u";8;abc;");
  Sizes([&](SimDialog& d) {
    EXPECT_EQ(d.Caption(), u"Set the column widths and row heights");
    const SimListView& widths = *d.List(IDC_WIDTH_LIST);
    const SimListView& heights = *d.List(IDC_HEIGHT_LIST);
    EXPECT_EQ(Rows(widths), (Rows3{{u"A", u"20"}, {u"B", u"30"}, {u"C", u"40"}}));
    EXPECT_EQ(Rows(heights), (Rows3{{u"1", u"8"}, {u"2", u"abc"}}));
    ASSERT_EQ(widths.Columns().size(), 2u);
    EXPECT_EQ(widths.Columns()[0].heading, u"Column");
    EXPECT_EQ(widths.Columns()[0].width, 50);
    EXPECT_EQ(widths.Columns()[1].heading, u"Width");
    EXPECT_EQ(widths.Columns()[1].width, 80);
    EXPECT_EQ(heights.Columns()[0].heading, u"Row");
    EXPECT_EQ(heights.Columns()[1].heading, u"Height");
    d.Click(id::Ok);
  });
  // Sizes are stored joined by ";" with no trailing separator, unlike the font map's "*".
  EXPECT_EQ(String(u"ColumnWidths"), u"20;30;40");
  EXPECT_EQ(String(u"RowHeights"), u"8;abc");
}

TEST_F(MapDialogs, SizesAddAppendAndRemoveRelabels) {
  CRegistry::WriteString(kProduct, u"ColumnWidths", u"20;30;40");
  Answer(platform::id::Yes);
  Sizes([&](SimDialog& d) {
    SimListView& widths = *d.List(IDC_WIDTH_LIST);
    widths.Click(1);
    // Removing B shifts the rows up: 40 is relabelled B.
    d.Click(IDC_WIDTH_REMOVE);
    EXPECT_EQ(Rows(widths), (Rows3{{u"A", u"20"}, {u"B", u"40"}}));
    // One value field serves both lists; each Add appends it to the end of its own list.
    d.Type(IDC_SIZE_VALUE, u"12.5");
    d.Click(IDC_WIDTH_ADD);
    d.Click(IDC_HEIGHT_ADD);
    d.Click(IDC_HEIGHT_ADD);
    EXPECT_EQ(Rows(widths), (Rows3{{u"A", u"20"}, {u"B", u"40"}, {u"C", u"12.5"}}));
    SimListView& heights = *d.List(IDC_HEIGHT_LIST);
    EXPECT_EQ(Rows(heights), (Rows3{{u"1", u"12.5"}, {u"2", u"12.5"}}));
    heights.Click(0);
    d.Click(IDC_HEIGHT_REMOVE);
    // The remaining height is relabelled row 1.
    EXPECT_EQ(Rows(heights), (Rows3{{u"1", u"12.5"}}));
    d.Click(id::Ok);
  });
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Are you sure you want to remove this column width?",
                                                     u"Are you sure you want to remove this row height?"}));
  EXPECT_EQ(String(u"ColumnWidths"), u"20;40;12.5");
  EXPECT_EQ(String(u"RowHeights"), u"12.5");

  // Past Z the labels run on as the spreadsheet names its columns.
  sim_.ui.messages.clear();
  Sizes([&](SimDialog& d) {
    d.Type(IDC_SIZE_VALUE, u"1");
    // Three stored columns plus 60 appended give 63 rows. Row index 26 is the 27th column, "AA";
    // index 52 is the 53rd, "BA".
    for (int i = 0; i < 60; ++i) d.Click(IDC_WIDTH_ADD);
    const SimListView& widths = *d.List(IDC_WIDTH_LIST);
    EXPECT_EQ(widths.ItemText(26, 0), u"AA");
    EXPECT_EQ(widths.ItemText(51, 0), u"AZ");
    EXPECT_EQ(widths.ItemText(52, 0), u"BA");
    d.Close();
  });
  EXPECT_EQ(String(u"ColumnWidths"), u"20;40;12.5");  // Cancel stores nothing
}

TEST_F(MapDialogs, SizesRefuseEmptyValuesAndSeparators) {
  struct Case {
    std::int32_t button;
    std::u16string_view value, message;
  };
  // An empty value, and any value containing the ";" separator, are refused.
  const Case cases[] = {{IDC_WIDTH_ADD, u"", u"Invalid column width."},
                        {IDC_WIDTH_ADD, u"1;2", u"Invalid column width."},
                        {IDC_HEIGHT_ADD, u"", u"Invalid row height."},
                        {IDC_HEIGHT_ADD, u";", u"Invalid row height."}};
  for (const auto& c : cases) {
    sim_.ui.messages.clear();
    Sizes([&](SimDialog& d) {
      d.Type(IDC_SIZE_VALUE, c.value);
      d.Click(c.button);
      // The refused value reached neither list.
      EXPECT_EQ(d.List(IDC_WIDTH_LIST)->ItemCount() + d.List(IDC_HEIGHT_LIST)->ItemCount(), 0);
      d.Close();
    });
    ASSERT_EQ(sim_.ui.messages.size(), 1u) << U8(c.value);
    EXPECT_EQ(sim_.ui.messages[0].text, c.message);
    EXPECT_EQ(sim_.ui.messages[0].style, platform::mb::IconInformation);
  }
}

TEST_F(MapDialogs, EmptyingBothListsStoresTwoEmptyTexts) {
  CRegistry::WriteString(kProduct, u"ColumnWidths", u"1;2");
  CRegistry::WriteString(kProduct, u"RowHeights", u"3");
  Answer(platform::id::Yes);
  Sizes([&](SimDialog& d) {
    d.List(IDC_WIDTH_LIST)->Click(0);
    d.List(IDC_WIDTH_LIST)->CtrlClick(1);
    d.Click(IDC_WIDTH_REMOVE);
    d.List(IDC_HEIGHT_LIST)->Click(0);
    d.Click(IDC_HEIGHT_REMOVE);
    d.Click(id::Ok);
  });
  // Emptied lists store empty texts, not the old maps.
  EXPECT_EQ(String(u"ColumnWidths"), u"");
  EXPECT_EQ(String(u"RowHeights"), u"");
}

// The key: the current-table key only when the sheet's mode is 1 and UseGlobalOption is 0,
// read afresh at load and at store.
TEST_F(MapDialogs, KeyChosenByFuncStateAndUseGlobalOption) {
  struct Case {
    std::int32_t funcState, useGlobal;
    bool currentTable;
  };
  // Only funcState 1 with UseGlobalOption 0 uses the current-table key.
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}, {2, 0, false}};
  const std::u16string current = options::CurrentTableKey();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.funcState) + "/" + std::to_string(c.useGlobal));
    // UseGlobalOption is rewritten before each pair of opens, which checks that it is read at load
    // and at store.
    CRegistry::WriteDword(kProduct, u"UseGlobalOption", c.useGlobal);
    std::u16string chosen = c.currentTable ? current : std::u16string(kProduct);
    std::u16string other = c.currentTable ? std::u16string(kProduct) : current;
    for (const auto& key : {chosen, other}) {
      // Both keys are seeded with "-", so any read from or write to the wrong key shows up.
      for (auto name : {u"FontSizes", u"ColumnWidths", u"RowHeights"}) CRegistry::WriteString(key, name, u"-");
    }
    CRegistry::WriteString(chosen, u"FontSizes", u"8:1*");
    CRegistry::WriteString(chosen, u"ColumnWidths", u"7");
    CRegistry::WriteString(chosen, u"RowHeights", u"6");
    Fonts([&](SimDialog& d) {
      EXPECT_EQ(d.List(IDC_FONT_LIST)->ItemCount(), 1);
      AddFont(d, u"9", u"2");
      d.Click(id::Ok);
    }, c.funcState);
    Sizes([&](SimDialog& d) {
      EXPECT_EQ(d.List(IDC_WIDTH_LIST)->ItemText(0, 1), u"7");
      d.Click(id::Ok);
    }, c.funcState);
    EXPECT_EQ(CRegistry::ReadString(chosen, u"FontSizes", u""), u"8:1*;9:2*");
    // The unchanged sizes are written back to the same chosen key.
    EXPECT_EQ(CRegistry::ReadString(chosen, u"ColumnWidths", u""), u"7");
    EXPECT_EQ(CRegistry::ReadString(chosen, u"RowHeights", u""), u"6");
    // The other key keeps its seeded "-" for every map name.
    for (auto name : {u"FontSizes", u"ColumnWidths", u"RowHeights"})
      EXPECT_EQ(CRegistry::ReadString(other, name, u""), u"-") << U8(name);
  }
}

// Stored maps the dialogs never wrote: every one opens, keeps what it can and stores back what
// it shows.
TEST_F(MapDialogs, HostileStoredMapsOpen) {
  std::u16string many;
  // 20000 well-formed items, each ending in ";".
  for (int i = 0; i < 20000; ++i) many += u"12:3*4;";
  // 200000 separators with no items between them.
  std::u16string separators(200000, u';');
  // One item of 100000 digits.
  std::u16string longItem(100000, u'9');
  struct Case {
    std::u16string_view name;
    std::u16string stored;
    std::int32_t rows;
  };
  // In the third font case, ":::" and ":*" start with ":" and "***" has no ":", so all three are
  // skipped. Only the last item, with lone surrogate halves and a 0xFFFF unit, becomes a row.
  const Case cases[] = {
      {u"FontSizes", many, 20000},
      {u"FontSizes", separators, 0},
      {u"FontSizes", u":::;***;:*;\xD800:\xDFFF*\xFFFF", 1},
      {u"FontSizes", longItem + u":" + longItem, 1},
      {u"ColumnWidths", separators, 0},
      {u"ColumnWidths", longItem, 1},
      {u"RowHeights", many, 20000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.name) + " of " + std::to_string(c.stored.size()) + " characters");
    // All three maps are emptied so that only the case's map holds data.
    CRegistry::WriteString(kProduct, u"FontSizes", u"");
    CRegistry::WriteString(kProduct, u"ColumnWidths", u"");
    CRegistry::WriteString(kProduct, u"RowHeights", u"");
    CRegistry::WriteString(kProduct, c.name, c.stored);
    std::u16string shown;
    if (c.name == u"FontSizes") {
      EXPECT_EQ(Fonts([&](SimDialog& d) {
                  EXPECT_EQ(d.List(IDC_FONT_LIST)->ItemCount(), c.rows);
                  AddFont(d, u"13", u"1");  // placed by value among rows of any text
                  d.Click(id::Ok);
                }),
                id::Ok);
      // The map read back holds every shown row plus the one added.
      EXPECT_EQ(options::ParseFontSizes(String(c.name)).size(), static_cast<std::size_t>(c.rows) + 1);
    } else {
      EXPECT_EQ(Sizes([&](SimDialog& d) {
                  EXPECT_EQ(d.List(c.name == u"ColumnWidths" ? IDC_WIDTH_LIST : IDC_HEIGHT_LIST)->ItemCount(), c.rows);
                  d.Click(id::Ok);
                }),
                id::Ok);
      // Stored back, the sizes map still splits into exactly the rows shown.
      EXPECT_EQ(options::SplitMapText(String(c.name)).size(), static_cast<std::size_t>(c.rows));
    }
  }
}

}  // namespace
}  // namespace vellicor::testing_options
