#include "tools/vellicor/PngWriter.h"

#include <algorithm>
#include <cmath>

#ifdef VELLICOR_HAVE_RSVG
#include <dlfcn.h>

#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

namespace vellicor::tool {

#ifdef VELLICOR_HAVE_RSVG
namespace {

constexpr const char* kLibrary = "librsvg-2.so.2";  // Debian's librsvg2-2

// The functions used, looked up in librsvg and the libraries it depends on.
struct Rsvg {
  decltype(&g_memory_input_stream_new_from_data) newMemoryStream = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
  decltype(&rsvg_handle_new_from_stream_sync) newHandle = nullptr;
  decltype(&rsvg_handle_set_dpi) setDpi = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSize = nullptr;
  decltype(&rsvg_handle_render_document) render = nullptr;
  decltype(&cairo_image_surface_create) newSurface = nullptr;
  decltype(&cairo_create) newContext = nullptr;
  decltype(&cairo_destroy) destroyContext = nullptr;
  decltype(&cairo_surface_write_to_png) writePng = nullptr;
  decltype(&cairo_surface_destroy) destroySurface = nullptr;
};

template <typename F>
bool Find(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

// Loaded once; null when the library or one of its functions is missing. Never closed: glib
// keeps types registered for the life of the process.
const Rsvg* Library() {
  static const Rsvg* loaded = [] () -> const Rsvg* {
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Rsvg r;
    bool ok = Find(lib, "g_memory_input_stream_new_from_data", r.newMemoryStream) &&
              Find(lib, "g_object_unref", r.objectUnref) && Find(lib, "g_error_free", r.errorFree) &&
              Find(lib, "rsvg_handle_new_from_stream_sync", r.newHandle) && Find(lib, "rsvg_handle_set_dpi", r.setDpi) &&
              Find(lib, "rsvg_handle_get_intrinsic_size_in_pixels", r.intrinsicSize) &&
              Find(lib, "rsvg_handle_render_document", r.render) &&
              Find(lib, "cairo_image_surface_create", r.newSurface) && Find(lib, "cairo_create", r.newContext) &&
              Find(lib, "cairo_destroy", r.destroyContext) && Find(lib, "cairo_surface_write_to_png", r.writePng) &&
              Find(lib, "cairo_surface_destroy", r.destroySurface);
    return ok ? &r : nullptr;
  }();
  return loaded;
}

}  // namespace
#endif

bool CanWritePng() {
#ifdef VELLICOR_HAVE_RSVG
  return Library() != nullptr;
#else
  return false;
#endif
}

std::string WritePng(const std::string& svg, const std::string& path) {
#ifdef VELLICOR_HAVE_RSVG
  const Rsvg* rsvg = Library();
  if (!rsvg) {
    return std::string("PNG pictures need librsvg (") + kLibrary +
           ", Debian's librsvg2-2), which does not load on this machine; ask for a .svg picture";
  }
  GError* error = nullptr;
  // The SVG is our own, with embedded pictures bounded when it was drawn: no need for librsvg's
  // limit on the size of one attribute, which a large embedded picture would pass.
  GInputStream* stream = rsvg->newMemoryStream(svg.data(), static_cast<gssize>(svg.size()), nullptr);
  RsvgHandle* handle = rsvg->newHandle(stream, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error);
  rsvg->objectUnref(stream);
  if (!handle) {
    std::string why = error ? error->message : "librsvg could not read the picture";
    if (error) rsvg->errorFree(error);
    return why;
  }
  rsvg->setDpi(handle, 144);  // the SVG is sized in points: 2 pixels a point
  gdouble width = 0, height = 0;
  if (!rsvg->intrinsicSize(handle, &width, &height) || !(width > 0) || !(height > 0)) width = height = 16;
  double scale = std::min({1.0, 8192 / width, 8192 / height});
  int w = std::max(1, static_cast<int>(std::ceil(width * scale))), h = std::max(1, static_cast<int>(std::ceil(height * scale)));
  cairo_surface_t* surface = rsvg->newSurface(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = rsvg->newContext(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  std::string problem;
  if (!rsvg->render(handle, cr, &viewport, &error)) {
    problem = error ? error->message : "librsvg could not draw the picture";
    if (error) rsvg->errorFree(error);
  }
  rsvg->destroyContext(cr);
  if (problem.empty() && rsvg->writePng(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) problem = "cannot write " + path;
  rsvg->destroySurface(surface);
  rsvg->objectUnref(handle);
  return problem;
#else
  (void)svg;
  (void)path;
  return "this build writes no PNG (librsvg2-dev was not installed when it was configured); ask for a .svg picture";
#endif
}

}  // namespace vellicor::tool
