// The library's type libraries as the system reads them: TYPELIB 1 against the automation table
// it is generated from, TYPELIB 2 against the Office interfaces' published slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/automation/AddinMethods.h"
#include "base/com/Identifiers.h"
#include "base/text/Utf16.h"
#include "DllTestSupport.h"
#include "addin/win32/Guids.h"

namespace vellicor::dlltest {
namespace {

// Converts a BSTR to UTF-8 for comparison with the tables' texts.
std::string Narrow(BSTR text) { return text::ToUtf8(platform::win32::BstrText(text)); }

struct Documentation {
  std::string name, help;
};

// MEMBERID_NIL gives the type's own name and help string rather than a member's; the HRESULT is
// not checked, so a failed lookup shows up only as a failing name comparison.
Documentation Document(ITypeInfo* info, MEMBERID id) {
  Bstr name, help;
  info->GetDocumentation(id, name.Out(), help.Out(), nullptr, nullptr);
  return {Narrow(name.Get()), Narrow(help.Get())};
}

// The type a parameter kind of the table has in the library.
struct ExpectedParam {
  // The VARTYPE of the parameter's TYPEDESC itself.
  VARTYPE outer;   // the parameter's own type
  VARTYPE inner;   // what a pointer points to (VT_EMPTY when no pointer)
  USHORT flags;
};

// PictureRetval is a pointer to a pointer; the user-defined type at the third level is checked in
// PicturesComeFromTheStandardLibrary.
ExpectedParam Expected(ParamKind kind) {
  switch (kind) {
    case ParamKind::BstrPointerIn: return {VT_PTR, VT_BSTR, PARAMFLAG_FIN};
    case ParamKind::DispatchIn: return {VT_DISPATCH, VT_EMPTY, PARAMFLAG_FIN};
    case ParamKind::PictureRetval: return {VT_PTR, VT_PTR, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL};
    case ParamKind::LongIn: return {VT_I4, VT_EMPTY, PARAMFLAG_FIN};
  }
  // Reached only for a value outside the enum; the resulting VT_EMPTY outer type fails every
  // comparison.
  return {};
}

class TypeLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // REGKIND_NONE loads the library without registering it, so these tests leave the registry
    // untouched.
    ASSERT_EQ(LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library_.Out()), S_OK);
    // A trailing backslash and number make LoadTypeLibEx load the module's TYPELIB resource with
    // that index, here 2.
    std::wstring second = DllPath() + L"\\2";
    ASSERT_EQ(LoadTypeLibEx(second.c_str(), REGKIND_NONE, office_.Out()), S_OK);
  }
  ComRef<ITypeLib> library_, office_;
};

