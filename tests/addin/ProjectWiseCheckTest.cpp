// The document-store check before Finish and Range Import: every branch, every silent path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AddinFixture.h"
#include "drawing/PWConfirmDialog.h"

namespace vellicor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the document check: it runs the check on the simulated host and scripts the user's
// answers. The dialog driver lambda captures only the control, so `document` is a static member
// that the lambda reaches without capturing it.
class ProjectWiseCheck : public AddinTest {
 protected:
  // Every call is a fresh check on the current host and connector state, so a test can change the
  // connector between calls and check again.
  std::int32_t Check() { return CheckProjectWiseDocument(host_->ApplicationObject()); }
  // The user's choice in the confirmation dialog: the control clicked (0: the close box).
  void UserClicks(std::int32_t control) {
    // The driver replaces any earlier one and answers every dialog shown after this call. It reads
    // the document line before it clicks, so tests can compare what the dialog displayed.
    sim_.dialogs.driver = [control](platform::sim::SimDialog& d) {
      document = d.ItemText(resources::IDC_PW_DOCUMENT);
      // ASSERT_TRUE inside this void lambda ends only the lambda on failure, not the test that
      // triggered the dialog.
      if (control) ASSERT_TRUE(d.Click(control));
      else d.Close();
    };
  }
  void AnswerQuestions(int answer) {
    // Every message box gets the same answer whatever its text, style or caption, until another
    // responder replaces this one.
    sim_.ui.responder = [answer](const platform::sim::MessageBoxCall&) { return answer; };
  }
  // Shared by all tests in the process. A test reads it only after UserClicks has armed a driver
  // that writes it.
  static inline std::u16string document;
};

TEST_F(ProjectWiseCheck, WithoutARegisteredConnectorNoHostCallIsMade) {
  // The host call counter is read after the connector is installed, so only calls made by the
  // check itself count.
  InstallConnector(false, true);
  std::uint64_t before = host_->calls;
  EXPECT_EQ(Check(), 6);
  EXPECT_EQ(host_->calls, before);
}

TEST_F(ProjectWiseCheck, SilentGoAheadWhenTheConnectorCannotBeAsked) {
  struct Case {
    const char* name;
    std::function<void(ProjectWiseCheck&)> arrange;
  };
  // Each arrangement breaks one step of the check, from finding the connector to requesting the
  // table path. The expected outcome is always the go-ahead 6 with no report.
  const Case cases[] = {
      {"registered but not loaded", [](ProjectWiseCheck& t) { t.InstallConnector(true, false); }},
      {"loaded without an object",
       [](ProjectWiseCheck& t) { t.InstallConnector(); t.EntryOf(kProjectWiseConnectorProgId).object = Variant::Object(nullptr); }},
      {"an object without the interface", [](ProjectWiseCheck& t) { t.InstallConnector()->answersInterface = false; }},
      {"an object that is no object",
       [](ProjectWiseCheck& t) { t.InstallConnector(); t.EntryOf(kProjectWiseConnectorProgId).object = Variant::Int(3); }},
      {"Workbooks fails",
       [](ProjectWiseCheck& t) { t.InstallConnector(); t.host_->AddFault(Fails(u"Application", host::Member::Workbooks, hr::Fail)); }},
      {"COMAddIns fails",
       [](ProjectWiseCheck& t) { t.InstallConnector(); t.host_->AddFault(Fails(u"Application", host::Member::COMAddIns, hr::Fail)); }},
      {"lookup fails", [](ProjectWiseCheck& t) { t.InstallConnector()->lookupResult = hr::Fail; }},
      {"saving fails",
       [](ProjectWiseCheck& t) {
         // The reference makes lookup report a known document, so the check gets as far as saving
         // the workbook, where the fault hits.
         auto c = t.InstallConnector();
         c->reference = u"pw://doc";
         t.host_->AddFault(Fails(u"Workbook", host::Member::Save, hr::XlBusy));
       }},
      {"document action fails",
       [](ProjectWiseCheck& t) {
         // With a known document, the failing step is the connector's document action that follows
         // the dialog.
         auto c = t.InstallConnector();
         c->reference = u"pw://doc";
         c->actionResult = hr::Fail;
       }},
      {"table path fails",
       [](ProjectWiseCheck& t) {
         // Not-found status sends the check to the question and then to the path request. The
         // failing path request must still end in the go-ahead.
         auto c = t.InstallConnector();
         c->status = kDocumentNotFound;
         c->pathResult = MakeHresult(0x80010108u);
       }},
  };
  // The fixture is shared by all cases, so add-ins, faults and messages left by the previous case
  // are cleared first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_->comAddIns.clear();
    host_->ClearFaults();
    sim_.ui.messages.clear();
    c.arrange(*this);
    EXPECT_EQ(Check(), 6);
    // The low four style bits hold the button set. Any box shown must be the yes/no question,
    // never an informational report.
    for (const auto& m : sim_.ui.messages) EXPECT_EQ(m.style & 0xF, platform::mb::YesNo);  // no report, at most the question
  }
}

