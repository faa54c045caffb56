// The options sheet as a whole: pages created at first activation, the page remembered, OK,
// Cancel and Apply, a refused field, the "Template" button and its menu, Help, the caption.
#include <gmock/gmock.h>

#include "addin/VellicorAddin.h"
#include "options/OptionsSheet.h"
#include "tests/options/OptionsFixture.h"

namespace vellicor::testing_options {
namespace {

using ::testing::ElementsAre;
using namespace resources;

// Drives one sheet through Open's callback: only the page shown at open exists, and on OK only
// pages that were created write their values.
TEST_F(OptionsTest, PagesAreCreatedAtFirstActivationAndOnlyCreatedPagesStore) {
  Open([](SimSheet& s) {
    // Only page 0 has been created so far; page 3 is created the first time its tab is selected,
    // so Page(3) is still null.
    EXPECT_EQ(s.CreationOrder(), std::vector<std::int32_t>{0});
    EXPECT_EQ(s.Page(3), nullptr);
    EXPECT_EQ(s.Page(0)->Template().name, kLayerColorPageName);
    // The doubled ampersand makes the caption show a literal '&' instead of marking an accelerator
    // key.
    EXPECT_EQ(s.Page(0)->Caption(), u"Layer && Color");
    s.ClickOk();
  });
  // The layer page stored; the Other page, never shown, wrote nothing.
  EXPECT_EQ(String(u"BorderLayer"), u"*");
  EXPECT_EQ(String(u"RotationDegree"), u"<none>");
  EXPECT_EQ(String(u"LineSpacing"), u"<none>");
  EXPECT_EQ(Dword(u"ActivePageIndex"), 0);
}

// Each case stores an index, opens the sheet and checks which pages were created and which page is
// active. Page 0 is created first, then the remembered page: a stored 3 creates {0, 3}. A stored
// -2 or 4 falls back to page 0 alone.
TEST_F(OptionsTest, OpensOnTheRememberedPageAfterCreatingTheFirst) {
  struct Case {
    std::int32_t stored;
    std::vector<std::int32_t> created;
    std::int32_t active;
  };
  const Case cases[] = {{3, {0, 3}, 3}, {1, {0, 1}, 1}, {0, {0}, 0}, {-2, {0}, 0}, {4, {0}, 0}};
  for (const auto& c : cases) {
    CRegistry::WriteDword(kProduct, u"ActivePageIndex", c.stored);
    Open([&](SimSheet& s) {
      EXPECT_EQ(s.CreationOrder(), c.created) << c.stored;
      EXPECT_EQ(s.ActiveIndex(), c.active) << c.stored;
      s.ClickOk();
    });
    // OK writes back the page that was really active, so the out-of-range values -2 and 4 are
    // replaced by 0.
    EXPECT_EQ(Dword(u"ActivePageIndex"), c.active) << c.stored;
  }
}

TEST_F(OptionsTest, CancelStoresNothingApplyStoresAndStaysOpen) {
  Open([](SimSheet& s) {
    s.SelectTab(3);
    s.Page(3)->Type(IDC_ROTATION, u"30");
    s.ClickCancel();
  });
  EXPECT_EQ(String(u"RotationDegree"), u"<none>");
  // Page 0 was created at open, yet it wrote nothing either: Cancel stores from no page.
  EXPECT_EQ(String(u"BorderLayer"), u"<none>");

  Open([&](SimSheet& s) {
    s.SelectTab(3);
    s.Page(3)->Type(IDC_ROTATION, u"30");
    EXPECT_TRUE(s.IsApplyEnabled());
    // ClickApply returns true when there were changes to store, and the sheet stays open.
    EXPECT_TRUE(s.ClickApply());
    EXPECT_FALSE(s.Ended());
    EXPECT_EQ(String(u"RotationDegree"), u"30");
    // Apply also stores the active page index, as OK does.
    EXPECT_EQ(Dword(u"ActivePageIndex"), 3);
    // With everything stored, Apply stays disabled until the next edit.
    EXPECT_FALSE(s.IsApplyEnabled());
    EXPECT_FALSE(s.ClickApply());  // nothing left to apply
    // Cancel drops this later edit, while the value applied before it stays.
    s.Page(3)->Type(IDC_ROTATION, u"45");
    s.ClickCancel();
  });
  EXPECT_EQ(String(u"RotationDegree"), u"30");
}

// "ten" is refused whenever the page is left, both by switching tabs and by OK, and each refusal
// shows a message.
TEST_F(OptionsTest, ARefusedFieldOnTheActivePageKeepsTheSheetOpen) {
  Open([&](SimSheet& s) {
    s.SelectTab(3);
    s.Page(3)->Type(IDC_ROTATION, u"ten");
    EXPECT_FALSE(s.SelectTab(0));  // the page does not let go either
    s.ClickOk();
    EXPECT_FALSE(s.Ended());
    // One message for the refused tab, one for OK.
    EXPECT_THAT(Messages(), ElementsAre(u"Please enter a number.", u"Please enter a number."));
    // While the refusal stands, no page stores, not even page 0.
    EXPECT_EQ(String(u"BorderLayer"), u"<none>");
    // Once the field holds a number, OK closes the sheet and every created page stores.
    s.Page(3)->Type(IDC_ROTATION, u"12.5");
    s.ClickOk();
    EXPECT_TRUE(s.Ended());
  });
  EXPECT_EQ(String(u"RotationDegree"), u"12.5");
  EXPECT_EQ(String(u"BorderLayer"), u"*");
}

// Page 0 accepts the typed text while the user works (switching tabs succeeds) but refuses the
// value when storing. That page stores nothing, page 3 still stores, and the sheet still ends with
// OK.
TEST_F(OptionsTest, APageRefusingItsValuesStoresNothingWhileTheOthersStoreAndOkCloses) {
  std::intptr_t result = Open([](SimSheet& s) {
    s.Page(0)->Type(IDC_BORDER_LAYER, u"Walls:1");
    s.SelectTab(3);
    s.Page(3)->Type(IDC_ROTATION, u"90");
    s.ClickOk();
  });
  EXPECT_EQ(result, platform::id::Ok);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(String(u"BorderLayer"), u"<none>");
  EXPECT_EQ(String(u"RotationDegree"), u"90");
}

// TemplateButtonRect puts the button's right edge one button pitch left of OK: the pitch is 357 -
// 276 = 81, so the right edge is 276 - 81 = 195. The width is OK's width plus 40 (75 gives 115, 50
// gives 90), and top and bottom follow OK. The second case shows that the left edge may go below
// zero.
TEST_F(OptionsTest, TemplateButtonLiesLeftOfOkWithOneSlotBetween) {
  struct Case {
    platform::Rect ok, cancel, expected;
  };
  const Case cases[] = {
      {{276, 380, 351, 403}, {357, 380, 432, 403}, {80, 380, 195, 403}},
      {{100, 10, 150, 30}, {160, 10, 210, 30}, {-50, 10, 40, 30}},
  };
  for (const auto& c : cases) EXPECT_EQ(options::TemplateButtonRect(c.ok, c.cancel), c.expected);

  Open([](SimSheet& s) {
    const auto& added = s.Buttons().back();
    EXPECT_EQ(added.id, 32767);
    EXPECT_EQ(added.text, u"Template");
    // In the sheet, the rectangle is computed from the sheet's own OK and Cancel buttons.
    EXPECT_EQ(added.rect, options::TemplateButtonRect(s.ButtonRect(platform::id::Ok), s.ButtonRect(platform::id::Cancel)));
    s.ClickCancel();
  });
}

// The button's caption is a string resource, taken in the user's language like the pages.
TEST_F(OptionsTest, TemplateButtonSpeaksTheUsersLanguage) {
  for (auto [language, caption] : {std::pair{Language::English, u"Template"}, std::pair{Language::Japanese, u"テンプレート"}}) {
    // The language is set before Open so that the button's caption is loaded in that language.
    sim_.resources.language = language;
    Open([caption](SimSheet& s) {
      EXPECT_EQ(s.Buttons().back().text, caption);
      s.ClickCancel();
    });
  }
}

TEST_F(OptionsTest, TemplateMenuOpensAtTheButtonsLowerLeftCorner) {
  // The responder answers every menu with 0, so no item is chosen and no file dialog follows.
  sim_.commonDialogs.menuResponder = [](const platform::sim::MenuCall&) { return std::uint16_t{0}; };
  Open([](SimSheet& s) {
    EXPECT_TRUE(s.ClickButton(32767));
    s.ClickCancel();
  });
  ASSERT_EQ(sim_.commonDialogs.menus.size(), 1u);
  const auto& call = sim_.commonDialogs.menus[0];
  EXPECT_EQ(call.menu, 216);
  EXPECT_EQ(call.popup, 0u);
  // The menu opens at the button's left edge (80) and bottom (403), converted to screen
  // coordinates.
  EXPECT_EQ(call.x, SimSheet::kScreenOrigin.x + 80);
  EXPECT_EQ(call.y, SimSheet::kScreenOrigin.y + 403);
  EXPECT_TRUE(sim_.commonDialogs.fileDialogs.empty());

  const MenuResource* menu = FindMenu(216);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->popups[0].items.size(), 2u);
  EXPECT_EQ(menu->popups[0].items[0].command, 32768);
  EXPECT_EQ(menu->popups[0].items[0].text, u"Load from file");
  EXPECT_EQ(menu->popups[0].items[1].command, 32769);
  EXPECT_EQ(menu->popups[0].items[1].text, u"Save to file");
}

TEST_F(OptionsTest, HelpOpensTheHelpFileBesideTheModule) {
  sim_.shell.modulePath = u"C:\\Tools\\Plug\\Vellicor.dll";
  Open([](SimSheet& s) {
    s.ClickHelp();
    s.ClickCancel();
  });
  // The help file is the module's path with .dll replaced by .chm.
  EXPECT_THAT(sim_.shell.opened, ElementsAre(u"C:\\Tools\\Plug\\Vellicor.chm"));
}

// Only FuncState 1 without global options gives the caption "Current Vellicor Options"; every
// other pair shown keeps "Options".
TEST_F(OptionsTest, OptionsCommandTitlesTheSheetByTheMode) {
  struct Case {
    std::int32_t funcState, useGlobal;
    std::u16string_view caption;
  };
  const Case cases[] = {{0, 0, u"Options"}, {1, 0, u"Current Vellicor Options"}, {1, 1, u"Options"},
                        {2, 0, u"Options"}};
  CVellicorAddin addin;
  for (const auto& c : cases) {
    CRegistry::WriteDword(kProduct, u"FuncState", c.funcState);
    CRegistry::WriteDword(kProduct, u"UseGlobalOption", c.useGlobal);
    CRegistry::ResetRoot();  // the command points the store at the user's maker folder itself
    // The driver runs on each sheet the command shows and presses OK.
    sim_.sheets.driver = [](SimSheet& s) { s.ClickOk(); };
    EXPECT_EQ(addin.Vellicor_Option(), hr::Ok);
    ASSERT_FALSE(sim_.sheets.shown.empty());
    EXPECT_EQ(sim_.sheets.shown.back()->Caption(), c.caption) << c.funcState << c.useGlobal;
  }
  // Mode 1 without global options edits the current table's key.
  CRegistry::WriteDword(kProduct, u"FuncState", 1);
  CRegistry::WriteDword(kProduct, u"UseGlobalOption", 0);
  sim_.sheets.driver = [](SimSheet& s) { s.ClickOk(); };
  // The ribbon handler runs the same command, and OK stores into the current table's key.
  addin.OnRibbonOptions(nullptr);
  EXPECT_EQ(CRegistry::ReadString(options::CurrentTableKey(), u"BorderLayer", u"<none>"), u"*");
}

}  // namespace
}  // namespace vellicor::testing_options
