/*
 * Keeps the ribbon markup as one constant UTF-16 string: a custom tab holding one group of four
 * large buttons. Each button's onAction attribute names the automation method the host invokes
 * when the button is pressed, so renaming one of those methods means changing the attribute here
 * as well.
 */
#include "resources/Ribbon.h"

namespace vellicor::resources {

namespace {
// Every onAction names a method of the add-in's automation interface (the host calls it by
// name through IDispatch).
constexpr std::u16string_view kRibbon =
    u"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\">\n"
    u"<ribbon>\n"
    u"<tabs>\n"
    u"<tab id=\"VellicorTab\" label=\"Vellicor\">\n"
    u"<group id=\"Zemtra_Vellicor_AutoCAD\" label=\"Vellicor For AutoCAD 2025\">\n"
    u"<button id=\"Vellicor_Finish\" imageMso=\"FileCompatibilityChecker\" size=\"large\" label=\"Finish\" onAction=\"OnRibbonFinish\"/>\n"
    u"<button id=\"Vellicor_RangeImport\" imageMso=\"TableInsert\" size=\"large\" label=\"Range Import\" onAction=\"OnRibbonRangeImport\"/>\n"
    u"<button id=\"Vellicor_Options\" imageMso=\"PropertySheet\" size=\"large\" label=\"Options\" onAction=\"OnRibbonOptions\"/>\n"
    u"<button id=\"Vellicor_Help\" imageMso=\"TentativeAcceptInvitation\" size=\"large\" label=\"Help\" onAction=\"OnRibbonHelp\"/>\n"
    u"</group>\n"
    u"</tab>\n"
    u"</tabs>\n"
    u"</ribbon>\n"
    u"</customUI>";
}  // namespace

// The view refers to a constant with static storage, so it stays valid for the whole run of the
// program.
std::u16string_view RibbonXml() { return kRibbon; }

}  // namespace vellicor::resources
