// The X server's resources (RESOURCE_MANAGER on the root window) saying
// Xft.dpi, which GLFW reads as the monitor's content scale (dpi / 96), while
// one lives; the resources as they were afterwards. The tests that start
// the program run one at a time.
#pragma once

#include <string>

class XftDpi {
public:
    explicit XftDpi(int dpi);
    ~XftDpi();
    XftDpi(const XftDpi&) = delete;
    XftDpi& operator=(const XftDpi&) = delete;

    bool Set() const { return display_ != nullptr; }

private:
    void Store(const std::string& text);

    void* display_;  // Display*
    bool had_ = false;
    std::string old_;
};
