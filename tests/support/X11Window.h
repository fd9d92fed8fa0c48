// The X11 side of running the program as a user would: through the X
// server it finds a process's window, types real keys into it (XTest),
// moves and clicks the pointer, asks it to close through its close control
// (WM_DELETE_WINDOW), lays other clients' pixels and windows over it and
// reads its pixels. OrvanelProcess holds one for the program it starts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top, three bytes a pixel

    const std::uint8_t* At(int x, int y) const { return &rgb[3 * (y * width + x)]; }
};

class X11Window {
public:
    X11Window() = default;
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Puts the pointer in the screen's far corner, outside any program
    // window a test starts, before the program starts.
    static void ParkPointerInTheCorner();

    // Waits for the viewable top-level window of the process, until it is
    // there or ended() says the process is gone.
    bool WaitFor(long pid, double timeoutSeconds, const std::function<bool()>& ended);
    std::string Title();
    bool Size(int* width, int* height);
    bool DrawingArea(int* x, int* y, int* width, int* height);

    bool HoldKey(const std::string& keysymName, bool down);
    bool SendKeys(const std::vector<std::string>& keysymNames);
    bool Pointer(int x, int y, bool click);
    bool HoldButton(bool down);
    bool StartPointerMotion(int x, int y, int radius);
    long StopPointerMotion();
    bool Scribble(int x, int y, int width, int height, std::uint32_t rgb);
    bool Cover(bool covered);
    bool RequestClose();
    bool Resize(int width, int height);
    bool Grab(Image* image);

private:
    void* display_ = nullptr;  // Display*, opened on first use
    unsigned long window_ = 0;
    unsigned long cover_ = 0;  // the covering window, made on first use
    std::thread motion_;
    std::atomic<bool> moving_{false};
    std::atomic<long> motions_{0};
};