TEST_F(TypeLibrary, LibraryAndClassAreDescribed) {
  TLIBATTR* lib = nullptr;
  ASSERT_EQ(library_->GetLibAttr(&lib), S_OK);
  EXPECT_TRUE(IsEqualGUID(lib->guid, library::ToIid(LIBID_VELLICORLib)));
  EXPECT_EQ(lib->wMajorVerNum, 1);
  EXPECT_EQ(lib->wMinorVerNum, 0);
  EXPECT_EQ(lib->lcid, 0x0409u);
  EXPECT_EQ(lib->syskind, SYS_WIN64);
  library_->ReleaseTLibAttr(lib);
  Bstr name, help, helpFile;
  // Index -1 asks for the library's own documentation rather than one of its types.
  ASSERT_EQ(library_->GetDocumentation(-1, name.Out(), help.Out(), nullptr, helpFile.Out()), S_OK);
  EXPECT_EQ(Narrow(name.Get()), "VELLICORLib");
  EXPECT_EQ(Narrow(help.Get()), "Vellicor2025 6.0 Type Library");
  // A null BSTR means the library names no help file.
  EXPECT_EQ(helpFile.Get(), nullptr);

  ComRef<ITypeInfo> coclass;
  GUID clsid = library::ToIid(CLSID_VellicorAddin);
  ASSERT_EQ(library_->GetTypeInfoOfGuid(clsid, coclass.Out()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FCANCREATE);
  // The class implements exactly one interface, which must be its default.
  EXPECT_EQ(attr->cImplTypes, 1);
  EXPECT_EQ(attr->wMajorVerNum, 0);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  coclass->ReleaseTypeAttr(attr);
  Documentation doc = Document(coclass.Get(), MEMBERID_NIL);
  EXPECT_EQ(doc.name, "VellicorAddin");
  EXPECT_EQ(doc.help, "VellicorAddin2025 Class");
  INT implFlags = 0;
  EXPECT_EQ(coclass->GetImplTypeFlags(0, &implFlags), S_OK);
  EXPECT_TRUE(implFlags & IMPLTYPEFLAG_FDEFAULT);
  HREFTYPE ref = 0;
  ComRef<ITypeInfo> implemented;
  ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
  ASSERT_EQ(coclass->GetRefTypeInfo(ref, implemented.Out()), S_OK);
  EXPECT_EQ(Document(implemented.Get(), MEMBERID_NIL).name, "IVellicorAddin");
}

// Names, DISPIDs, slots, help strings and parameters of all thirteen methods come from the table.
TEST_F(TypeLibrary, InterfaceIsTheAutomationTable) {
  ComRef<ITypeInfo> dispatch, vtable;
  GUID iid = library::ToIid(IID_IVellicorAddin);
  ASSERT_EQ(library_->GetTypeInfoOfGuid(iid, dispatch.Out()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(dispatch->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
  EXPECT_EQ(attr->wMajorVerNum, 0);
  dispatch->ReleaseTypeAttr(attr);
  EXPECT_EQ(Document(dispatch.Get(), MEMBERID_NIL).help, text::ToUtf8(kAddinInterfaceHelp));

  HREFTYPE ref = 0;
  // On a dual dispinterface, index -1 gives the vtable interface paired with it; its FUNCDESCs
  // hold the slot offsets.
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &ref), S_OK);
  ASSERT_EQ(dispatch->GetRefTypeInfo(ref, vtable.Out()), S_OK);
  ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
  const WORD flags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
  EXPECT_EQ(attr->wTypeFlags & flags, flags);
  const auto methods = AddinMethods();
  // The vtable's function count must equal the table's size, so that table index i is vtable
  // function i below.
  ASSERT_EQ(attr->cFuncs, methods.size());
  vtable->ReleaseTypeAttr(attr);

  for (UINT i = 0; i < methods.size(); ++i) {
    const AddinMethod& m = methods[i];
    SCOPED_TRACE(text::ToUtf8(m.name));
    FUNCDESC* f = nullptr;
    ASSERT_EQ(vtable->GetFuncDesc(i, &f), S_OK);
    EXPECT_EQ(f->memid, m.dispid);
    // On 64-bit, with 8-byte pointers, the first method sits at offset 56 and the thirteenth (i =
    // 12) at 152.
    EXPECT_EQ(f->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));  // after IUnknown's 3 and IDispatch's 4
    // Every method returns HRESULT at the vtable level; the result value travels through a retval
    // parameter.
    EXPECT_EQ(f->elemdescFunc.tdesc.vt, VT_HRESULT);
    Documentation doc = Document(vtable.Get(), f->memid);
    EXPECT_EQ(doc.name, text::ToUtf8(m.name));
    EXPECT_EQ(doc.help, text::ToUtf8(MethodHelpString(m)));

    ASSERT_EQ(static_cast<std::size_t>(f->cParams), m.params.size());
    // GetNames returns the method's name first and then its parameters, so eight slots allow at
    // most seven parameters before the count check fails.
    BSTR names[8] = {};
    UINT count = 0;
    ASSERT_EQ(vtable->GetNames(f->memid, names, 8, &count), S_OK);
    std::vector<Bstr> owned;  // freed however the checks below end
    for (UINT n = 0; n < count && n < 8; ++n) owned.push_back(Bstr::Adopt(names[n]));
    ASSERT_EQ(count, m.params.size() + 1);
    for (std::size_t p = 0; p < m.params.size(); ++p) {
      SCOPED_TRACE(text::ToUtf8(m.params[p].name));
      // names[0] is the method itself, hence the offset of one.
      EXPECT_EQ(Narrow(names[p + 1]), text::ToUtf8(m.params[p].name));
      ExpectedParam want = Expected(m.params[p].kind);
      const ELEMDESC& e = f->lprgelemdescParam[p];
      EXPECT_EQ(e.tdesc.vt, want.outer);
      // The pointed-to type is checked only for pointer kinds; lptdesc is only valid when vt is
      // VT_PTR.
      if (want.inner != VT_EMPTY) {
        EXPECT_EQ(e.tdesc.lptdesc->vt, want.inner);
      }
      // Only the in, out and retval bits are compared, so other flags such as optional do not
      // matter.
      EXPECT_EQ(e.paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FRETVAL), want.flags);
    }
    vtable->ReleaseFuncDesc(f);
  }
}

