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

// The functions used, looked up by name in librsvg and the libraries it depends on.
#define VELLICOR_RSVG_FUNCTIONS(X)                                                                  \
  X(g_memory_input_stream_new_from_data) X(g_object_unref) X(g_error_free)                          \
  X(rsvg_handle_new_from_stream_sync) X(rsvg_handle_set_dpi) X(rsvg_handle_get_intrinsic_size_in_pixels) \
  X(rsvg_handle_render_document) X(cairo_image_surface_create) X(cairo_create) X(cairo_destroy)     \
  X(cairo_surface_write_to_png) X(cairo_surface_destroy)

struct Rsvg {
#define VELLICOR_RSVG_FIELD(name) decltype(&::name) name = nullptr;
  VELLICOR_RSVG_FUNCTIONS(VELLICOR_RSVG_FIELD)
#undef VELLICOR_RSVG_FIELD
};

// Loaded once; null when the library or one of its functions is missing. Never closed: glib
// keeps types registered for the life of the process.
const Rsvg* Library() {
  static const Rsvg* loaded = []() -> const Rsvg* {
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Rsvg r;
    bool ok = true;
#define VELLICOR_RSVG_LOOKUP(name) \
  ok = ok && (r.name = reinterpret_cast<decltype(r.name)>(dlsym(lib, #name))) != nullptr;
    VELLICOR_RSVG_FUNCTIONS(VELLICOR_RSVG_LOOKUP)
#undef VELLICOR_RSVG_LOOKUP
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
  GInputStream* stream = rsvg->g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr);
  RsvgHandle* handle = rsvg->rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error);
  rsvg->g_object_unref(stream);
  if (!handle) {
    std::string why = error ? error->message : "librsvg could not read the picture";
    if (error) rsvg->g_error_free(error);
    return why;
  }
  rsvg->rsvg_handle_set_dpi(handle, 144);  // the SVG is sized in points: 2 pixels a point
  gdouble width = 0, height = 0;
  if (!rsvg->rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || !(width > 0) || !(height > 0)) width = height = 16;
  double scale = std::min({1.0, 8192 / width, 8192 / height});
  int w = std::max(1, static_cast<int>(std::ceil(width * scale))), h = std::max(1, static_cast<int>(std::ceil(height * scale)));
  cairo_surface_t* surface = rsvg->cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = rsvg->cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  std::string problem;
  if (!rsvg->rsvg_handle_render_document(handle, cr, &viewport, &error)) {
    problem = error ? error->message : "librsvg could not draw the picture";
    if (error) rsvg->g_error_free(error);
  }
  rsvg->cairo_destroy(cr);
  if (problem.empty() && rsvg->cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) problem = "cannot write " + path;
  rsvg->cairo_surface_destroy(surface);
  rsvg->g_object_unref(handle);
  return problem;
#else
  (void)svg;
  (void)path;
  return "this build writes no PNG (librsvg2-dev was not installed when it was configured); ask for a .svg picture";
#endif
}

}  // namespace vellicor::tool
