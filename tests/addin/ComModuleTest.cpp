// The class factory, the interface table and the counts that decide whether the library may be
// unloaded.
#include <gtest/gtest.h>

#include "addin/com/AddinObject.h"
#include "addin/com/ClassFactory.h"
#include "addin/com/ComModule.h"
#include "base/com/Identifiers.h"
#include "drawing/PWConfirmDialog.h"
#include "base/text/Utf16.h"
#include "options/SettingsStore.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/host/HostApplication.h"

namespace vellicor {
namespace {

// ComModule is one instance shared by every test, so each test must start and end with no locks; a
// reference a test forgets fails it in TearDown.
class ComModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ComModule::Instance().LockCount(), 0); }
  void TearDown() override { EXPECT_EQ(ComModule::Instance().LockCount(), 0); }
  platform::sim::SimPlatform sim_;
};

TEST_F(ComModuleTest, FactoryOnlyForTheAddinClass) {
  ClassFactory* factory = nullptr;
  // A class other than the add-in's is refused, and the out pointer stays null.
  EXPECT_EQ(ClassFactory::GetClassObject(IID_IDispatch, IID_IClassFactory, factory), hr::ClassNotAvailable);
  EXPECT_EQ(factory, nullptr);
  // The right class asked for an interface the factory lacks gives NoInterface.
  EXPECT_EQ(ClassFactory::GetClassObject(CLSID_VellicorAddin, IID_IDispatch, factory), hr::NoInterface);

  ClassFactory* first = nullptr;
  ASSERT_EQ(ClassFactory::GetClassObject(CLSID_VellicorAddin, IID_IClassFactory, first), hr::Ok);
  ASSERT_EQ(ClassFactory::GetClassObject(CLSID_VellicorAddin, IID_IUnknown, factory), hr::Ok);
  // Both requests hand back the same factory object, each adding a reference.
  EXPECT_EQ(factory, first);  // one shared factory
  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::False);  // a client holds the factory
  factory->Release();
  first->Release();
  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::Ok);
  // The extra release does not push the count below zero, so it stays at 0.
  first->Release();  // one release too many changes nothing
  EXPECT_EQ(ComModule::Instance().LockCount(), 0);
}

TEST_F(ComModuleTest, ObjectsAndServerLocksKeepTheLibraryLoaded) {
  ClassFactory* factory = nullptr;
  ASSERT_EQ(ClassFactory::GetClassObject(CLSID_VellicorAddin, IID_IClassFactory, factory), hr::Ok);

  AddinObject* object = nullptr;
  AddinInterface which{};
  // Aggregation is refused unless IUnknown is asked for, as the successful aggregated call below
  // shows.
  EXPECT_EQ(factory->CreateInstance(true, IID_IVellicorAddin, object, which), hr::ClassNoAggregation);
  EXPECT_EQ(factory->CreateInstance(false, IID_IClassFactory, object, which), hr::NoInterface);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(factory->CreateInstance(false, IID__IDTExtensibility2, object, which), hr::Ok);
  EXPECT_EQ(which, AddinInterface::DTExtensibility2);
  // A new object starts with exactly the one reference handed to the caller.
  EXPECT_EQ(object->RefCount(), 1u);
  AddinObject* aggregated = nullptr;
  ASSERT_EQ(factory->CreateInstance(true, IID_IUnknown, aggregated, which), hr::Ok);
  factory->Release();

  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::False);
  aggregated->Release();
  // The aggregated object is gone, but `object` still holds the module.
  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::False);
  object->Release();  // destroys it
  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::Ok);

  ASSERT_EQ(ClassFactory::GetClassObject(CLSID_VellicorAddin, IID_IClassFactory, factory), hr::Ok);
  // LockServer counts apart from references: after the factory's release the lock alone keeps the
  // library.
  factory->LockServer(true);
  factory->Release();
  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::False);
  factory->LockServer(false);
  // An unlock with no lock held leaves the count at zero.
  factory->LockServer(false);  // not locked: ignored
  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::Ok);

  // An open dialog of the UI framework keeps the library too.
  {
    // The dialog holds the module for as long as the object lives; leaving the scope frees it.
    CVellicorPWConfirmDialog dialog(u"Document: x");
    EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::False);
  }
  EXPECT_EQ(ComModule::Instance().CanUnloadNow(), hr::Ok);
}