// The picture methods' result is the OLE standard library's IPictureDisp (stdole2.tlb, 2.0).
TEST_F(TypeLibrary, PicturesComeFromTheStandardLibrary) {
  ComRef<ITypeInfo> dispatch, vtable, picture;
  ComRef<ITypeLib> stdole;
  GUID iid = library::ToIid(IID_IVellicorAddin);
  ASSERT_EQ(library_->GetTypeInfoOfGuid(iid, dispatch.Out()), S_OK);
  HREFTYPE ref = 0;
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &ref), S_OK);
  ASSERT_EQ(dispatch->GetRefTypeInfo(ref, vtable.Out()), S_OK);
  FUNCDESC* f = nullptr;
  ASSERT_EQ(vtable->GetFuncDesc(0, &f), S_OK);
  // The table's first method must take the picture result as its second parameter; the two lptdesc
  // steps go from the pointer to the pointer to the user-defined type.
  const TYPEDESC* target = f->lprgelemdescParam[1].tdesc.lptdesc->lptdesc;
  ASSERT_EQ(target->vt, VT_USERDEFINED);
  ASSERT_EQ(vtable->GetRefTypeInfo(target->hreftype, picture.Out()), S_OK);
  // The FUNCDESC is released only after its hreftype has been used.
  vtable->ReleaseFuncDesc(f);
  EXPECT_EQ(Document(picture.Get(), MEMBERID_NIL).name, "IPictureDisp");
  UINT index = 0;
  // The containing library is where the referenced type is defined, not the library that refers to
  // it.
  ASSERT_EQ(picture->GetContainingTypeLib(stdole.Out(), &index), S_OK);
  TLIBATTR* lib = nullptr;
  ASSERT_EQ(stdole->GetLibAttr(&lib), S_OK);
  const GUID kStdOle = {0x00020430, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  EXPECT_TRUE(IsEqualGUID(lib->guid, kStdOle));
  EXPECT_EQ(lib->wMajorVerNum, 2);
  stdole->ReleaseTLibAttr(lib);
}

TEST_F(TypeLibrary, OfficeInterfacesHaveTheirPublishedSlots) {
  struct Slot {
    const Guid* iid;
    std::vector<std::string> names;  // DISPIDs 1, 2, ... in vtable order
  };
  const Slot slots[] = {
      {&IID__IDTExtensibility2,
       {"OnConnection", "OnDisconnection", "OnAddInsUpdate", "OnStartupComplete", "OnBeginShutdown"}},
      {&IID_IRibbonExtensibility, {"GetCustomUI"}},
  };
  for (const Slot& s : slots) {
    ComRef<ITypeInfo> dispatch, vtable;
    GUID iid = library::ToIid(*s.iid);
    ASSERT_EQ(office_->GetTypeInfoOfGuid(iid, dispatch.Out()), S_OK);
    HREFTYPE ref = 0;
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &ref), S_OK);
    ASSERT_EQ(dispatch->GetRefTypeInfo(ref, vtable.Out()), S_OK);
    for (UINT i = 0; i < s.names.size(); ++i) {
      FUNCDESC* f = nullptr;
      ASSERT_EQ(vtable->GetFuncDesc(i, &f), S_OK);
      // DISPIDs count from 1 in vtable order, matching the position in `names`.
      EXPECT_EQ(f->memid, static_cast<MEMBERID>(i + 1));
      // The same slot rule as for the add-in's interface: function i follows the seven slots of
      // IUnknown and IDispatch.
      EXPECT_EQ(f->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));
      EXPECT_EQ(Document(vtable.Get(), f->memid).name, s.names[i]);
      vtable->ReleaseFuncDesc(f);
    }
  }
}

}  // namespace
}  // namespace vellicor::dlltest
