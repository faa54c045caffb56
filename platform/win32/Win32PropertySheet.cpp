/*
 * Runs a modal property sheet through PropertySheetW, with one in-memory dialog template per page.
 * A Running record on DoModal's stack holds the handler, the frame handle, the page wrappers and
 * any exception. Each page gets a PageContext pointing at that record, and a thread-local pointer
 * lets the sheet callback find it when the frame is initialised; the callback then subclasses the
 * frame and posts a deferred initialise message. The page and frame procedures pass notifications
 * and commands to the handler through Guarded, which keeps the first exception and cancels the
 * sheet. DoModal rethrows that exception once PropertySheetW returns.
 */
#include "platform/win32/Win32PropertySheet.h"

#include <exception>
#include <memory>
#include <vector>

#include "platform/ColourItem.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/Module.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Resources.h"
#include "platform/win32/Win32Dialogs.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

namespace {

// Posted from SheetCallback, so the handler's SheetInitialize runs from the message loop after
// PSCB_INITIALIZED has returned, not inside the callback.
constexpr UINT kSheetInitialize = WM_APP + 0x51;  // posted once the frame's own initialisation is done
// Height given to every owner-drawn combo item in WM_MEASUREITEM.
constexpr UINT kColourItemHeight = 15;            // pixels

struct Running;

// The frame as the handler sees it. Every call works on running_.sheet, so it only acts once
// SheetCallback or the first page's WM_INITDIALOG has set that handle.
class Win32SheetWindow final : public PropertySheetWindow {
 public:
  explicit Win32SheetWindow(Running& running) : running_(running) {}
  void SetCaption(std::u16string_view text) override;
  std::u16string Caption() const override;
  std::int32_t ActiveIndex() const override;
  bool SetActivePage(std::int32_t index) override;
  DialogWindow* PageWindow(std::int32_t index) override;
  Rect ButtonRect(std::int32_t id) const override;
  void AddButton(std::int32_t id, std::u16string_view text, const Rect& rect) override;
  Point ClientToScreen(Point client) const override;
  void SetModified(std::int32_t index, bool modified) override;
  bool IsApplyEnabled() const override;

