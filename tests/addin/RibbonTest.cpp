// The ribbon definition and the automation interface the ribbon calls into.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "AddinFixture.h"
#include "addin/automation/AddinMethods.h"
#include "platform/sim/SimPicture.h"
#include "resources/ButtonBitmap.h"
#include "resources/Ribbon.h"

namespace vellicor::testing {
namespace {

TEST(Ribbon, ExactText) {
  // Line feeds only, no declaration, no line feed after the last line.
  const std::u16string expected =
      u"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\">\n"
      u"<ribbon>\n<tabs>\n"
      u"<tab id=\"VellicorTab\" label=\"Vellicor\">\n"
      u"<group id=\"Zemtra_Vellicor_AutoCAD\" label=\"Vellicor For AutoCAD 2025\">\n"
      u"<button id=\"Vellicor_Finish\" imageMso=\"FileCompatibilityChecker\" size=\"large\" label=\"Finish\" "
      u"onAction=\"OnRibbonFinish\"/>\n"
      u"<button id=\"Vellicor_RangeImport\" imageMso=\"TableInsert\" size=\"large\" label=\"Range Import\" "
      u"onAction=\"OnRibbonRangeImport\"/>\n"
      u"<button id=\"Vellicor_Options\" imageMso=\"PropertySheet\" size=\"large\" label=\"Options\" "
      u"onAction=\"OnRibbonOptions\"/>\n"
      u"<button id=\"Vellicor_Help\" imageMso=\"TentativeAcceptInvitation\" size=\"large\" label=\"Help\" "
      u"onAction=\"OnRibbonHelp\"/>\n"
      u"</group>\n</tab>\n</tabs>\n</ribbon>\n</customUI>";
  // The comparison is exact, so any change of whitespace, attribute order or line ends fails.
  EXPECT_EQ(resources::RibbonXml(), expected);
}

// Every onAction of the ribbon names a method the host can call by name with the control.
TEST(Ribbon, EveryActionIsAnAutomationMethodTakingTheControl) {
  std::string xml = text::ToUtf8(resources::RibbonXml());
  // Captures each onAction value so it can be checked against the dispatch table.
  std::regex action("onAction=\"([^\"]+)\"");
  int count = 0;
  for (std::sregex_iterator it(xml.begin(), xml.end(), action), end; it != end; ++it, ++count) {
    // The lookup is by name, the way the host resolves a ribbon callback.
    const AddinMethod* m = FindAddinMethod(text::FromUtf8((*it)[1].str()));
    ASSERT_NE(m, nullptr) << (*it)[1];
    ASSERT_EQ(m->params.size(), 1u);
    // The single parameter must be the incoming control object.
    EXPECT_EQ(m->params[0].kind, ParamKind::DispatchIn);
  }
  // One action for each of the four buttons.
  EXPECT_EQ(count, 4);
}

class CustomUI : public AddinTest {};

TEST_F(CustomUI, AnswersOnlyFromVersion12WithTheSameTextForAnyRibbon) {
  std::u16string xml = u"untouched";
  // Before connection the call fails and leaves the output untouched.
  EXPECT_EQ(addin_->GetCustomUI(u"Microsoft.Excel.Workbook", &xml), hr::NotImpl);  // 9 before any connection
  EXPECT_EQ(xml, u"untouched");
  // A null output pointer still gives NotImpl here, showing that the version is checked before the
  // pointer.
  EXPECT_EQ(addin_->GetCustomUI(u"", nullptr), hr::NotImpl);  // the version is checked first

  Connect();
  // Once connected, the null pointer is what gets reported.
  EXPECT_EQ(addin_->GetCustomUI(u"", nullptr), hr::Pointer);
  for (std::u16string id : {u"Microsoft.Excel.Workbook", u"", u"anything else"}) {
    std::u16string text;
    EXPECT_EQ(addin_->GetCustomUI(id, &text), hr::Ok);
    // The ribbon id is not checked: every id gets the same XML.
    EXPECT_EQ(text, resources::RibbonXml());
  }
}

TEST(AutomationInterface, MethodsInVtableOrderWithTheirDispids) {
  const std::u16string_view names[] = {
      u"LoadAutoCADImage", u"GetAutoCADImage",     u"OnRibbonFinish",  u"OnRibbonRangeImport", u"OnRibbonOptions",
      u"OnRibbonHelp",     u"InitApp",             u"Vellicor_Finish", u"Vellicor_RangeImport", u"Vellicor_Option",
      u"Vellicor_Help",    u"UninitApp",           u"ImportWorksheet",
  };
  auto methods = AddinMethods();
  ASSERT_EQ(methods.size(), std::size(names));
  for (std::size_t i = 0; i < methods.size(); ++i) {
    // Dispids run from 1 in table order, so the position in the list fixes each dispid.
    EXPECT_EQ(methods[i].dispid, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(methods[i].name, names[i]);
    EXPECT_EQ(MethodHelpString(methods[i]), u"method " + std::u16string(names[i]));
    // The dispid lookup returns the entry in the table itself, not a copy.
    EXPECT_EQ(FindAddinMethod(methods[i].dispid), &methods[i]);
  }
  EXPECT_EQ(FindAddinMethod(u"vellicor_option"), &methods[9]);  // names ignore case
  EXPECT_EQ(FindAddinMethod(u"Vellicor_Options"), nullptr);     // the button id is not a method
  // The first method returns its picture through its second parameter.
  EXPECT_EQ(methods[0].params[1].kind, ParamKind::PictureRetval);
  // ImportWorksheet takes one number.
  EXPECT_EQ(methods[12].params[0].kind, ParamKind::LongIn);
  EXPECT_EQ(IID_IVellicorAddin.ToString(), u"{F335792E-571A-4ACC-A0A4-78BE4B26D927}");
}

class Automation : public AddinTest {};

TEST_F(Automation, InvokeChecksArguments) {
  Connect();
  const Variant one[] = {Variant::Int(1)};
  const Variant text[] = {Variant::String(u"x")};
  // 14 is past the last dispid (13).
  EXPECT_EQ(InvokeAddinMethod(*addin_, 14, {}, nullptr), hr::DispMemberNotFound);
  // Vellicor_Finish (8) takes no argument and ImportWorksheet (13) needs one; either count
  // mismatch is refused.
  EXPECT_EQ(InvokeAddinMethod(*addin_, 8, one, nullptr), hr::DispBadParamCount);
  EXPECT_EQ(InvokeAddinMethod(*addin_, 13, {}, nullptr), hr::DispBadParamCount);
  EXPECT_EQ(InvokeAddinMethod(*addin_, 3, one, nullptr), hr::DispTypeMismatch);  // a number is no control
  // ImportWorksheet wants a number, not text.
  EXPECT_EQ(InvokeAddinMethod(*addin_, 13, text, nullptr), hr::DispTypeMismatch);
  // None of the refused calls reached the import receiver.
  EXPECT_THAT(received_.kinds, ::testing::IsEmpty());
}

TEST_F(Automation, ImportWorksheetSkipsTheDocumentCheckAndTheCommandsDoNot) {
  SetNumber(1, 1, 1);
  auto connector = InstallConnector();
  connector->status = 12;  // an error without "*": the check stops the command silently
  connector->reference = u"failed";
  Connect();

  const Variant zero[] = {Variant::Int(0)};
  // Called through dispatch, ImportWorksheet imports right away without asking the connector
  // anything.
  EXPECT_EQ(InvokeAddinMethod(*addin_, 13, zero, nullptr), hr::Ok);
  EXPECT_THAT(connector->calls, ::testing::IsEmpty());
  EXPECT_THAT(received_.kinds, ::testing::ElementsAre("size 1 1", "cell", "status 1"));

  received_.kinds.clear();
  const Variant control[] = {Variant::Object(nullptr)};
  // The ribbon handlers (3, 4) and the direct entries (8, 9) for Finish and Range Import each run
  // the check once. That gives four lookups and no import, because the check stops.
  for (std::int32_t dispid : {3, 4, 8, 9}) {
    // The ribbon handlers take the control; the direct entries take no argument.
    std::span<const Variant> args = dispid <= 4 ? std::span<const Variant>(control) : std::span<const Variant>();
    EXPECT_EQ(InvokeAddinMethod(*addin_, dispid, args, nullptr), hr::Ok) << dispid;
  }
  EXPECT_EQ(connector->calls.size(), 4u);
  EXPECT_THAT(received_.kinds, ::testing::IsEmpty());

  connector->status = 0;
  connector->reference = u"pw://doc";
  connector->calls.clear();
  // No dialog driver is armed here, and the test expects the dialog to end up closed. The close
  // box still counts as a go-ahead.
  EXPECT_EQ(addin_->Vellicor_RangeImport(), hr::Ok);  // the dialog is closed: the import still runs
  EXPECT_THAT(received_.kinds, ::testing::ElementsAre("size 1 1", "cell", "status 1"));
}

TEST_F(Automation, CommandsAnswerSOkWhateverHappened) {
  // Not connected: the import refuses (no application) and says nothing; the answers stay S_OK.
  for (const auto& m : AddinMethods()) {
    // Dispids 1 and 2 return a status for their picture, so they are left out of the S_OK rule.
    if (m.dispid <= 2) continue;  // the picture methods answer for their picture
    // Every parameter starts Empty; only the methods that check their argument type get a typed
    // value.
    std::vector<Variant> args(InParameterCount(m), Variant::Empty());
    if (m.dispid == 13) args[0] = Variant::Int(1);
    if (m.dispid == 7) args[0] = Variant::Object(nullptr);  // InitApp without an application: reported
    EXPECT_EQ(InvokeAddinMethod(*addin_, m.dispid, args, nullptr), hr::Ok) << text::ToUtf8(m.name);
  }
  // InitApp's report is the only message; the unconnected commands fail without a word.
  EXPECT_THAT(MessageTexts(), ::testing::ElementsAre(u"Can't get the application object."));
  // Help is opened by both OnRibbonHelp and Vellicor_Help.
  EXPECT_EQ(sim_.shell.opened.size(), 2u);  // both help entry points
}

TEST_F(Automation, PictureMethods) {
  Variant result;
  const Variant id[] = {Variant::String(u"any")};
  // Any id string gives the same picture.
  ASSERT_EQ(InvokeAddinMethod(*addin_, 1, id, &result), hr::Ok);
  auto* picture = dynamic_cast<platform::sim::SimPicture*>(result.ToObject().get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Info().width, 32);
  EXPECT_EQ(picture->Info().height, 32);
  // The button picture is 32 by 32 pixels at 32 bits per pixel.
  EXPECT_EQ(picture->Info().bitsPerPixel, 32);

  DispatchPtr out;
  EXPECT_EQ(addin_->GetAutoCADImage(nullptr, out), hr::Ok);
  EXPECT_NE(out, nullptr);

  // Bytes the loader refuses: its answer, no picture.
  sim_.resources.Set(resources::kButtonImageType, resources::kButtonImageId, std::vector<std::byte>(10));
  // The loader's refusal code is passed back and no picture is returned.
  EXPECT_EQ(addin_->LoadAutoCADImage(u"", out), platform::sim::CTL_E_INVALIDPICTURE);
  EXPECT_EQ(out, nullptr);
  // A resource that does not load: S_OK without a picture.
  sim_.resources.MakeUnloadable(resources::kButtonImageType, resources::kButtonImageId);
  // A resource that cannot be loaded still answers S_OK, with out left null.
  EXPECT_EQ(addin_->LoadAutoCADImage(u"", out), hr::Ok);
  EXPECT_EQ(out, nullptr);
  // No resource: S_FALSE without a picture.
  sim_.resources.Remove(resources::kButtonImageType, resources::kButtonImageId);
  const Variant control[] = {Variant::Object(nullptr)};
  // With the resource removed, the dispatch call answers S_FALSE and the result holds no object.
  EXPECT_EQ(InvokeAddinMethod(*addin_, 2, control, &result), hr::False);
  EXPECT_EQ(result.ToObject(), nullptr);
}

}  // namespace
}  // namespace vellicor::testing
