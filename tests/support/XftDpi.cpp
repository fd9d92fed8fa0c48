#include "tests/support/XftDpi.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display* Of(void* display) { return static_cast<Display*>(display); }

}  // namespace

XftDpi::XftDpi(int dpi) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        return;
    }
    const Window root = DefaultRootWindow(Of(display_));
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(Of(display_), root, XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        had_ = type == XA_STRING;
        old_.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    Store("Xft.dpi:\t" + std::to_string(dpi) + "\n");
}

XftDpi::~XftDpi() {
    if (display_ == nullptr) {
        return;
    }
    if (had_) {
        Store(old_);
    } else {
        XDeleteProperty(Of(display_), DefaultRootWindow(Of(display_)), XA_RESOURCE_MANAGER);
    }
    XSync(Of(display_), False);
    XCloseDisplay(Of(display_));
}

void XftDpi::Store(const std::string& text) {
    XChangeProperty(Of(display_), DefaultRootWindow(Of(display_)), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(Of(display_), False);
}