 private:
  Running& running_;
};

// Stored in PROPSHEETPAGEW::lParam and then in the page's DWLP_USER. It points into
// running.contexts, which is sized once before PropertySheetW, so these addresses stay fixed while
// the sheet runs.
struct PageContext {
  Running* running;
  std::int32_t index;
};

// State that one DoModal call shares with the window procedures, alive for the whole
// PropertySheetW call. pages and pageHandles are sized up front and filled in only as each page
// receives WM_INITDIALOG.
struct Running {
  PropertySheetHandler* handler = nullptr;
  HWND sheet = nullptr;
  WNDPROC original = nullptr;
  std::vector<std::unique_ptr<Win32DialogWindow>> pages;
  std::vector<HWND> pageHandles;
  std::vector<PageContext> contexts;
  std::vector<std::int32_t> addedButtons;
  std::unique_ptr<Win32SheetWindow> window;
  std::exception_ptr failure;
};

// Set only for the duration of PropertySheetW, because SheetCallback receives no user pointer and
// must find the Running this way.
thread_local Running* t_starting = nullptr;  // the sheet being created on this thread

// Runs a handler call unless an earlier one already failed. The first exception is stored rather
// than propagated through the system's window procedures, and the sheet is made to press Cancel.
// Once a call has failed, later calls are skipped, so the callers' preset defaults (keep, applied)
// stand.
template <typename F>
void Guarded(Running& running, F&& call) {
  if (running.failure) return;
  try {
    call();
  } catch (...) {
    running.failure = std::current_exception();
    if (running.sheet) PostMessageW(running.sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  }
}

void Win32SheetWindow::SetCaption(std::u16string_view text) { SetWindowTextW(running_.sheet, Wide(text).c_str()); }

std::u16string Win32SheetWindow::Caption() const {
  // Asks for the length first and allocates one extra for the terminator; the final size is the
  // count GetWindowTextW actually copied.
  int n = GetWindowTextLengthW(running_.sheet);
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = GetWindowTextW(running_.sheet, buffer.data(), n + 1);
  return FromWide(buffer.data(), static_cast<std::size_t>(n));
}

std::int32_t Win32SheetWindow::ActiveIndex() const {
  HWND page = reinterpret_cast<HWND>(SendMessageW(running_.sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  return static_cast<std::int32_t>(SendMessageW(running_.sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0));
}

bool Win32SheetWindow::SetActivePage(std::int32_t index) {
  // Out-of-range indices return false without sending anything.
  if (index < 0 || index >= static_cast<std::int32_t>(running_.pages.size())) return false;
  SendMessageW(running_.sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  // Success is read back from the active index, because the switch can be refused when the current
  // page's PageKillActive keeps it active.
  return ActiveIndex() == index;
}

DialogWindow* Win32SheetWindow::PageWindow(std::int32_t index) {
  // Null for a page whose WM_INITDIALOG has not run yet, since the wrappers are created only
  // there.
  if (index < 0 || index >= static_cast<std::int32_t>(running_.pages.size())) return nullptr;
  return running_.pages[static_cast<std::size_t>(index)].get();
}

// Gives the button's rectangle in the frame's client coordinates, or an empty Rect when no control
// has that id. AddButton relies on that zero width to skip buttons the frame lacks.
Rect Win32SheetWindow::ButtonRect(std::int32_t id) const {
  HWND button = GetDlgItem(running_.sheet, id);
  if (!button) return {};
  RECT r{};
  GetWindowRect(button, &r);
  MapWindowPoints(nullptr, running_.sheet, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// A button that would start left of the frame's margin (the tab control's left edge) widens the
// frame by what is missing: the tab control grows with it and the button row moves right, so the
// button keeps its place relative to OK and Cancel and lies inside the frame. The pages keep their
// size; the tab's wider display area shows the frame's background beside them.
void Win32SheetWindow::AddButton(std::int32_t id, std::u16string_view text, const Rect& requested) {
  HWND sheet = running_.sheet;
  Rect rect = requested;
  HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
  RECT margin{};
  if (tab) {
    GetWindowRect(tab, &margin);
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&margin), 2);
  }
  // With no tab control nothing moves. Example: a tab whose left edge is at 7 and a requested left
  // of -80 give a shortfall of 87, so the frame and the tab grow by 87 and every row button, and
  // the new one, move 87 to the right.
  if (std::int32_t shortfall = margin.left - rect.left; tab && shortfall > 0) {
    RECT frame{};
    GetWindowRect(sheet, &frame);
    SetWindowPos(sheet, nullptr, 0, 0, frame.right - frame.left + shortfall, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(tab, nullptr, 0, 0, margin.right - margin.left + shortfall, margin.bottom - margin.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Standard buttons and earlier added ones shift together, so their spacing is kept.
    std::vector<std::int32_t> row = {IDOK, IDCANCEL, kIdApplyNow, kIdHelp};
    row.insert(row.end(), running_.addedButtons.begin(), running_.addedButtons.end());
    for (std::int32_t rowId : row) {
      Rect r = ButtonRect(rowId);
      if (r.Width() > 0)
        SetWindowPos(GetDlgItem(sheet, rowId), nullptr, r.left + shortfall, r.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    rect.left += shortfall;
    rect.right += shortfall;
  }
  // The id goes in as the control's menu handle, so the button's WM_COMMAND carries it to
  // SheetProc and on to SheetCommand.
  HWND button = CreateWindowExW(0, L"BUTTON", Wide(text).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                rect.left, rect.top, rect.Width(), rect.Height(), sheet,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (!button) return;
  // Without this the new button would draw with the system font instead of the frame's.
  SendMessageW(button, WM_SETFONT, SendMessageW(sheet, WM_GETFONT, 0, 0), TRUE);
  // Recorded so that a later widening also moves this button.
  running_.addedButtons.push_back(id);
}

Point Win32SheetWindow::ClientToScreen(Point client) const {
  POINT p{client.x, client.y};
  ::ClientToScreen(running_.sheet, &p);
  return {p.x, p.y};
}

void Win32SheetWindow::SetModified(std::int32_t index, bool modified) {
  // A page that has not been created yet has a null handle and is ignored.
  if (index < 0 || index >= static_cast<std::int32_t>(running_.pageHandles.size())) return;
  HWND page = running_.pageHandles[static_cast<std::size_t>(index)];
  if (page) SendMessageW(running_.sheet, modified ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0);
}

bool Win32SheetWindow::IsApplyEnabled() const {
  HWND apply = GetDlgItem(running_.sheet, kIdApplyNow);
  return apply && IsWindowEnabled(apply);
}

// A colour item: its colour is the item's data, its name the item's text.
void DrawColourItem(const DRAWITEMSTRUCT& di) {
  SystemColours sys{GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT),
                    GetSysColor(COLOR_INACTIVECAPTIONTEXT)};
  Rect item{di.rcItem.left, di.rcItem.top, di.rcItem.right, di.rcItem.bottom};
  // Converted through int, so an itemID of (UINT)-1, which is sent for an empty list, reaches the
  // planner as -1.
  auto index = static_cast<std::int32_t>(static_cast<int>(di.itemID));
  ColourItemDrawing plan = PlanColourItem(item, index, static_cast<std::uint32_t>(di.itemData),
                                          (di.itemState & ODS_SELECTED) != 0, (di.itemState & ODS_FOCUS) != 0,
                                          (di.itemState & ODS_DISABLED) != 0, sys);
  HDC dc = di.hDC;
  // Brushes made for this draw are deleted straight after use; the stock black brush is not
  // deleted.
  HBRUSH background = CreateSolidBrush(plan.background);
  FillRect(dc, &di.rcItem, background);
  DeleteObject(background);
  if (plan.focusFrame) DrawFocusRect(dc, &di.rcItem);
  // The plan decides whether anything beyond the background and the focus frame is drawn.
  if (!plan.content) return;
  LRESULT length = SendMessageW(di.hwndItem, CB_GETLBTEXTLEN, di.itemID, 0);
  // One extra character for the terminator. On an error or empty text the buffer is a single
  // character and nothing is drawn.
  std::wstring name(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, L'\0');
  if (length > 0) SendMessageW(di.hwndItem, CB_GETLBTEXT, di.itemID, reinterpret_cast<LPARAM>(name.data()));
  // Transparent mode lets the planned background show around the glyphs. Both DC settings are
  // restored afterwards.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, plan.text);
  TextOutW(dc, plan.textOrigin.x, plan.textOrigin.y, name.c_str(), length > 0 ? static_cast<int>(length) : 0);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  RECT swatch{plan.swatch.left, plan.swatch.top, plan.swatch.right, plan.swatch.bottom};
  HBRUSH fill = CreateSolidBrush(plan.swatchColour);
  FillRect(dc, &swatch, fill);
  DeleteObject(fill);
  FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Dialog procedure of every page. WM_INITDIALOG's lParam is the page's PROPSHEETPAGEW, whose
// lParam is its PageContext; that pointer is kept in DWLP_USER for later messages. Owner-draw
// messages are answered before the context lookup, because WM_MEASUREITEM for a combo box arrives
// before WM_INITDIALOG.
INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* psp = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    auto* context = reinterpret_cast<PageContext*>(psp->lParam);
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
    Running& running = *context->running;
    auto index = static_cast<std::size_t>(context->index);
    running.pages[index] = std::make_unique<Win32DialogWindow>(hwnd);
    running.pageHandles[index] = hwnd;
    // The first page created supplies the frame handle if SheetCallback has not set it yet.
    if (!running.sheet) running.sheet = GetParent(hwnd);
    Guarded(running, [&] { running.handler->PageInitialize(*running.window, context->index, *running.pages[index]); });
    return TRUE;
  }
  if (message == WM_MEASUREITEM) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (mi->CtlType != ODT_COMBOBOX) return FALSE;
    mi->itemHeight = kColourItemHeight;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (di->CtlType != ODT_COMBOBOX) return FALSE;
    DrawColourItem(*di);
    return TRUE;
  }
  auto* context = reinterpret_cast<PageContext*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!context) return FALSE;
  Running& running = *context->running;
  // Every command is reported as handled to the dialog manager, whatever the handler does with it.
  if (message == WM_COMMAND) {
    Guarded(running, [&] { running.handler->PageCommand(context->index, LOWORD(wParam), HIWORD(wParam)); });
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    LONG_PTR result = 0;
    switch (header->code) {
      case PSN_KILLACTIVE: {
        bool keep = true;
        Guarded(running, [&] { keep = running.handler->PageKillActive(context->index); });
        result = keep ? FALSE : TRUE;  // TRUE keeps the page active
        break;
      }
      case PSN_APPLY: {
        bool applied = true;
        Guarded(running, [&] { applied = running.handler->PageApply(context->index); });
        result = applied ? PSNRET_NOERROR : PSNRET_INVALID;  // back to the page that refused
        break;
      }
      // Reset has no result to give; result stays 0.
      case PSN_RESET:
        Guarded(running, [&] { running.handler->PageReset(context->index); });
        break;
      default:
        return FALSE;
    }
    // A dialog procedure returns notification results through DWLP_MSGRESULT; TRUE tells the
    // dialog manager to use that value.
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
  }
  return FALSE;
}

// Window property set in SheetCallback and removed at WM_NCDESTROY.
Running* SheetRunning(HWND hwnd) { return reinterpret_cast<Running*>(GetPropW(hwnd, L"VellicorSheet")); }

LRESULT CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Running* running = SheetRunning(hwnd);
  // The Running is gone after WM_NCDESTROY, when the original procedure is back in place anyway.
  if (!running) return DefWindowProcW(hwnd, message, wParam, lParam);
  WNDPROC original = running->original;
  if (message == kSheetInitialize) {
    Guarded(*running, [&] { running->handler->SheetInitialize(*running->window); });
    return 0;
  }
  if (message == WM_COMMAND) {
    auto id = static_cast<std::int32_t>(LOWORD(wParam));
    // OK, Cancel and Apply always go to the original procedure, so the frame's own handling of
    // them stays intact. Other ids, including Help and added buttons, go to SheetCommand first and
    // continue only if it declines them.
    bool frameButton = id == IDOK || id == IDCANCEL || id == kIdApplyNow;
    if (!frameButton) {
      bool handled = false;
      Guarded(*running, [&] { handled = running->handler->SheetCommand(id, HIWORD(wParam)); });
      if (handled) return 0;
    }
  }
  if (message == WM_NCDESTROY) {
    // The original procedure and the property are restored before this final message, so nothing
    // later reaches SheetProc looking for a Running.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropW(hwnd, L"VellicorSheet");
  }
  return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM) {
  // Acts only during a DoModal on this thread; any other sheet's callback does nothing.
  if (message == PSCB_INITIALIZED && t_starting) {
    Running* running = t_starting;
    running->sheet = hwnd;
    SetPropW(hwnd, L"VellicorSheet", running);
    running->original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SheetProc)));
    PostMessageW(hwnd, kSheetInitialize, 0, 0);
  }
  return 0;
}

}  // namespace

// A null module means the module holding this code.
Win32PropertySheets::Win32PropertySheets(void* module) : module_(module ? module : ThisModule()) {}

std::intptr_t Win32PropertySheets::DoModal(std::u16string_view caption,
                                           std::span<const resources::DialogTemplate* const> pages,
                                           std::int32_t startPage, PropertySheetHandler& handler) {
  // No pages returns -1, the same value as a failed PropertySheetW.
  if (pages.empty()) return -1;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);

