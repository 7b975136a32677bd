#include "platform/surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <jawt_md.h>

#include <string>

namespace tempera {
namespace {

// Xlib is not linked, so that the library loads where it is missing. JAWT brings it along.
void* jawtlibrary = nullptr;
// NOLINTBEGIN(bugprone-macro-parentheses): the argument is a name being declared
#define TEMPERA_IMPORT(name) \
  decltype(&::name) name = reinterpret_cast<decltype(&::name)>(dlsym(jawtlibrary, #name))
// NOLINTEND(bugprone-macro-parentheses)

struct xlibfunctions {
  TEMPERA_IMPORT(XCreateGC);
  TEMPERA_IMPORT(XFree);
  TEMPERA_IMPORT(XFreeGC);
  TEMPERA_IMPORT(XGetVisualInfo);
  TEMPERA_IMPORT(XInitImage);
  TEMPERA_IMPORT(XNextRequest);
  TEMPERA_IMPORT(XPutImage);
  TEMPERA_IMPORT(XSetErrorHandler);
  TEMPERA_IMPORT(XSync);
};

const xlibfunctions& xlib() {
  static const xlibfunctions functions;
  return functions;
}

constexpr unsigned long redmask = 0xFF0000;
constexpr unsigned long greenmask = 0x00FF00;
constexpr unsigned long bluemask = 0x0000FF;
constexpr int32_t largestwindow = INT16_MAX;  // coordinates beyond it would wrap

// Takes the errors of the requests made in its scope, at which Xlib would end the process.
class errortrap {
 public:
  explicit errortrap(Display* display) {
    display_ = display;
    firstrequest_ = xlib().XNextRequest(display);
    failed_ = false;
    previous_ = xlib().XSetErrorHandler(handle);
  }
  errortrap(const errortrap&) = delete;
  errortrap& operator=(const errortrap&) = delete;
  ~errortrap() { xlib().XSetErrorHandler(previous_); }

  // Waits until the server has carried out the requests.
  bool succeeded() const {
    xlib().XSync(display_, False);
    return !failed_;
  }

 private:
  static int handle(Display* display, XErrorEvent* error) {
    if (display != display_ || error->serial < firstrequest_) return previous_(display, error);
    failed_ = true;
    return 0;
  }

  // A handler has no argument of its own. The AWT lock allows one trap at a time.
  static inline Display* display_;
  static inline unsigned long firstrequest_;
  static inline bool failed_;
  static inline XErrorHandler previous_;
};

bool showspixelsastheyare(const JAWT_X11DrawingSurfaceInfo& window) {
  XVisualInfo wanted{};
  wanted.visualid = window.visualID;
  wanted.red_mask = redmask;
  wanted.green_mask = greenmask;
  wanted.blue_mask = bluemask;
  constexpr long fields =
      VisualIDMask | VisualRedMaskMask | VisualGreenMaskMask | VisualBlueMaskMask;
  int matches = 0;
  xlib().XFree(xlib().XGetVisualInfo(window.display, fields, &wanted, &matches));
  return matches > 0;
}

XImage imageover(const picture& source, int depth) {
  XImage image{};
  image.width = source.width;
  image.height = source.height;
  image.format = ZPixmap;
  image.data = const_cast<char*>(reinterpret_cast<const char*>(source.pixels));
  image.byte_order = image.bitmap_bit_order = LSBFirst;
  image.bitmap_unit = image.bitmap_pad = image.bits_per_pixel = 32;
  image.depth = depth;
  image.bytes_per_line = source.width * int(sizeof(uint32_t));
  return image;
}

}  // namespace

decltype(&JAWT_GetAWT) loadjawt(JNIEnv* env, jstring javahome) {
  std::string path(env->GetStringUTFLength(javahome), '\0');
  env->GetStringUTFRegion(javahome, 0, env->GetStringLength(javahome), path.data());
  jawtlibrary = dlopen((path + "/lib/libjawt.so").c_str(), RTLD_LAZY);
  if (jawtlibrary == nullptr) return nullptr;
  TEMPERA_IMPORT(JAWT_GetAWT);
  return JAWT_GetAWT;
}

bool blit(const void* platforminfo, const picture& source, const rectangle& part) {
  const auto& window = *static_cast<const JAWT_X11DrawingSurfaceInfo*>(platforminfo);
  if (!showspixelsastheyare(window)) return false;

  const interval addressable{0, largestwindow};
  const box shown = part.edges() & rectangle{0, 0, source.width, source.height}.edges() &
                    box{addressable, addressable};
  if (shown.empty()) return true;

  XImage image = imageover(source, window.depth);
  if (xlib().XInitImage(&image) == 0) return false;

  // A window with an alpha channel keeps its own.
  XGCValues values{};
  values.plane_mask = redmask | greenmask | bluemask;

  const errortrap trap(window.display);
  GC context = xlib().XCreateGC(window.display, window.drawable, GCPlaneMask, &values);
  if (context == nullptr) return false;
  const int x = int(shown.columns.begin);
  const int y = int(shown.rows.begin);
  xlib().XPutImage(window.display, window.drawable, context, &image, x, y, x, y,
                   unsigned(shown.columns.size()), unsigned(shown.rows.size()));
  xlib().XFreeGC(window.display, context);
  return trap.succeeded();
}

}  // namespace tempera
