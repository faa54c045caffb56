// The one way the Windows pieces include the system headers.
//
// The portable core declares its own constants under the names Windows uses for macros (S_OK,
// REG_SZ, MB_OK, WM_COPYDATA, ...) and has members named like the system's A/W function macros
// (FindWindow, SendMessage, MessageBox, CreateDirectory, GetObject). So the core headers that
// declare such names are read first, then the system headers, and the function macros are
// removed again. Include this header after every core header of the file, or first of all: both
// orders work because the core headers below are already read when the macros appear.
#pragma once

#include "base/com/ComError.h"
#include "base/com/Hresult.h"
#include "base/com/Variant.h"
#include "addin/host/Dispatch.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "platform/Window.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "resources/Dialogs.h"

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