  Running running;
  running.handler = &handler;
  running.window = std::make_unique<Win32SheetWindow>(running);
  running.pages.resize(pages.size());
  running.pageHandles.assign(pages.size(), nullptr);
  running.contexts.resize(pages.size());
  const resources::Language language = UserUiLanguage();
  // Reserved so the vector does not reallocate while pointers to its elements' data are handed to
  // the pages.
  std::vector<DialogTemplateBytes> templates;
  templates.reserve(pages.size());
  std::vector<PROPSHEETPAGEW> sheetPages(pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    templates.emplace_back(*pages[i], language);
    running.contexts[i] = {&running, static_cast<std::int32_t>(i)};
    PROPSHEETPAGEW& p = sheetPages[i];
    p.dwSize = sizeof p;
    // PSP_HASHELP gives every page a Help button.
    p.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP;
    p.hInstance = static_cast<HINSTANCE>(module_);
    p.pResource = static_cast<LPCDLGTEMPLATEW>(templates.back().Data());
    p.pfnDlgProc = &PageProc;
    p.lParam = reinterpret_cast<LPARAM>(&running.contexts[i]);
  }
  std::wstring title = Wide(caption);
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_HASHELP;
  // Uses the active window as the owner, so the sheet is modal over it.
  header.hwndParent = GetActiveWindow();
  header.hInstance = static_cast<HINSTANCE>(module_);
  header.pszCaption = title.c_str();
  header.nPages = static_cast<UINT>(sheetPages.size());
  // An out-of-range start falls back to the first page; for example, startPage 5 with 3 pages
  // opens page 0.
  header.nStartPage = startPage >= 0 && startPage < static_cast<std::int32_t>(pages.size()) ? static_cast<UINT>(startPage) : 0;
  header.ppsp = sheetPages.data();
  header.pfnCallback = &SheetCallback;

  t_starting = &running;
  // Blocks until the sheet closes; every handler call happens inside this call.
  INT_PTR result = PropertySheetW(&header);
  t_starting = nullptr;
  // A handler exception takes precedence over whatever PropertySheetW returned.
  if (running.failure) std::rethrow_exception(running.failure);
  if (result < 0) return -1;
  // Example: a positive result maps to IDOK, 0 maps to IDCANCEL, and a negative result maps to -1.
  return result > 0 ? IDOK : IDCANCEL;
}

}  // namespace vellicor::platform::win32
