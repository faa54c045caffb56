// Connection, disconnection and destruction of the add-in object, and every report of their
// failure handling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AddinFixture.h"
#include "addin/automation/AutomationObject.h"
#include "import/Protocol.h"

namespace vellicor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lifecycle : public AddinTest {};

TEST_F(Lifecycle, VersionTextDecidesTheVersionAndTheRibbon) {
  struct Case {
    std::u16string text;
    std::int32_t version;
    HRESULT ribbon;
  };
  const Case cases[] = {
      {u"11.0", 11, hr::NotImpl}, {u"12.0", 12, hr::Ok}, {u"16.0", 16, hr::Ok}, {u"9.0", 9, hr::NotImpl},
      {u"14.7", 14, hr::Ok},
      // No number: the version stays as it was (9) and the add-in still connects, without a ribbon.
      {u"Excel", 9, hr::NotImpl}, {u"", 9, hr::NotImpl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text::ToUtf8(c.text));
    // A fresh add-in per case, so a version read by one case cannot carry into the next, and 9 is
    // what a new object starts with.
    CVellicorAddin addin;
    host_->version = c.text;
    EXPECT_EQ(addin.OnConnection(host_->ApplicationObject(), nullptr), hr::Ok);
    EXPECT_EQ(addin.ExcelVersion(), c.version);
    // GetCustomUI leaves the text as it was whenever it refuses, and fills it only when it returns
    // Ok.
    std::u16string xml = u"untouched";
    EXPECT_EQ(addin.GetCustomUI(u"Microsoft.Excel.Workbook", &xml), c.ribbon);
    EXPECT_EQ(xml == u"untouched", c.ribbon != hr::Ok);
    // The hidden signal window's object is made whether or not there is a ribbon.
    EXPECT_NE(addin.SignalDialog(), nullptr);
    addin.OnDisconnection();
  }
  EXPECT_THAT(MessageTexts(), IsEmpty());
}

