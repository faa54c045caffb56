// Modal dialogs of the UI framework, headless: the confirmation dialog of the document check
// driven as a user would drive it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing/PWConfirmDialog.h"
#include "platform/sim/SimPlatform.h"

namespace vellicor {
namespace {

using platform::sim::SimDialog;

class Dialogs : public ::testing::Test {
 protected:
  // Runs the confirmation dialog with `user` playing the user; returns the choice.
  std::int32_t Run(std::function<void(SimDialog&)> user, std::intptr_t* result = nullptr) {
    sim_.dialogs.driver = std::move(user);
    CVellicorPWConfirmDialog dialog(u"Document: Plan.xlsx");
    std::intptr_t r = dialog.DoModal();
    if (result) *result = r;
    return dialog.Choice();
  }
  platform::sim::SimPlatform sim_;
};

TEST_F(Dialogs, ConfirmationDialogFromItsTemplate) {
  Run([](SimDialog& d) {
    EXPECT_EQ(d.Template().number, 215);
    EXPECT_EQ(d.Caption(), u"Vellicor for ProjectWise");
    EXPECT_EQ(d.ItemText(219), u"Document: Plan.xlsx");
    EXPECT_EQ(d.ItemText(1), u"Check In");
    EXPECT_EQ(d.ItemText(238), u"Update Server Copy");
    EXPECT_EQ(d.ItemText(240), u"Free");
    EXPECT_EQ(d.ItemText(2), u"Cancel");
    d.Close();
  });
}

TEST_F(Dialogs, FourChoices) {
  struct Case {
    std::function<void(SimDialog&)> user;
    std::int32_t choice;
    std::intptr_t result;
  };
  const Case cases[] = {
      {[](SimDialog& d) { d.Click(1); }, 1009, platform::id::Ok},
      {[](SimDialog& d) { d.PressEnter(); }, 1009, platform::id::Ok},  // Check In is the default button
      {[](SimDialog& d) { d.Click(238); }, 1010, platform::id::Ok},
      {[](SimDialog& d) { d.Click(240); }, 1012, platform::id::Ok},
      {[](SimDialog& d) { d.Click(2); }, 1013, platform::id::Cancel},
      {[](SimDialog& d) { d.Close(); }, 1013, platform::id::Cancel},
      {[](SimDialog& d) { d.Click(219); }, 1013, platform::id::Cancel},  // a static text sends nothing
      {nullptr, 1013, platform::id::Cancel},                             // nobody answers: closed
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::intptr_t result = 0;
    EXPECT_EQ(Run(cases[i].user, &result), cases[i].choice) << i;
    EXPECT_EQ(result, cases[i].result) << i;
  }
}

TEST_F(Dialogs, ControlsSendOnlyWhileTheyCan) {
  std::vector<bool> sent;
  Run([&](SimDialog& d) {
    d.EnableItem(240, false);
    sent.push_back(d.Click(240));  // disabled: nothing is sent
    d.ShowItem(238, false);
    sent.push_back(d.Click(238));  // hidden
    sent.push_back(d.Click(999));  // no such control
    sent.push_back(d.Click(1));
    sent.push_back(d.Click(2));  // the dialog has ended
  });
  EXPECT_EQ(sent, (std::vector<bool>{false, false, false, true, false}));
  ASSERT_EQ(sim_.dialogs.shown.size(), 1u);
  EXPECT_EQ(sim_.dialogs.shown[0]->Result(), platform::id::Ok);
  EXPECT_FALSE(sim_.dialogs.shown[0]->Abandoned());
}

TEST_F(Dialogs, NoDialogSystemOrNoTemplate) {
  sim_.dialogs.failCreate = true;
  std::intptr_t result = 0;
  EXPECT_EQ(Run([](SimDialog&) {}, &result), 1013);
  EXPECT_EQ(result, -1);

  platform::CDialog missing(resources::FindDialog(std::uint16_t{9999}));
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(resources::FindDialog(std::u16string_view{}), nullptr);  // numbered templates have no name
}

// A dialog whose handler refuses to close: the headless backend ends it and says so.
TEST_F(Dialogs, AbandonedDialogIsEndedAndMarked) {
  class Stubborn : public platform::CDialog {
   public:
    Stubborn() : CDialog(resources::FindDialog(resources::IDD_PW_CONFIRM)) {}
   protected:
    void OnCancel() override {}
  } dialog;
  EXPECT_EQ(dialog.DoModal(), platform::id::Cancel);
  EXPECT_TRUE(sim_.dialogs.shown.back()->Abandoned());
}

}  // namespace
}  // namespace vellicor
