// The one way the Windows pieces include the system headers.
//
// The core's own constants live in namespaces of their own (hr::Ok, reg::Sz, wm::CopyData, ...),
// so the system's macros of the same meaning never meet them. A few core members are named like
// the system's A/W function macros (FindWindow, SendMessage, MessageBox, ...); those macros are
// removed again below, so core headers may come before or after this one.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#undef FindWindow
#undef SendMessage
#undef MessageBox
#undef CreateDirectory
#undef GetObject
#undef CreateDialog
#undef DeleteFile
#undef LoadString
