// A display of its own whose X resources (RESOURCE_MANAGER on the root
// window) say Xft.dpi, which GLFW reads as the monitor's content scale
// (dpi / 96), while one lives: a private Xvfb, the screen the tests' own, with
// DISPLAY naming it for this process and the programs it starts. The
// resource never reaches the display the other tests share, where a program
// started beside this one would take it as its scale too; DISPLAY is as it
// was afterwards.
#pragma once

#include <string>

class XftDpi {
public:
    explicit XftDpi(int dpi);
    ~XftDpi();
    XftDpi(const XftDpi&) = delete;
    XftDpi& operator=(const XftDpi&) = delete;

    // Whether the display is up with the resource set; Why() says what went
    // wrong when not.
    bool Set() const { return display_ != nullptr; }
    const std::string& Why() const { return why_; }

private:
    bool StartServer();

    long server_ = -1;          // the Xvfb's process id
    void* display_ = nullptr;   // Display*, open while one lives
    bool hadDisplay_ = false;
    std::string oldDisplay_;
    std::string why_;
};
