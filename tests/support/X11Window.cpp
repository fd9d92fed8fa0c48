/*
 * Finds another process's window over an X connection, then drives it and reads it back. WaitFor
 * comes first: it opens the connection and stores the window that the other calls work on, and
 * these give false or an empty string while there is none. Calls that send input or change windows
 * clear lastXError, queue their requests and call XSync, so the server's errors have arrived
 * before the result is judged. Continuous pointer motion runs on a thread with its own connection
 * and shares just two atomics with the caller.
 */
#include "tests/support/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tests/support/Wait.h"

namespace {

// A test must see an X protocol error (a window that went away, say) as a
// failed call, not as the end of the test process.
int lastXError = 0;
// Xlib calls this while it reads from the connection, so an error shows up at a later round trip
// such as XSync, not at the request that caused it. Xlib ignores the value returned.
int RecordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

bool WindowPid(Display* dpy, Window w, long* pid) {
    static Atom netWmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 1 counts 32-bit units, enough for one process id. The call also returns Success
    // for a window without the property, which then shows as format 0 and is turned down by the
    // check below.
    if (XGetWindowProperty(dpy, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success) {
        return false;
    }
    const bool found = data != nullptr && format == 32 && count == 1;
    // Xlib hands out format 32 items as longs, even where a long has 64 bits, hence the cast to
    // long and not to a 32-bit type.
    if (found) {
        *pid = *reinterpret_cast<long*>(data);
    }
    // Freed also when the property was not the one expected, as Xlib may have allocated data all
    // the same.
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

// The viewable window whose _NET_WM_PID is pid, searched depth first.
Window FindWindowOf(Display* dpy, Window parent, long pid) {
    Window root = 0, parentOut = 0, *children = nullptr;
    unsigned int count = 0;
    // A window may vanish between being listed and being asked about. The failed query then counts
    // as nothing found in this branch, and the search goes on with its siblings.
    if (!XQueryTree(dpy, parent, &root, &parentOut, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; i++) {
        long owner = 0;
        XWindowAttributes attrs;
        // The attributes are asked for only once the id matches. A window of the right process
        // that is not viewable yet is no match itself, but its children are still searched.
        if (WindowPid(dpy, children[i], &owner) && owner == pid &&
            XGetWindowAttributes(dpy, children[i], &attrs) && attrs.map_state == IsViewable) {
            found = children[i];
        } else {
            found = FindWindowOf(dpy, children[i], pid);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Scales one colour channel of a pixel to 0..255, whatever its width in the visual. With mask
// 0xf800 the shift is 11 and max is 31, so a channel value of 31 gives 255 and 16 gives 16 * 255 /
// 31 = 131. A mask of 0 has no lowest set bit for the loop to stop at, so it is answered first.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        shift++;
    }
    const unsigned long max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255UL / max);
}

}  // namespace

// Puts the pointer in the screen's far corner, outside any program window a
// test starts, before the program starts. A program must not begin under
// the pointer where an earlier test left it: a hover it sees at once would
// take the place of the first change a test waits for. Only for a program
// that shows a window: the snapshot tool's is never shown, and it may start
// while a test beside it holds the pointer over a control.
void X11Window::ParkPointerInTheCorner() {
    if (std::getenv("DISPLAY") == nullptr) {
        return;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        return;
    }
    const int screen = DefaultScreen(dpy);
    // With None as the source window the move does not depend on where the pointer is, and the
    // coordinates are the root window's. The last pixel is at size - 1.
    XWarpPointer(dpy, None, RootWindow(dpy, screen), 0, 0, 0, 0, DisplayWidth(dpy, screen) - 1,
                 DisplayHeight(dpy, screen) - 1);
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

// The thread has to be joined first: it uses this object's atomics, and destroying a joinable
// std::thread ends the process. Closing the connection also makes the server destroy the covering
// window, if one was made.
X11Window::~X11Window() {
    StopPointerMotion();
    if (display_ != nullptr) {
        XCloseDisplay(AsDisplay(display_));
    }
}

// Connecting and searching each get the full time-out, so the call may take up to twice
// timeoutSeconds. A later call keeps the open connection and searches afresh.
bool X11Window::WaitFor(long pid, double timeoutSeconds, const std::function<bool()>& ended) {
    if (display_ == nullptr) {
        // The handler is set for the whole process, so it also covers the connection of the motion
        // thread.
        XSetErrorHandler(RecordXError);
        // An X server that lost its last client resets itself, and refuses
        // connections while it does (the tests' server is started with
        // -noreset, a display of the user's may not be): try again.
        WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; }, timeoutSeconds);
        if (display_ == nullptr) {
            return false;
        }
    }
    Display* dpy = AsDisplay(display_);
    // ended() is asked only after a search that found nothing. It stops the polling early, and the
    // last test of window_ then makes the result false.
    return WaitUntil(
        [&] {
            window_ = FindWindowOf(dpy, DefaultRootWindow(dpy), pid);
            return window_ != 0 || ended();
        },
        timeoutSeconds) &&
           window_ != 0;
}

// Copies the name before freeing Xlib's buffer. A window without a name gives the same empty
// string as a failed call.
std::string X11Window::Title() {
    char* name = nullptr;
    if (window_ == 0 || !XFetchName(AsDisplay(display_), window_, &name) || name == nullptr) {
        return std::string();
    }
    std::string title = name;
    XFree(name);
    return title;
}

bool X11Window::Size(int* width, int* height) {
    XWindowAttributes attrs;
    if (window_ == 0 || !XGetWindowAttributes(AsDisplay(display_), window_, &attrs)) {
        return false;
    }
    *width = attrs.width;
    *height = attrs.height;
    return true;
}

// Gives the part of the window that is drawn in, relative to the window's own corner. A single
// child is taken as that area, at its offset within the parent; without children it is the whole
// window at 0, 0. With two or more children the choice would be ambiguous, so the call fails and
// leaves the outputs alone.
bool X11Window::DrawingArea(int* x, int* y, int* width, int* height) {
    Display* dpy = AsDisplay(display_);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (window_ == 0 || !XQueryTree(dpy, window_, &root, &parent, &children, &count)) {
        return false;
    }
    const Window drawn = count == 1 ? children[0] : window_;
    if (children != nullptr) {
        XFree(children);
    }
    XWindowAttributes attrs;
    if (count > 1 || !XGetWindowAttributes(dpy, drawn, &attrs)) {
        return false;
    }
    *x = drawn == window_ ? 0 : attrs.x;
    *y = drawn == window_ ? 0 : attrs.y;
    *width = attrs.width;
    *height = attrs.height;
    return true;
}

// Sends only one half of a key stroke, so a key put down stays down until a second call with down
// false. XTest input goes to whichever window has the focus, which is why the focus is set before
// the event.
bool X11Window::HoldKey(const std::string& keysymName, bool down) {
    Display* dpy = AsDisplay(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (window_ == 0 || !XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        return false;
    }
    const KeySym keysym = XStringToKeysym(keysymName.c_str());
    // A key code names a physical key, not a symbol: a symbol on a key's shifted level gives the
    // same code as the unshifted one, and no modifier is pressed here.
    const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(dpy, keysym);
    if (code == 0) {
        return false;
    }
    // Cleared here so that an error left by an earlier call is not taken for one of this call's.
    // Setting the focus to a window that is not viewable, for one, raises an error.
    lastXError = 0;
    XSetInputFocus(dpy, window_, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime);
    XSync(dpy, False);
    return lastXError == 0;
}

// Types the keys one after another, each released before the next goes down: "a", "b" becomes a
// down, a up, b down, b up. For a modifier, put HoldKey calls around this one.
bool X11Window::SendKeys(const std::vector<std::string>& keysymNames) {
    Display* dpy = AsDisplay(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (window_ == 0 || !XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        return false;
    }
    // All names are translated before the first event is sent, so an unknown name fails the call
    // with nothing typed.
    std::vector<KeyCode> codes;
    for (const std::string& name : keysymNames) {
        const KeySym keysym = XStringToKeysym(name.c_str());
        const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(dpy, keysym);
        if (code == 0) {
            return false;
        }
        codes.push_back(code);
    }
    lastXError = 0;
    XSetInputFocus(dpy, window_, RevertToPointerRoot, CurrentTime);
    for (KeyCode code : codes) {
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    }
    XSync(dpy, False);
    return lastXError == 0;
}

// Takes x and y relative to the window and moves the real pointer there, with a full click of
// button 1 if asked.
bool X11Window::Pointer(int x, int y, bool click) {
    Display* dpy = AsDisplay(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (window_ == 0 || !XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        return false;
    }
    int rootX = 0, rootY = 0;
    Window child = 0;
    lastXError = 0;
    // XTest wants root coordinates: with the window's corner at 100, 50 the point 20, 30 becomes
    // 120, 80.
    if (!XTranslateCoordinates(dpy, window_, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &child)) {
        return false;
    }
    // The window has the focus, as a window manager gives it to the window
    // clicked (ImGui follows the pointer only in a focused window). GLFW
    // reads the events in this order, so the program sees the pointer over
    // the control when the button goes down.
    XSetInputFocus(dpy, window_, RevertToPointerRoot, CurrentTime);
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(dpy, -1, rootX, rootY, CurrentTime);
    if (click) {
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    }
    XSync(dpy, False);
    return lastXError == 0;
}

// Acts wherever the pointer is and sets no focus, so Pointer without a click goes first. A drag is
// Pointer, HoldButton(true), Pointer to the target, HoldButton(false).
bool X11Window::HoldButton(bool down) {
    Display* dpy = AsDisplay(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (window_ == 0 || !XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        return false;
    }
    lastXError = 0;
    XTestFakeButtonEvent(dpy, 1, down ? True : False, CurrentTime);
    XSync(dpy, False);
    return lastXError == 0;
}

// Circles the pointer around x, y until StopPointerMotion. The centre is translated once, so the
// circle does not follow a window that moves meanwhile. A second start fails until the first
// motion has been stopped, since the thread stays joinable until then.
bool X11Window::StartPointerMotion(int x, int y, int radius) {
    Display* dpy = AsDisplay(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (window_ == 0 || motion_.joinable() || !XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        return false;
    }
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy, window_, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &child)) {
        return false;
    }
    // Xlib's connections are not shared between threads: the thread opens its own.
    Display* own = XOpenDisplay(DisplayString(dpy));
    if (own == nullptr) {
        return false;
    }
    // Set before the thread exists; otherwise its loop could read false at once and end without a
    // motion.
    moving_ = true;
    motions_ = 0;
    motion_ = std::thread([this, own, rootX, rootY, radius] {
        for (int step = 0; moving_; step++) {
            // A tenth of a radian per step makes a full turn in about 63 steps, at least a quarter
            // of a second with the 4 ms sleeps. Step 0 lies at rootX + radius, rootY.
            const double a = 0.1 * step;
            XTestFakeMotionEvent(own, -1, rootX + static_cast<int>(radius * std::cos(a)),
                                 rootY + static_cast<int>(radius * std::sin(a)), CurrentTime);
            // Waits for the server to take the motion, so motions_ counts events handled, not just
            // queued.
            XSync(own, False);
            motions_++;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        XCloseDisplay(own);
    });
    return true;
}

// Joins before it reads the counter, so the number is final. With no motion running it returns the
// last run's count, or 0 if there was none.
long X11Window::StopPointerMotion() {
    moving_ = false;
    if (motion_.joinable()) {
        motion_.join();
    }
    return motions_;
}

namespace {

// The pixel value of a colour 0xRRGGBB in a true-colour visual.
unsigned long PixelOf(const Visual* visual, std::uint32_t rgb) {
    unsigned long pixel = 0;
    const unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    for (int c = 0; c < 3; c++) {
        // Works the other way round from Channel. With masks 0xf800, 0x07e0 and 0x001f, 0xff8000
        // gives red 31, green 128 * 63 / 255 = 31 and blue 0, so the pixel is 0xf800 | 0x03e0 =
        // 0xfbe0.
        const unsigned long value = (rgb >> (16 - 8 * c)) & 0xff;
        int shift = 0;
        while (masks[c] != 0 && ((masks[c] >> shift) & 1UL) == 0) {
            shift++;
        }
        pixel |= ((value * (masks[c] >> shift) / 255) << shift) & masks[c];
    }
    return pixel;
}

}  // namespace

// Paints straight into the program's window from this client, without the program being told. The
// default graphics context clips at child windows, so a mapped child keeps its pixels.
bool X11Window::Scribble(int x, int y, int width, int height, std::uint32_t rgb) {
    Display* dpy = AsDisplay(display_);
    XWindowAttributes attrs;
    if (window_ == 0 || !XGetWindowAttributes(dpy, window_, &attrs)) {
        return false;
    }
    lastXError = 0;
    GC gc = XCreateGC(dpy, window_, 0, nullptr);
    XSetForeground(dpy, gc, PixelOf(attrs.visual, rgb));
    XFillRectangle(dpy, window_, gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(dpy, gc);
    XSync(dpy, False);
    return lastXError == 0;
}

// Lays a plain window exactly over the program's, or takes it away again. The covering window is
// kept between calls and only mapped or unmapped.
bool X11Window::Cover(bool covered) {
    Display* dpy = AsDisplay(display_);
    XWindowAttributes attrs;
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (window_ == 0 || !XGetWindowAttributes(dpy, window_, &attrs) ||
        !XTranslateCoordinates(dpy, window_, DefaultRootWindow(dpy), 0, 0, &rootX, &rootY, &child)) {
        return false;
    }
    lastXError = 0;
    if (cover_ == 0) {
        // Override-redirect: placed as asked, whatever manages the windows.
        XSetWindowAttributes set;
        set.override_redirect = True;
        // The server fills the window with this background when it is mapped, so nothing has to be
        // drawn into it.
        set.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
        cover_ = XCreateWindow(dpy, DefaultRootWindow(dpy), rootX, rootY, static_cast<unsigned>(attrs.width),
                               static_cast<unsigned>(attrs.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &set);
    }
    // Placed anew each time, as the program's window may have moved or changed size since the
    // cover was made; raising it puts it above the others.
    if (covered) {
        XMoveResizeWindow(dpy, cover_, rootX, rootY, static_cast<unsigned>(attrs.width),
                          static_cast<unsigned>(attrs.height));
        XMapRaised(dpy, cover_);
    } else {
        XUnmapWindow(dpy, cover_);
    }
    XSync(dpy, False);
    return lastXError == 0;
}

// Sends the message a window manager sends for the close control. True means the message went out,
// not that the program has closed: that is for the program to decide.
bool X11Window::RequestClose() {
    Display* dpy = AsDisplay(display_);
    if (window_ == 0) {
        return false;
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    lastXError = 0;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it selected.
    XSendEvent(dpy, window_, False, NoEventMask, &event);
    XSync(dpy, False);
    return lastXError == 0;
}

// True means the server raised no error; the size the window really has is to be read with Size.
bool X11Window::Resize(int width, int height) {
    if (window_ == 0) {
        return false;
    }
    lastXError = 0;
    XResizeWindow(AsDisplay(display_), window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(AsDisplay(display_), False);
    return lastXError == 0;
}

bool X11Window::Grab(Image* image) {
    int width = 0, height = 0;
    if (!Size(&width, &height)) {
        return false;
    }
    Display* dpy = AsDisplay(display_);
    // Gives null when the server refuses, as it does for a window that is not viewable or lies
    // partly off the screen.
    XImage* xi = XGetImage(dpy, window_, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (xi == nullptr) {
        return false;
    }
    image->width = width;
    image->height = height;
    // Rows are packed without padding, as Image::At expects: at width 4 the pixel 1, 2 starts at
    // byte 3 * (2 * 4 + 1) = 27.
    image->rgb.resize(static_cast<size_t>(3 * width * height));
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const unsigned long pixel = XGetPixel(xi, x, y);
            std::uint8_t* rgb = &image->rgb[static_cast<size_t>(3 * (y * width + x))];
            rgb[0] = Channel(pixel, xi->red_mask);
            rgb[1] = Channel(pixel, xi->green_mask);
            rgb[2] = Channel(pixel, xi->blue_mask);
        }
    }
    XDestroyImage(xi);
    return true;
}