TEST_F(ComModuleTest, InterfaceTableAndErrorInfo) {
  struct Case {
    Guid iid;
    std::optional<AddinInterface> which;
    HRESULT errorInfo;
  };
  // IUnknown is found but supports no error info; only IVellicorAddin answers Ok; interfaces
  // outside the table give nullopt.
  const Case cases[] = {
      {IID_IUnknown, AddinInterface::Unknown, hr::False},
      {IID_IVellicorAddin, AddinInterface::VellicorAddin, hr::Ok},
      {IID_ISupportErrorInfo, AddinInterface::SupportErrorInfo, hr::False},
      {IID_IDispatch, AddinInterface::Dispatch, hr::False},
      {IID__IDTExtensibility2, AddinInterface::DTExtensibility2, hr::False},
      {IID_IRibbonExtensibility, AddinInterface::RibbonExtensibility, hr::False},
      {IID_IClassFactory, std::nullopt, hr::False},
      {IID_IProjectWiseConnector, std::nullopt, hr::False},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddinObject::FindInterface(c.iid), c.which) << text::ToUtf8(c.iid.ToString());
    EXPECT_EQ(AddinObject::InterfaceSupportsErrorInfo(c.iid), c.errorInfo);
  }
  auto table = AddinObject::Interfaces();
  // Five entries: FindInterface resolves IUnknown, yet the table does not list it.
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0].iid, IID_IVellicorAddin);
  EXPECT_EQ(table[4].iid, IID_IRibbonExtensibility);
}

TEST_F(ComModuleTest, ReleasingTheLastReferenceEndsTheAddinObject) {
  const std::u16string log = u"/home/user/Documents/Vellicor-Import.log";
  sim_.shell.documents = u"/home/user/Documents";
  // new then AddRef gives one reference; QueryInterface adds a second, so the two releases return
  // 1 and then 0.
  auto* object = new AddinObject();
  object->AddRef();
  auto host = standin::HostApplication::Create();
  // Setting the registry root and the LogImport option makes the import open its log.
  CRegistry::SetRootKey(platform::reg::CurrentUser, u"Zemtra");
  CRegistry::WriteDword(u"Vellicor", u"LogImport", 1);
  ASSERT_EQ(object->Addin().InitApp(host->ApplicationObject()), hr::Ok);
  // Open log files must be closed by the object's destruction for the final check to pass.
  object->Addin().ImportWorksheet(0);  // no workbook: refused, but the log is open
  AddinInterface which{};
  ASSERT_EQ(object->QueryInterface(IID_IDispatch, which), hr::Ok);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(ComModule::Instance().LockCount(), 0);
  const auto& bytes = sim_.files.contents[log];
  std::string tail;
  // Takes the last 8 bytes and keeps every second one, the low byte of each UTF-16LE unit, so the
  // last four characters come out as plain chars.
  for (std::size_t i = bytes.size() >= 8 ? bytes.size() - 8 : 0; i < bytes.size(); i += 2) tail += static_cast<char>(bytes[i]);
  EXPECT_EQ(tail, ":05\n");  // the session-end line closed the log
  // Restores the registry root so later tests see the default one.
  CRegistry::ResetRoot();
}

TEST(GuidText, RoundTripAndRefusals) {
  // Lower-case hex parses; ToString writes upper case with braces.
  auto g = Guid::Parse(u"{87fcaf06-b162-41d8-9e69-b42d5ec91551}");
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(*g, CLSID_VellicorAddin);
  EXPECT_EQ(g->ToString(), u"{87FCAF06-B162-41D8-9E69-B42D5EC91551}");
  EXPECT_EQ(g->data1, 0x87FCAF06u);
  EXPECT_EQ(g->data4[7], 0x51);
  // Refused: empty text, missing braces, a non-hex digit, a wrong separator, and trailing text.
  for (std::u16string bad : {u"", u"87FCAF06-B162-41D8-9E69-B42D5EC91551", u"{87FCAF06-B162-41D8-9E69-B42D5EC9155G}",
                             u"{87FCAF06+B162-41D8-9E69-B42D5EC91551}", u"{87FCAF06-B162-41D8-9E69-B42D5EC91551}x"})
    EXPECT_FALSE(Guid::Parse(bad).has_value()) << text::ToUtf8(bad);
}

}  // namespace
}  // namespace vellicor
