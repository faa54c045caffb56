// HRESULT values and the few Windows error numbers the core speaks.
// Declared here so that the portable core never includes a Windows header.
#pragma once

#include <cstdint>

namespace vellicor {

using HRESULT = std::int32_t;

constexpr HRESULT MakeHresult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

namespace hr {
constexpr HRESULT Ok = 0;
constexpr HRESULT False = 1;
constexpr HRESULT NotImpl = MakeHresult(0x80004001u);
constexpr HRESULT NoInterface = MakeHresult(0x80004002u);
constexpr HRESULT Pointer = MakeHresult(0x80004003u);
constexpr HRESULT Abort = MakeHresult(0x80004004u);
constexpr HRESULT Fail = MakeHresult(0x80004005u);
constexpr HRESULT Unexpected = MakeHresult(0x8000FFFFu);
constexpr HRESULT AccessDenied = MakeHresult(0x80070005u);
constexpr HRESULT OutOfMemory = MakeHresult(0x8007000Eu);
constexpr HRESULT InvalidArg = MakeHresult(0x80070057u);
constexpr HRESULT ClassNoAggregation = MakeHresult(0x80040110u);
constexpr HRESULT ClassNotAvailable = MakeHresult(0x80040111u);
constexpr HRESULT DispUnknownInterface = MakeHresult(0x80020001u);
constexpr HRESULT DispMemberNotFound = MakeHresult(0x80020003u);
constexpr HRESULT DispParamNotFound = MakeHresult(0x80020004u);
constexpr HRESULT DispTypeMismatch = MakeHresult(0x80020005u);
constexpr HRESULT DispUnknownName = MakeHresult(0x80020006u);
constexpr HRESULT DispException = MakeHresult(0x80020009u);
constexpr HRESULT DispOverflow = MakeHresult(0x8002000Au);
constexpr HRESULT DispBadIndex = MakeHresult(0x8002000Bu);
constexpr HRESULT DispBadParamCount = MakeHresult(0x8002000Eu);

// Excel's own automation errors.
constexpr HRESULT XlBusy = MakeHresult(0x800AC472u);      // host busy (cell being edited)
constexpr HRESULT XlAppDefined = MakeHresult(0x800A03ECu); // "application-defined or object-defined error"
}  // namespace hr

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

// Win32 error numbers returned by the registry layer.
using LSTATUS = std::int32_t;
namespace status {
constexpr LSTATUS Success = 0;
constexpr LSTATUS FileNotFound = 2;
constexpr LSTATUS AccessDenied = 5;
constexpr LSTATUS InvalidHandle = 6;
constexpr LSTATUS OutOfMemory = 14;
constexpr LSTATUS InvalidParameter = 87;
constexpr LSTATUS MoreData = 234;
constexpr LSTATUS NoMoreItems = 259;
constexpr LSTATUS KeyDeleted = 1018;
constexpr LSTATUS CantWrite = 1013;
}  // namespace status

}  // namespace vellicor