TEST_F(ProjectWiseCheck, NoWorkbookOpen) {
  auto empty = standin::HostApplication::Create();
  // A freshly created host has no workbook open, and the connector is installed on it afterwards.
  host_ = empty;
  auto connector = InstallConnector();
  EXPECT_EQ(Check(), 6);
  EXPECT_THAT(connector->calls, IsEmpty());
}

TEST_F(ProjectWiseCheck, KnownDocumentHandBackChoices) {
  struct Case {
    std::int32_t control;  // clicked in the dialog; 0 closes it
    std::u16string action, path;
  };
  // Two action codes split the choices: Check In and update-server share one, while free, Cancel
  // and the close box share the other. A trailing "?" on the path appears only for Check In and
  // free.
  const Case cases[] = {
      {1, u"action pw://doc/7 1010", u"path pw://doc/7?"},                       // Check In
      {resources::IDC_PW_UPDATE_SERVER, u"action pw://doc/7 1010", u"path pw://doc/7"},
      {resources::IDC_PW_FREE, u"action pw://doc/7 1013", u"path pw://doc/7?"},
      {2, u"action pw://doc/7 1013", u"path pw://doc/7"},                        // Cancel
      {0, u"action pw://doc/7 1013", u"path pw://doc/7"},                        // closed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    host_->comAddIns.clear();
    // Reinstalling the connector each round starts its call list empty.
    auto connector = InstallConnector();
    connector->reference = u"pw://doc/7";
    UserClicks(c.control);
    EXPECT_EQ(Check(), 6);
    EXPECT_THAT(connector->calls, ElementsAre(u"lookup", c.action, c.path));
    EXPECT_EQ(document, u"Document: Plan.xlsx");
  }
  // Messages are checked once after all rounds: no choice in the dialog leads to a message box.
  EXPECT_THAT(MessageTexts(), IsEmpty());
}

TEST_F(ProjectWiseCheck, WorkbookIsSavedBeforeTheDialog) {
  auto connector = InstallConnector();
  connector->reference = u"pw://doc";
  // A Save that fails once shows that it came before the dialog: the dialog never appears.
  host_->AddFault(Fails(u"Workbook", host::Member::Save, hr::Fail, 1));
  EXPECT_EQ(Check(), 6);
  EXPECT_THAT(sim_.dialogs.shown, IsEmpty());
  EXPECT_THAT(connector->calls, ElementsAre(u"lookup"));
  // Without the fault the same check shows the dialog after saving.
  EXPECT_EQ(Check(), 6);
  EXPECT_EQ(sim_.dialogs.shown.size(), 1u);
}

TEST_F(ProjectWiseCheck, DialogThatCannotBeShownCountsAsCancelled) {
  auto connector = InstallConnector();
  connector->reference = u"pw://doc";
  sim_.dialogs.failCreate = true;
  // A dialog that fails to be created gives the same call sequence as Cancel or the close box.
  EXPECT_EQ(Check(), 6);
  EXPECT_THAT(connector->calls, ElementsAre(u"lookup", u"action pw://doc 1013", u"path pw://doc"));
}

