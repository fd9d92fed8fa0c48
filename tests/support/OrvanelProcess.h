// Runs the built Orvanel as a user would: in a fresh temporary working
// directory, with the shader file a test chooses (or none), capturing its
// standard output, standard error and exit status. Its window is driven
// through the X server (X11Window.h): real keys and clicks, the close
// control, its pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/X11Window.h"

// What the working directory holds as DurEdodu.glsl.
enum class ShaderFile { kNone, kProgramCopy, kText };

struct RunOptions {
    std::string executable;         // the built Orvanel when empty
    std::vector<std::string> args;  // Orvanel itself takes none
    ShaderFile shaderFile = ShaderFile::kProgramCopy;
    std::string shaderText;  // for ShaderFile::kText
    // Environment changes for the program; an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> env;
};

// Where the built program, the snapshot tool and the shader file are.
std::string OrvanelExecutable();
std::string SnapshotExecutable();
std::string ProgramShaderFile();

class OrvanelProcess {
public:
    static std::unique_ptr<OrvanelProcess> Start(const RunOptions& options = RunOptions());
    ~OrvanelProcess();
    OrvanelProcess(const OrvanelProcess&) = delete;
    OrvanelProcess& operator=(const OrvanelProcess&) = delete;

    const std::string& WorkDir() const { return workDir_; }

    // The program's top-level window, once it is mapped and viewable.
    bool WaitForWindow(double timeoutSeconds);
    std::string WindowTitle() { return window_.Title(); }
    bool WindowSize(int* width, int* height) { return window_.Size(width, height); }
    // Where the program's drawing is in its window: the rectangle of the
    // window's one child when it has one, else the whole window (false for
    // more children than one). Wine, with no window manager, draws a frame
    // round a window itself and shows an OpenGL program's pixels in a child
    // window inside that frame.
    bool DrawingArea(int* x, int* y, int* width, int* height) { return window_.DrawingArea(x, y, width, height); }

    // Types a key (an X keysym name such as "Escape" or "p"): press and release.
    bool SendKey(const std::string& keysymName) { return window_.SendKeys({keysymName}); }
    // Presses (down) or releases a key and leaves it so, as a held modifier.
    bool HoldKey(const std::string& keysymName, bool down) { return window_.HoldKey(keysymName, down); }
    // Types the keys in one burst, without waiting for the server between them.
    bool SendKeys(const std::vector<std::string>& keysymNames) { return window_.SendKeys(keysymNames); }
    // Clicks the left mouse button at (x, y) of the window, as a hand would:
    // the pointer moves there, then the button goes down and up.
    bool Click(int x, int y) { return window_.Pointer(x, y, true); }
    // Moves the pointer to (x, y) of the window.
    bool MovePointer(int x, int y) { return window_.Pointer(x, y, false); }
    // Presses or releases the first button where the pointer is, as a hand
    // holds it for a drag.
    bool HoldButton(bool down) { return window_.HoldButton(down); }
    // Keeps the pointer moving over the window, round a circle of the radius
    // about (x, y), as a hand on a mouse would (some 250 motions a second),
    // from a thread and a display connection of its own, until
    // StopPointerMotion, which returns how many motions were sent.
    bool StartPointerMotion(int x, int y, int radius) { return window_.StartPointerMotion(x, y, radius); }
    long StopPointerMotion() { return window_.StopPointerMotion(); }
    // Paints a rectangle of the window in a colour, as any client may: the
    // program is not told, and only its next frame paints over it.
    bool Scribble(int x, int y, int width, int height, std::uint32_t rgb) {
        return window_.Scribble(x, y, width, height, rgb);
    }
    // Lays a window of another client over the program's whole window, or
    // takes it away again, which exposes what it covered.
    bool Cover(bool covered) { return window_.Cover(covered); }
    // The program's resident memory in kB, from /proc; -1 when unknown.
    long ResidentKb() const { return StatusKb("VmRSS:"); }
    // The most it has held so far.
    long PeakResidentKb() const { return StatusKb("VmHWM:"); }
    bool RequestClose() { return window_.RequestClose(); }
    // Resizes the window, as a user dragging its border would.
    bool Resize(int width, int height) { return window_.Resize(width, height); }
    bool Grab(Image* image) { return window_.Grab(image); }
    // Grabs until the picture satisfies the condition; false on time-out.
    template <typename Condition>
    bool GrabWhen(Condition condition, double timeoutSeconds, Image* image);

    // True once the program has ended; *status is its exit status (0 to 255),
    // or 128 + the signal that ended it.
    bool WaitForExit(double timeoutSeconds, int* status);
    // The clean end a user sees: Escape typed into the window, and the
    // program gone within the time-out with status 0. A failure says how it
    // ended (or that it did not) and what it wrote.
    ::testing::AssertionResult EndsOnEscape(double timeoutSeconds);

    // What the program has written so far; its pipes are read as it writes.
    std::string Stdout();
    std::string Stderr();
    // Waits until the standard output holds the text; false on time-out.
    bool WaitForStdout(const std::string& text, double timeoutSeconds);
    // False once the program has ended.
    bool Running() { return !Reap(false); }

private:
    long StatusKb(const char* field) const;
    bool WaitFor(bool (*poll)(void*), void* context, double timeoutSeconds);
    OrvanelProcess() = default;
    bool Launch(const RunOptions& options);
    bool Reap(bool block);
    void ReadPipe(int fd, std::string* sink);

    std::unique_ptr<TempFolder> folder_;
    std::string workDir_;
    int pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::mutex outputMutex_;
    std::string stdout_;
    std::string stderr_;
    std::thread stdoutReader_;
    std::thread stderrReader_;
    X11Window window_;
};

template <typename Condition>
bool OrvanelProcess::GrabWhen(Condition condition, double timeoutSeconds, Image* image) {
    struct Context {
        OrvanelProcess* self;
        Condition* condition;
        Image* image;
    } context{this, &condition, image};
    return WaitFor(
        [](void* c) {
            Context* ctx = static_cast<Context*>(c);
            return ctx->self->Grab(ctx->image) && (*ctx->condition)(*ctx->image);
        },
        &context, timeoutSeconds);
}