// Only the leading number counts, and its fraction is cut toward zero ("-0.5" gives 0); an
// exponent is read ("1e1" gives 10); values beyond a 32-bit int, such as 3000000000 (above
// 2147483647), and "nan" give nullopt.
TEST(HostVersion, ParsesTheLeadingDecimalNumber) {
  struct Case {
    std::u16string text;
    std::optional<std::int32_t> version;
  };
  const Case cases[] = {
      {u"16.0", 16}, {u"12.9", 12}, {u"  11.0", 11}, {u"+14.0", 14}, {u"16.0.17928", 16}, {u"1e1", 10},
      {u"-0.5", 0},  {u"15abc", 15}, {u"abc", std::nullopt}, {u"", std::nullopt}, {u".", std::nullopt},
      {u"nan", std::nullopt}, {u"1e300", std::nullopt}, {u"3000000000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHostVersion(c.text), c.version) << text::ToUtf8(c.text);
}

TEST_F(Lifecycle, ConnectionPublishesTheAutomationObjectOnTheAddinEntry) {
  ASSERT_EQ(addin_->OnConnection(host_->ApplicationObject(), OwnEntry()), hr::Ok);
  // What a macro or the companion reaches as COMAddIns("Vellicor.Vellicor2025").Object.
  DispatchPtr published = host_->ApplicationObject()
                              ->GetObject(host::Member::COMAddIns)
                              ->Call(host::Member::Item, {Variant::String(std::u16string(kProgId))})
                              .ToObject()
                              ->GetObject(host::Member::Object);
  // The published object must be the add-in's own automation object, and it must point back at
  // addin_.
  auto* automation = dynamic_cast<AddinAutomation*>(published.get());
  ASSERT_NE(automation, nullptr);
  EXPECT_EQ(automation->Addin(), addin_.get());
  EXPECT_EQ(automation->CallMethod(u"Vellicor_Help", {}), hr::Ok);
  EXPECT_EQ(sim_.shell.opened.size(), 1u);
  // A name the automation object does not know gives DispUnknownName, not a failure of the call.
  EXPECT_EQ(automation->CallMethod(u"NoSuchMethod", {}), hr::DispUnknownName);

  // Once the add-in object is gone the published object reaches nothing.
  addin_.reset();
  // The automation object outlives the add-in; it is told of the destruction and then answers
  // kObjectDisconnected instead of reaching freed memory.
  EXPECT_EQ(automation->Addin(), nullptr);
  EXPECT_EQ(automation->CallMethod(u"Vellicor_Help", {}), kObjectDisconnected);
}

TEST_F(Lifecycle, InitAppConnectsWithoutPublishing) {
  DispatchPtr entry = OwnEntry();
  // InitApp does the connection's setup without an add-in entry.
  EXPECT_EQ(addin_->InitApp(host_->ApplicationObject()), hr::Ok);
  EXPECT_EQ(addin_->Application() != nullptr, true);
  EXPECT_EQ(addin_->ExcelVersion(), 16);
  EXPECT_NE(addin_->SignalDialog(), nullptr);
  // The add-in entry's object stays empty, since nothing is published.
  EXPECT_EQ(EntryOf(kProgId).object.ToObject(), nullptr);  // nothing published
}

// A second InitApp reads the version and options again but keeps the first hidden window.
TEST_F(Lifecycle, InitAppTwiceRereadsButCreatesOneHiddenWindow) {
  OpenCompanion();
  std::size_t before = sim_.windows.WindowCount();
  ASSERT_EQ(addin_->InitApp(host_->ApplicationObject()), hr::Ok);
  CSignalDialog* first = addin_->SignalDialog();
  EXPECT_EQ(addin_->SupportWMF(), 1);

  auto other = standin::HostApplication::Create();
  other->version = u"15.0";
  SetOption(u"SupportWMF", 0);
  ASSERT_EQ(addin_->InitApp(other->ApplicationObject()), hr::Ok);
  EXPECT_EQ(addin_->SignalDialog(), first);
  // `before` already counts the companion's window, so +1 means both InitApp calls together made
  // one window.
  EXPECT_EQ(sim_.windows.WindowCount(), before + 1);
  EXPECT_EQ(addin_->ExcelVersion(), 15);
  EXPECT_EQ(addin_->SupportWMF(), 0);
  EXPECT_EQ(addin_->Application()->Get(host::Member::Version).ToString(), u"15.0");
}

// The first good connection to a 12.0 host sets version 12; a case that fails before reading the
// version leaves 12, and only the hidden-window case reads 16 from the current host.
TEST_F(Lifecycle, ReportsOfAFailedConnection) {
  struct Case {
    const char* name;
    std::function<void(Lifecycle&)> arrange;
    std::function<DispatchPtr(Lifecycle&)> application, instance;
    HRESULT result;
    std::u16string report;
    bool keepsApplication, readsVersion;
  };
  auto app = [](Lifecycle& t) { return t.host_->ApplicationObject(); };
  auto none = [](Lifecycle&) { return DispatchPtr(); };
  const Case cases[] = {
      // An add-in entry without the COMAddIn interface counts as an invalid pointer.
      {"instance without COMAddIn", {}, app, app, hr::False, u"Failed to add the toolbar: Invalid pointer: 153", true, false},
      {"no application interface", {}, [](Lifecycle& t) { return t.OwnEntry(); }, none, hr::False,
       u"Can't get the application object.", false, false},
      {"no application at all", {}, none, none, hr::False, u"Can't get the application object.", false, false},
      {"Version fails", [](Lifecycle& t) { t.host_->AddFault(Fails(u"Application", host::Member::Version, hr::Fail)); }, app, none,
       hr::False, u"Failed to add the toolbar: Unspecified error: 153", true, false},
      {"publishing fails",
       [](Lifecycle& t) { t.host_->AddFault(Fails(u"COMAddIn", host::Member::Object, MakeHresult(0x80004005u))); }, app,
       [](Lifecycle& t) { return t.OwnEntry(); }, hr::False, u"Failed to add the toolbar: Unspecified error: 153", true,
       false},
      {"hidden window fails", [](Lifecycle& t) { t.sim_.windows.failCreate = true; }, app, none, hr::Ok,
       u"Can't initialize Vellicor add-in.", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // host_ and sim_ are shared by the loop, so faults, window failure, messages and version are
    // reset for each case.
    host_->ClearFaults();
    sim_.windows.failCreate = false;
    sim_.ui.messages.clear();
    host_->version = u"16.0";
    CVellicorAddin addin;
    // A first good connection to a 12.0 host shows what a failed one keeps.
    auto older = standin::HostApplication::Create();
    older->version = u"12.0";
    ASSERT_EQ(addin.OnConnection(older->ApplicationObject(), nullptr), hr::Ok);
    addin.OnDisconnection();
    // Faults are added after the good connection so that only the connection under test meets
    // them.
    if (c.arrange) c.arrange(*this);

    // Each failure shows exactly one exclamation message captioned "Vellicor"; keepsApplication
    // tells whether the application was taken before the failure.
    EXPECT_EQ(addin.OnConnection(c.application(*this), c.instance(*this)), c.result);
    ASSERT_EQ(sim_.ui.messages.size(), 1u);
    EXPECT_EQ(sim_.ui.messages[0].text, c.report);
    EXPECT_EQ(sim_.ui.messages[0].caption, u"Vellicor");
    EXPECT_EQ(sim_.ui.messages[0].style, platform::mb::Ok | platform::mb::IconExclamation);
    EXPECT_EQ(addin.Application() != nullptr, c.keepsApplication);
    EXPECT_EQ(addin.ExcelVersion(), c.readsVersion ? 16 : 12);
    // The step marker ends at 153 in every case.
    EXPECT_EQ(addin.StepMarker(), 153);
  }
}

TEST_F(Lifecycle, HiddenWindowThatFailedStaysWithoutAWindow) {
  sim_.windows.failCreate = true;
  ASSERT_EQ(addin_->OnConnection(host_->ApplicationObject(), nullptr), hr::Ok);
  ASSERT_NE(addin_->SignalDialog(), nullptr);
  // The window's creation failed, so the signal object exists with no window, and one message
  // reports it.
  EXPECT_EQ(addin_->SignalDialog()->Window(), platform::kNoWindow);
  sim_.windows.failCreate = false;
  // Reconnecting does not retry the window, so it stays without one and no second message comes.
  ASSERT_EQ(addin_->OnConnection(host_->ApplicationObject(), nullptr), hr::Ok);  // nothing is created again
  EXPECT_EQ(addin_->SignalDialog()->Window(), platform::kNoWindow);
  EXPECT_EQ(MessageTexts().size(), 1u);
}

// A host object whose calls fail with something that is no COM error.
class BrokenApplication final : public Dispatch {
 public:
  // Every call throws a standard exception, not a ComError, so only the catch-all handler can take
  // it.
  Variant Invoke(host::Member, DispKind, std::span<const Variant>) override { throw std::runtime_error("broken"); }
  // Answers every interface with itself, so the connection gets past its queries to the first
  // Invoke.
  HRESULT Query(HostInterface, std::shared_ptr<Dispatch>& out) override {
    out = shared_from_this();
    return hr::Ok;
  }
};

TEST_F(Lifecycle, AnyOtherFailureOfTheConnection) {
  EXPECT_EQ(addin_->OnConnection(std::make_shared<BrokenApplication>(), nullptr), hr::False);
  // The catch-all handler reports it and OnConnection returns False.
  EXPECT_THAT(MessageTexts(), ElementsAre(u"Unknown fatal error raised: 153."));
}

TEST_F(Lifecycle, DisconnectionWithoutACompanionSendsNothing) {
  Connect(false);
  platform::WindowHandle hidden = addin_->SignalDialog()->Window();
  // The hidden window knows only a companion that was there when the connection was made.
  OpenCompanion();  // started after the connection: not known to the hidden window
  ASSERT_TRUE(sim_.windows.IsWindow(hidden));
  // Disconnection destroys the hidden window and drops its object but sends nothing, and the
  // application is kept.
  EXPECT_EQ(addin_->OnDisconnection(), hr::Ok);
  EXPECT_THAT(received_.kinds, IsEmpty());
  EXPECT_FALSE(sim_.windows.IsWindow(hidden));
  EXPECT_EQ(addin_->SignalDialog(), nullptr);
  EXPECT_NE(addin_->Application(), nullptr);  // kept until the object goes
}

TEST_F(Lifecycle, DisconnectionTellsAKnownCompanionBeforeTheWindowGoes) {
  bool windowAliveAtStatus = false;
  platform::WindowHandle hidden = platform::kNoWindow;
  // Records whether the hidden window still existed while the companion heard the status.
  sim_.windows.CreateTitledWindow(kCompanionWindowTitle, [&](const platform::WindowMessage& m) -> std::intptr_t {
    if (m.message == MSG_IMPORT_STATUS) {
      received_.kinds.push_back("status " + std::to_string(m.lParam));
      windowAliveAtStatus = sim_.windows.IsWindow(hidden);
    }
    return 0;
  });
  Connect(false);
  hidden = addin_->SignalDialog()->Window();
  EXPECT_EQ(addin_->UninitApp(), hr::Ok);
  // Exactly one status, value 2, is sent, and it is sent before the hidden window is destroyed.
  EXPECT_THAT(received_.kinds, ElementsAre("status 2"));
  EXPECT_TRUE(windowAliveAtStatus);
  EXPECT_FALSE(sim_.windows.IsWindow(hidden));

  // A new connection creates a new hidden window.
  Connect(false);
  ASSERT_NE(addin_->SignalDialog(), nullptr);
  EXPECT_TRUE(sim_.windows.IsWindow(addin_->SignalDialog()->Window()));
  EXPECT_NE(addin_->SignalDialog()->Window(), hidden);
}

TEST_F(Lifecycle, CompanionThatDisconnectsUsWhileHearingTheStatus) {
  sim_.windows.CreateTitledWindow(kCompanionWindowTitle, [&](const platform::WindowMessage& m) -> std::intptr_t {
    // The nested UninitApp runs while OnDisconnection is still sending; the outer call must still
    // return Ok and end with no signal object.
    if (m.message == MSG_IMPORT_STATUS) addin_->UninitApp();
    return 0;
  });
  Connect(false);
  EXPECT_EQ(addin_->OnDisconnection(), hr::Ok);
  EXPECT_EQ(addin_->SignalDialog(), nullptr);
}

TEST_F(Lifecycle, FailuresOfTheDisconnection) {
  struct Case {
    std::function<void()> thrower;
    std::u16string report;
  };
  // A ComError is reported with its system text; any other exception gets a generic text; both
  // make OnDisconnection return False.
  const Case cases[] = {
      {[] { throw ComError(hr::AccessDenied); }, u"Failed to disconnect from Excel: Access is denied."},
      {[] { throw std::runtime_error("x"); }, u"Unknown fatal error in ondisconnect."},
  };
  for (const auto& c : cases) {
    sim_.ui.messages.clear();
    CVellicorAddin addin;
    // A companion whose window procedure fails inside our send.
    auto companion = sim_.windows.CreateTitledWindow(kCompanionWindowTitle, [&](const platform::WindowMessage& m) -> std::intptr_t {
      if (m.message == MSG_IMPORT_STATUS) c.thrower();
      return 0;
    });
    ASSERT_EQ(addin.OnConnection(host_->ApplicationObject(), nullptr), hr::Ok);
    EXPECT_EQ(addin.OnDisconnection(), hr::False);
    EXPECT_THAT(MessageTexts(), ElementsAre(c.report));
    // Destroys this case's companion so that the next case's window is the only one with the
    // title.
    sim_.windows.DestroyWindow(companion);
  }
}

TEST_F(Lifecycle, HiddenWindowNeverCallsADestroyedObject) {
  Connect();
  platform::WindowHandle hidden = addin_->SignalDialog()->Window();
  // Destruction without disconnection must still destroy the hidden window.
  addin_.reset();  // released without a disconnection
  EXPECT_FALSE(sim_.windows.IsWindow(hidden));
  // Sending to a destroyed handle returns 0 and reaches no handler, so the add-in's freed memory
  // is never called.
  EXPECT_EQ(sim_.windows.SendMessage(hidden, MSG_IMPORT_REQUEST, 0, 1), 0);
  EXPECT_THAT(received_.kinds, IsEmpty());  // not even the unloading status
}

TEST_F(Lifecycle, MarkersOfConnectionAndDisconnectionAndTheSessionEnd) {
  SetNumber(1, 1, 1);
  SetOption(u"LogImport", 1);
  Connect();
  // With LogImport set the import opens the log that takes the markers below.
  ASSERT_EQ(Import(), 0);  // opens the log
  ASSERT_EQ(addin_->OnConnection(host_->ApplicationObject(), nullptr), hr::Ok);
  // Reconnecting leaves the step marker at 153.
  EXPECT_EQ(addin_->StepMarker(), 153);
  ASSERT_EQ(addin_->OnDisconnection(), hr::Ok);
  EXPECT_EQ(addin_->StepMarker(), 153);  // disconnection writes markers only
  addin_.reset();
  std::u16string log = LogText();
  // Each marker line names a source file and a number; the session-end line, written when the
  // object is destroyed, closes the log.
  const std::u16string tail =
      u"VellicorAddin.cpp: 150\r\n"
      u"VellicorAddin.cpp: 452\r\nVellicorAddin.cpp: 463\r\nVellicorAddin.cpp: 472\r\nVellicorAddin.cpp: 487\r\n"
      u"Session end: December 10, 2025 20:14:05\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(Lifecycle, AnswersOfTheOtherExtensibilityCalls) {
  // Only OnStartupComplete answers Ok; the other two report NotImpl.
  EXPECT_EQ(addin_->OnAddInsUpdate(), hr::NotImpl);
  EXPECT_EQ(addin_->OnStartupComplete(), hr::Ok);
  EXPECT_EQ(addin_->OnBeginShutdown(), hr::NotImpl);
}

}  // namespace
}  // namespace vellicor::testing
