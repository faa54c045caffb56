/*
 * Holds the library's process-wide state. Attach builds a Win32 platform and wraps its window
 * system so that every message handler runs inside a Scope. It installs those services,
 * initializes the application and registers the COM creator. Detach undoes this in reverse order
 * unless the process is ending. Scope makes the library's services current for one call from
 * outside and restores the previous ones afterwards.
 */
#include "addin/win32/Library.h"

#include <optional>

#include "addin/VellicorApp.h"
#include "addin/com/ClassFactory.h"
#include "addin/win32/AddinComObject.h"
#include "addin/win32/TypeLibraries.h"
#include "platform/win32/Module.h"
#include "platform/win32/Win32Platform.h"

namespace vellicor::library {

namespace {

// The library's windows: every message their handlers get is an entry point from outside too.
class LibraryWindows final : public platform::WindowSystem {
 public:
  explicit LibraryWindows(platform::WindowSystem& inner) : inner_(inner) {}

  platform::WindowHandle CreateDialogWindow(std::u16string_view templateName, platform::MessageHandler handler) override {
    return inner_.CreateDialogWindow(templateName, InScope(std::move(handler)));
  }
  platform::WindowHandle CreateTitledWindow(std::u16string_view title, platform::MessageHandler handler) override {
    return inner_.CreateTitledWindow(title, InScope(std::move(handler)));
  }
  void ShowWindow(platform::WindowHandle window, int showCommand) override { inner_.ShowWindow(window, showCommand); }
  void DestroyWindow(platform::WindowHandle window) override { inner_.DestroyWindow(window); }
  platform::WindowHandle FindWindow(std::u16string_view title) override { return inner_.FindWindow(title); }
  std::intptr_t SendMessage(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override {
    return inner_.SendMessage(window, message, wParam, lParam);
  }
  std::intptr_t SendCopyData(platform::WindowHandle window, platform::WindowHandle from, std::uintptr_t dwData,
                             std::span<const std::byte> data) override {
    return inner_.SendCopyData(window, from, dwData, data);
  }

 private:
  static platform::MessageHandler InScope(platform::MessageHandler handler) {
    // The handler is moved into the wrapper, which installs the library's services for each
    // message.
    return [handler = std::move(handler)](const platform::WindowMessage& m) -> std::intptr_t {
      Scope scope;
      return handler(m);
    };
  }
  platform::WindowSystem& inner_;
};

struct State {
  // windows is built from platform.windows, which depends on platform being declared, and so
  // constructed, first.
  explicit State(void* module) : platform(module), windows(platform.windows) {
    services = platform.Installed();
    services.windows = &windows;
    // The previously installed services are kept so the destructor can put them back.
    previous = platform::Install(services);
  }
  ~State() { platform::Install(previous); }

  platform::win32::Win32Platform platform;
  LibraryWindows windows;
  platform::Services services;
  platform::Services previous;
};

void* g_module = nullptr;
std::optional<State> g_state;
CVellicorApp theApp;

}  // namespace

void Attach(void* module) {
  g_module = module;
  g_state.emplace(module);
  theApp.InitInstance();
  // The creator is set last in Attach and cleared first in Detach.
  ClassFactory::SetCreator(&AddinComObject::Create);
}

void Detach(bool processEnding) {
  // When the process is ending, nothing is torn down.
  if (processEnding) return;
  ClassFactory::SetCreator({});
  ReleaseTypeLibraries();
  theApp.ExitInstance();
  g_state.reset();
}

void* Module() { return g_module; }

std::u16string ModulePath() { return platform::win32::ModuleFileName(g_module); }

// Before Attach or after Detach there is no state: Scope then only records the current services
// and installs nothing.
Scope::Scope() : previous_(g_state ? platform::Install(g_state->services) : platform::Current()) {}

Scope::~Scope() {
  if (g_state) platform::Install(previous_);
}

}  // namespace vellicor::library