TEST_F(ProjectWiseCheck, DocumentNotOnTheDataSource) {
  const std::u16string question =
      u"Cannot find Plan.xlsx on the active ProjectWise datasource. Are you sure you want to use the local path of "
      u"the workbook for the imported table?";
  auto connector = InstallConnector();
  connector->status = kDocumentNotFound;
  // The question is built from the workbook name, so a reference returned with not-found status
  // never shows.
  connector->reference = u"ignored";

  AnswerQuestions(platform::id::No);
  EXPECT_EQ(Check(), 7);
  // No stops the check with 7, and the connector is not asked for a path.
  EXPECT_THAT(connector->calls, ElementsAre(u"lookup"));

  connector->calls.clear();
  AnswerQuestions(platform::id::Yes);
  EXPECT_EQ(Check(), 6);
  // Yes makes the check ask for a table path from the workbook's local file path.
  EXPECT_THAT(connector->calls, ElementsAre(u"lookup", u"path C:\\Data\\Plan.xlsx"));
  // The No round above left its question in the list, so this round's question is the second
  // entry.
  ASSERT_EQ(sim_.ui.messages.size(), 2u);
  EXPECT_EQ(sim_.ui.messages[1].text, question);
  EXPECT_EQ(sim_.ui.messages[1].style, platform::mb::YesNo | platform::mb::IconQuestion);
  EXPECT_EQ(sim_.ui.messages[1].caption, u"Vellicor");
}

TEST_F(ProjectWiseCheck, ErrorTextsMarkedForTheUser) {
  struct Case {
    std::u16string text;
    std::u16string shown;
  };
  // Leading asterisks mark text for the user and are stripped, as are trailing periods. Inner
  // periods stay: "***Login failed..." becomes "Login failed" but "*No. 5 failed" is unchanged. A
  // lone "*" leaves empty text, so the question starts with ". ".
  const Case cases[] = {
      {u"*Datasource offline.", u"Datasource offline"},
      {u"***Login failed...", u"Login failed"},
      {u"*No. 5 failed", u"No. 5 failed"},
      {u"*", u""},
  };
  auto connector = InstallConnector();
  // The same error status is used for every case. Only the star on the reference decides between a
  // question and a silent stop.
  connector->status = 7;
  AnswerQuestions(platform::id::Yes);
  for (const auto& c : cases) {
    sim_.ui.messages.clear();
    connector->calls.clear();
    connector->reference = c.text;
    EXPECT_EQ(Check(), 6);
    EXPECT_THAT(MessageTexts(), ElementsAre(c.shown + u". Are you sure you want to use the local path of the workbook "
                                                      u"for the imported table?"));
    EXPECT_THAT(connector->calls, ElementsAre(u"lookup", u"path C:\\Data\\Plan.xlsx"));
  }
  // The last reference stays in place; answering No turns the same question into a stop.
  AnswerQuestions(platform::id::No);
  EXPECT_EQ(Check(), 7);
}

TEST_F(ProjectWiseCheck, SilentStops) {
  struct Case {
    std::int32_t status;
    std::u16string reference;
  };
  // Cases: status 0 with no reference; an error text without a star; status -1; and a star that is
  // not the first character. Each stops with 7 after the lookup alone.
  const Case cases[] = {{0, u""}, {7, u"Datasource offline."}, {-1, u""}, {7, u" *late star"}};
  auto connector = InstallConnector();
  for (const auto& c : cases) {
    connector->calls.clear();
    connector->status = c.status;
    connector->reference = c.reference;
    EXPECT_EQ(Check(), 7);
    EXPECT_THAT(connector->calls, ElementsAre(u"lookup"));
  }
  EXPECT_THAT(MessageTexts(), IsEmpty());
  EXPECT_THAT(sim_.dialogs.shown, IsEmpty());
}

TEST_F(ProjectWiseCheck, CommandsImportOnlyOnGoAhead) {
  // One numeric cell, so an import that does run sends a recognisable size, cell and status
  // sequence.
  SetNumber(1, 1, 1);
  Connect();
  auto connector = InstallConnector();
  connector->status = kDocumentNotFound;
  AnswerQuestions(platform::id::No);
  // The command reports S_OK even though No cancelled it; only the received import messages show
  // the difference.
  EXPECT_EQ(addin_->OnRibbonFinish(nullptr), hr::Ok);
  EXPECT_THAT(received_.kinds, IsEmpty());
  AnswerQuestions(platform::id::Yes);
  EXPECT_EQ(addin_->OnRibbonFinish(nullptr), hr::Ok);
  EXPECT_THAT(received_.kinds, ElementsAre("size 1 1", "cell", "status 1"));
}

}  // namespace
}  // namespace vellicor::testing
